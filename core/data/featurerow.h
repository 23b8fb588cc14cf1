#pragma once
// The feature values of one instance, shared between copies until one of
// them changes. A run holds each set twice (the set a learner works on and
// the curve copy it counts on, the halves of a split kept besides), and the
// copies differ from the sets in the instances' marks and the order of the
// instances, seldom in a value; so a copy of a row costs a count, and the
// row is copied only when a holder asks to write into it while another holds
// it too.
//
// Every access that could write (the non-const operator[], data, begin, end,
// back, and whatever changes the size) first makes the row the holder's own;
// const access never copies. A reference or pointer taken through a writing
// access stays valid until the row is next copied from or resized, as with a
// vector, and must not be written through once the row has been copied from.
//
// A row is one allocation: its count, size and room, then the values. The
// rows a whole set's change copies (changerows) lie a few dozen to a block
// (core/data/rowblocks.h), which is kept for the next change once the last
// of its rows has gone; a row of those kept alone keeps its block.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/data/rowblocks.h"

namespace varno {

template <typename T>
class Tsharedrow {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    Tsharedrow() noexcept = default;
    explicit Tsharedrow(size_type n) {
        if (n == 0) return;
        header_ = made(n, [n](T* values) { std::uninitialized_value_construct_n(values, n); });
        header_->size = n;
    }
    Tsharedrow(size_type n, const T& value) {
        if (n == 0) return;
        header_ = made(n, [n, &value](T* values) { std::uninitialized_fill_n(values, n, value); });
        header_->size = n;
    }
    Tsharedrow(std::initializer_list<T> values) : Tsharedrow(values.begin(), values.end()) {}
    template <std::forward_iterator It>
    Tsharedrow(It first, It last) {
        const auto n = static_cast<size_type>(std::distance(first, last));
        if (n == 0) return;
        header_ = made(n, [first, last](T* values) { std::uninitialized_copy(first, last, values); });
        header_->size = n;
    }
    Tsharedrow(std::vector<T> values) {
        const size_type n = values.size();
        if (n == 0) return;
        header_ = made(n, [&values](T* into) { std::uninitialized_move(values.begin(), values.end(), into); });
        header_->size = n;
    }
    Tsharedrow(const Tsharedrow& other) noexcept : header_(other.header_) {
        if (header_) header_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    Tsharedrow(Tsharedrow&& other) noexcept : header_(std::exchange(other.header_, nullptr)) {}
    Tsharedrow& operator=(const Tsharedrow& other) noexcept {
        Tsharedrow(other).swap(*this);
        return *this;
    }
    Tsharedrow& operator=(Tsharedrow&& other) noexcept {
        Tsharedrow(std::move(other)).swap(*this);
        return *this;
    }
    Tsharedrow& operator=(std::initializer_list<T> values) { return *this = Tsharedrow(values); }
    ~Tsharedrow() { release(header_); }

    void swap(Tsharedrow& other) noexcept { std::swap(header_, other.header_); }

    size_type size() const noexcept { return header_ ? header_->size : 0; }
    bool empty() const noexcept { return size() == 0; }

    const T& operator[](size_type i) const { return valuesof(header_)[i]; }
    T& operator[](size_type i) { return own()[i]; }
    const T* data() const noexcept { return header_ ? valuesof(header_) : nullptr; }
    T* data() { return header_ ? own() : nullptr; }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + size(); }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* cbegin() const noexcept { return data(); }
    const T* cend() const noexcept { return end(); }
    const T& front() const { return valuesof(header_)[0]; }
    const T& back() const { return valuesof(header_)[header_->size - 1]; }
    T& front() { return own()[0]; }
    T& back() { return own()[header_->size - 1]; }

    void resize(size_type n) { resized(n, [](T* from, size_type count) { std::uninitialized_value_construct_n(from, count); }); }
    void resize(size_type n, const T& value) {
        const T fill(value);   // value may be one of the row's own
        resized(n, [&fill](T* from, size_type count) { std::uninitialized_fill_n(from, count, fill); });
    }
    void reserve(size_type n) {
        if (n > size()) ownwithroom(n);
    }
    void clear() noexcept { release(std::exchange(header_, nullptr)); }
    void assign(size_type n, const T& value) { *this = Tsharedrow(n, value); }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <typename... A>
    T& emplace_back(A&&... args) {
        // Made first: the arguments may be the row's own values.
        T made(std::forward<A>(args)...);
        const size_type n = size();
        T* values = ownwithroom(n + 1);
        std::construct_at(values + n, std::move(made));
        header_->size = n + 1;
        return values[n];
    }
    template <typename It>
    T* insert(const T* at, It first, It last) {
        const auto offset = static_cast<size_type>(at - cbegin());
        std::vector<T> added(first, last);   // the range may be the row's own
        const size_type n = size();
        Theader* const grown = made(n + added.size(), [&](T* into) {
            const T* const from = valuesof(header_);
            if (!shared()) {
                // Moves cannot throw: the row is left whole or not touched.
                T* next = std::uninitialized_move(const_cast<T*>(from), const_cast<T*>(from) + offset, into);
                next = std::uninitialized_move(added.begin(), added.end(), next);
                std::uninitialized_move(const_cast<T*>(from) + offset, const_cast<T*>(from) + n, next);
                return;
            }
            T* next = into;
            try {
                next = std::uninitialized_copy(from, from + offset, next);
                next = std::uninitialized_move(added.begin(), added.end(), next);
                std::uninitialized_copy(from + offset, from + n, next);
            } catch (...) {
                std::destroy(into, next);
                throw;
            }
        });
        grown->size = n + added.size();
        release(std::exchange(header_, grown));
        return valuesof(header_) + offset;
    }

    // Whether another holder shares the row (the values are the same either way).
    bool shared() const noexcept { return header_ && header_->holders.load(std::memory_order_relaxed) > 1; }

    // Calls change(values, size) on the row of each element from first to
    // last (row(element) gives it), as through a writing access: a row
    // another holder shares is changed in a copy made for this holder. The
    // copies are made many to an allocation, which saves an allocation per
    // row on a set whose rows its copies share.
    template <typename It, typename Row, typename Change>
    static void changerows(It first, It last, Row row, Change change);

    friend bool operator==(const Tsharedrow& a, const Tsharedrow& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // Room shared by the rows one changerows copied; it goes with the last.
    struct Tblock {
        std::atomic<size_type> rows;
        bool kept;   // a block of kRowblockbytes, which is kept for the next change
    };
    struct Theader {
        std::atomic<size_type> holders;
        size_type size;
        size_type room;
        Tblock* block;   // the allocation the row lies in, when not its own
    };
    static constexpr size_type kAlign = std::max(alignof(Theader), alignof(T));
    static constexpr size_type rounded(size_type bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }
    static constexpr size_type kHeaderbytes = rounded(sizeof(Theader));
    static constexpr size_type kBlockbytes = rounded(sizeof(Tblock));
    static constexpr size_type kBlockroom = kRowblockbytes - kBlockbytes;   // the rows' room of a kept block
    static constexpr size_type bytesfor(size_type room) { return kHeaderbytes + rounded(room * sizeof(T)); }
    static_assert(kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static_assert(std::is_nothrow_move_constructible_v<T>);

    static T* valuesof(Theader* header) noexcept {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(header) + kHeaderbytes);
    }

    // A row held once with room for room values, at place (or an allocation
    // of its own), filled by fill; nothing is left behind when fill throws.
    template <typename Fill>
    static Theader* made(size_type room, Fill fill, void* place = nullptr, Tblock* block = nullptr) {
        void* const raw = place ? place : ::operator new(bytesfor(room));
        Theader* const header = ::new (raw) Theader{{1}, 0, room, block};
        try {
            fill(valuesof(header));
        } catch (...) {
            if (!place) ::operator delete(raw);
            throw;
        }
        return header;
    }

    // Into a grown row the values move when the row is the holder's own
    // (which cannot throw) and are copied when another holds them too.
    static void transfer(T* first, T* last, T* into, bool moving) {
        if (moving)
            std::uninitialized_move(first, last, into);
        else
            std::uninitialized_copy(first, last, into);
    }

    // One row of the block fewer; the last one gives the block back.
    static void letgo(Tblock* block) noexcept {
        if (block->rows.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        if (block->kept)
            giverowblock(block);
        else
            ::operator delete(block);
    }

    static void release(Theader* header) noexcept {
        if (!header || header->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        std::destroy_n(valuesof(header), header->size);
        if (Tblock* const block = header->block) {
            letgo(block);
        } else {
            ::operator delete(header);
        }
    }

    // The row's values, made the holder's own first when another holds it
    // too (the header is there).
    T* own() {
        if (header_->holders.load(std::memory_order_relaxed) > 1) {
            const size_type n = header_->size;
            const T* const from = valuesof(header_);
            Theader* const copy = made(n, [&](T* into) { std::uninitialized_copy(from, from + n, into); });
            copy->size = n;
            release(std::exchange(header_, copy));
        } else {
            // The last other holder may have let go on another thread; its
            // reads of the row come before this holder's writes.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return valuesof(header_);
    }

    // The row's values, its own, with room for at least n (a copy made for
    // this holder gets the room it needs, whatever room the shared one had).
    T* ownwithroom(size_type n) {
        if (header_ && n <= header_->room && !shared()) return own();
        const size_type old = size();
        const size_type room = std::max(n, old * 2);
        Theader* const grown = made(room, [&](T* into) {
            if (old != 0) transfer(valuesof(header_), valuesof(header_) + old, into, !shared());
        });
        grown->size = old;
        release(std::exchange(header_, grown));
        return valuesof(header_);
    }

    template <typename Fill>
    void resized(size_type n, Fill fill) {
        const size_type old = size();
        if (n == old) {
            if (header_) own();
            return;
        }
        if (n < old) {
            T* const values = own();
            std::destroy(values + n, values + old);
            header_->size = n;
            return;
        }
        T* const values = ownwithroom(n);
        fill(values + old, n - old);
        header_->size = n;
    }

    Theader* header_ = nullptr;
};

template <typename T>
template <typename It, typename Row, typename Change>
void Tsharedrow<T>::changerows(It first, It last, Row row, Change change) {
    // The block being filled counts this walk as one of its rows until the
    // walk moves on, so a copy let go on the way (or a throw) cannot free it
    // early.
    struct Tfilling {
        Tblock* block = nullptr;
        char* next = nullptr;
        char* end = nullptr;
        void done() {
            if (block) letgo(block);
            block = nullptr;
        }
        ~Tfilling() { done(); }
    } filling;
    for (It it = first; it != last; ++it) {
        Tsharedrow& r = row(*it);
        if (!r.header_) continue;
        if (r.shared()) {
            const size_type n = r.header_->size;
            const size_type bytes = bytesfor(n);
            if (static_cast<size_type>(filling.end - filling.next) < bytes) {
                // A row wider than a kept block's room gets a block of its own.
                const bool kept = bytes <= kBlockroom;
                const size_type room = kept ? kBlockroom : bytes;
                filling.done();
                void* const raw = kept ? takerowblock() : ::operator new(kBlockbytes + room);
                filling.block = ::new (raw) Tblock{{1}, kept};
                filling.next = reinterpret_cast<char*>(filling.block) + kBlockbytes;
                filling.end = filling.next + room;
            }
            const T* const from = valuesof(r.header_);
            Theader* const copy =
                made(n, [&](T* into) { std::uninitialized_copy(from, from + n, into); }, filling.next, filling.block);
            copy->size = n;
            filling.block->rows.fetch_add(1, std::memory_order_relaxed);
            filling.next += bytes;
            release(std::exchange(r.header_, copy));
        } else {
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        change(valuesof(r.header_), r.header_->size);
    }
}

}  // namespace varno
