#pragma once
// The class counts of one feature's instances at one node, sorted by value:
// the distinct values in ascending order and, for every prefix of them, how
// many instances of each class it holds. The split searches read any range of
// values' class counts from it in constant time per class.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/tree/unsetallocator.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varno {

class Tkeyhistogram {
public:
    // keys[i] and classes[i] belong to instance i. An instance whose key is
    // NaN, or whose class is outside 1..classcount, is counted nowhere.
    Tkeyhistogram(std::span<const double> keys, std::span<const int> classes, int classcount);
    Tkeyhistogram() = default;

    // Empties the histogram for keys that come already sorted: then one
    // addsorted per instance, keys never decreasing and never NaN, makes the
    // histogram the constructor makes of them. The storage is kept, so a
    // search reusing one histogram node after node does not allocate.
    void restart(int classcount);
    void addsorted(double key, int c) {
        if (c < 1 || c > classes_) return;
        const auto width = static_cast<std::size_t>(classes_);
        // Keys that compare equal (0 and -0 among them) are one value.
        if (keys_.empty() || keys_.back() < key) {
            keys_.push_back(key);
            only_.push_back(c);
            const std::size_t last = prefix_.size() - width;
            prefix_.resize(prefix_.size() + width);
            std::copy_n(prefix_.begin() + static_cast<std::ptrdiff_t>(last), width,
                        prefix_.begin() + static_cast<std::ptrdiff_t>(last + width));
        } else if (only_.back() != c) {
            only_.back() = 0;
        }
        ++prefix_[prefix_.size() - width + static_cast<std::size_t>(c - 1)];
    }
    // The histogram restart(classcount) and one addsorted(keyof(i),
    // classof(i)) for each i < n in turn make, in one pass over room sized
    // once.
    template <class Keyof, class Classof>
    void fillsorted(int classcount, std::size_t n, Keyof keyof, Classof classof) {
        restart(classcount);
        const auto width = static_cast<std::size_t>(classes_);
        keys_.resize(n);
        only_.resize(n);
        prefix_.resize((n + 1) * width);
        // A row copied with its width known, for the commonest class counts.
        std::size_t size = 0;
        switch (width) {
            case 2: size = fill<2>(n, keyof, classof); break;
            case 3: size = fill<3>(n, keyof, classof); break;
            case 4: size = fill<4>(n, keyof, classof); break;
            default: size = fill<0>(n, keyof, classof); break;
        }
        keys_.resize(size);
        only_.resize(size);
        prefix_.resize((size + 1) * width);
    }

    // The number of distinct counted keys, and the i-th of them (from 0).
    std::size_t size() const { return keys_.size(); }
    double key(std::size_t i) const { return keys_[i]; }
    int classes() const { return classes_; }
    // The one class (from 1) the instances of the i-th distinct key hold, or
    // 0 where they hold more than one.
    int onlyclass(std::size_t i) const { return only_[i]; }
    // Those classes of every distinct key, in ascending order of key.
    const std::int32_t* onlyclasses() const { return only_.data(); }

    // How many distinct keys lie below x, and at or below x.
    std::size_t below(double x) const;
    std::size_t atmost(double x) const;

    // The instances of class c (from 1) among the first i distinct keys.
    std::int32_t prefix(std::size_t i, int c) const {
        return prefix_[i * static_cast<std::size_t>(classes_) + static_cast<std::size_t>(c - 1)];
    }
    // The counts of every class among the first i distinct keys, class 1 first.
    const std::int32_t* counts(std::size_t i) const { return prefix_.data() + i * static_cast<std::size_t>(classes_); }
    // The instances of class c among the whole counted set.
    std::int32_t total(int c) const { return prefix(size(), c); }

    // The class counts of the distinct keys lo..hi-1 into row (one entry per
    // class, class 1 first); zeros when hi <= lo.
    void range(std::size_t lo, std::size_t hi, std::span<double> row) const {
        for (int c = 1; c <= classes_; ++c)
            row[static_cast<std::size_t>(c - 1)] = hi > lo ? static_cast<double>(prefix(hi, c) - prefix(lo, c)) : 0.0;
    }
    // The same less the counts of lo2..hi2-1, a range within lo..hi-1.
    void range(std::size_t lo, std::size_t hi, std::size_t lo2, std::size_t hi2, std::span<double> row) const {
        range(lo, hi, row);
        if (hi2 <= lo2 || hi <= lo) return;
        for (int c = 1; c <= classes_; ++c)
            row[static_cast<std::size_t>(c - 1)] -= static_cast<double>(prefix(hi2, c) - prefix(lo2, c));
    }

private:
    // fillsorted's pass over room sized for n keys, rows of W counts (of
    // classes_ when W is 0); returns the number of distinct keys.
    template <std::size_t W, class Keyof, class Classof>
    std::size_t fill(std::size_t n, Keyof keyof, Classof classof) {
#if defined(__SSE2__)
        if constexpr (W >= 2 && W <= 4) return fillrows<W>(n, keyof, classof);
#endif
        const std::size_t width = W == 0 ? static_cast<std::size_t>(classes_) : W;
        double* const keys = keys_.data();
        std::int32_t* const only = only_.data();
        std::int32_t* row = prefix_.data();   // the counts of the keys so far
        std::size_t size = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const int c = classof(i);
            if (c < 1 || c > classes_) continue;
            const double key = keyof(i);
            if (size == 0 || keys[size - 1] < key) {
                keys[size] = key;
                only[size] = c;
                std::copy_n(row, width, row + width);
                row += width;
                ++size;
            } else if (only[size - 1] != c) {
                only[size - 1] = 0;
            }
            ++row[c - 1];
        }
        return size;
    }
#if defined(__SSE2__)
    // The same pass for 2 to 4 classes with the counts so far held in one
    // register, the row of the latest key written out whole at every
    // instance: no row is read back just after one of its counts was
    // written, which stalls the loads, and whether a key is new decides
    // where things are written, not which way the loop goes (with keys
    // repeated at random that is a guess missed at every other instance).
    template <std::size_t W, class Keyof, class Classof>
    std::size_t fillrows(std::size_t n, Keyof keyof, Classof classof) {
        alignas(16) static constexpr std::int32_t kOne[5][4] = {
            {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        double* const keys = keys_.data();
        std::int32_t* const only = only_.data();
        std::int32_t* const rows = prefix_.data();
        const auto store = [rows](std::size_t at, __m128i counts) {
            std::int32_t* const row = rows + at * W;
            if constexpr (W == 4) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row), counts);
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(row), counts);
                if constexpr (W == 3) row[2] = _mm_cvtsi128_si32(_mm_srli_si128(counts, 8));
            }
        };
        __m128i counts = _mm_setzero_si128();
        store(0, counts);
        std::size_t i = 0;
        int c = 0;
        while (i < n && ((c = classof(i)) < 1 || c > static_cast<int>(W))) ++i;
        if (i == n) return 0;
        double last = keyof(i);   // the first of the latest key's equals
        keys[0] = last;
        int one = c;              // the latest key's one class so far, or 0
        only[0] = one;
        counts = _mm_add_epi32(counts, _mm_load_si128(reinterpret_cast<const __m128i*>(kOne[c])));
        store(1, counts);
        std::size_t size = 1;
        for (++i; i < n; ++i) {
            c = classof(i);
            if (c < 1 || c > static_cast<int>(W)) continue;
            const double key = keyof(i);
            const bool fresh = last < key;
            // The place after the latest key: it is that key's place when
            // the key is new, and is written again before it is kept
            // otherwise (the keys so far are fewer than the instances).
            keys[size] = key;
            one = fresh ? c : (one == c ? one : 0);
            last = fresh ? key : last;
            size += fresh ? 1 : 0;
            only[size - 1] = one;
            counts = _mm_add_epi32(counts, _mm_load_si128(reinterpret_cast<const __m128i*>(kOne[c])));
            store(size, counts);
        }
        return size;
    }
#endif

    int classes_ = 0;
    // fillsorted sizes the room for every instance, and writes each entry
    // it keeps before reading it, so the room it grows by is left unset.
    std::vector<double, Tunsetallocator<double>> keys_;
    std::vector<std::int32_t, Tunsetallocator<std::int32_t>> only_;   // by distinct key: its one class, or 0
    std::vector<std::int32_t, Tunsetallocator<std::int32_t>> prefix_;   // (size + 1) rows of classes_ counts
};

}  // namespace varno
