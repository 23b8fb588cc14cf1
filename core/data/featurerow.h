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
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace varno {

template <typename T>
class Tsharedrow {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    Tsharedrow() = default;
    explicit Tsharedrow(size_type n) : Tsharedrow(std::vector<T>(n)) {}
    Tsharedrow(size_type n, const T& value) : Tsharedrow(std::vector<T>(n, value)) {}
    Tsharedrow(std::initializer_list<T> values) : Tsharedrow(std::vector<T>(values)) {}
    Tsharedrow(std::vector<T> values)
        : values_(values.empty() ? nullptr : std::make_shared<std::vector<T>>(std::move(values))) {}
    Tsharedrow& operator=(std::initializer_list<T> values) { return *this = Tsharedrow(values); }

    size_type size() const { return values_ ? values_->size() : 0; }
    bool empty() const { return size() == 0; }

    const T& operator[](size_type i) const { return (*values_)[i]; }
    T& operator[](size_type i) { return own()[i]; }
    const T* data() const { return values_ ? values_->data() : nullptr; }
    T* data() { return values_ ? own().data() : nullptr; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* cbegin() const { return data(); }
    const T* cend() const { return end(); }
    const T& front() const { return (*values_).front(); }
    const T& back() const { return (*values_).back(); }
    T& front() { return own().front(); }
    T& back() { return own().back(); }

    void resize(size_type n) { own().resize(n); }
    void resize(size_type n, const T& value) { own().resize(n, value); }
    void reserve(size_type n) { own().reserve(n); }
    void clear() { values_.reset(); }
    void assign(size_type n, const T& value) { *this = Tsharedrow(n, value); }
    void push_back(const T& value) { own().push_back(value); }
    void push_back(T&& value) { own().push_back(std::move(value)); }
    template <typename... A>
    T& emplace_back(A&&... args) {
        return own().emplace_back(std::forward<A>(args)...);
    }
    template <typename It>
    T* insert(const T* at, It first, It last) {
        const std::ptrdiff_t offset = at - cbegin();
        std::vector<T>& values = own();
        return values.data() + (values.insert(values.begin() + offset, first, last) - values.begin());
    }

    // Whether another holder shares the row (the values are the same either way).
    bool shared() const { return values_ && values_.use_count() > 1; }

    friend bool operator==(const Tsharedrow& a, const Tsharedrow& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // The row, made the holder's own first when another holds it too.
    std::vector<T>& own() {
        if (!values_) {
            values_ = std::make_shared<std::vector<T>>();
        } else if (values_.use_count() > 1) {
            values_ = std::make_shared<std::vector<T>>(*values_);
        } else {
            // The last other holder may have let go on another thread; its
            // reads of the row come before this holder's writes.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *values_;
    }

    std::shared_ptr<std::vector<T>> values_;
};

}  // namespace varno
