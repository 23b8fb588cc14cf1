#pragma once
// Room for numbers that a vector grows by without setting them, where every
// entry is written before it is read: the search's histograms and the
// floors' working room, sized anew at every node and feature.
#include <memory>
#include <new>
#include <utility>

namespace varno {

// An allocator that leaves the numbers a vector grows by unset, for room
// every entry of which is written before it is read.
template <class T>
struct Tunsetallocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = Tunsetallocator<U>;
    };
    Tunsetallocator() = default;
    template <class U>
    Tunsetallocator(const Tunsetallocator<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

}  // namespace varno
