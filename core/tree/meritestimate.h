#pragma once
// A quick estimate of the information-gain merit of a partition from whole
// class counts, so a cut search can pass over the candidates that cannot win
// without computing their merit.
//
// With every class weighing 1, parts of sizes W_p holding n_pc instances of
// class c, T instances in all, the merit is
//     (sum_p W_p log2 W_p - sum_pc n_pc log2 n_pc) / T
// in exact arithmetic, and with k log2 k read from a table the estimate costs
// a few additions (the table of the split searches' costs). Both the estimate and the merit as the search computes it
// (shares times -q log2 q, each q a division) are within a few hundred units
// in the last place of log2 T, times the number of classes, of that exact
// value: with at most kEstimatedinstances instances and kEstimatedclasses
// classes, well
// within kMeritslack of each other. So a candidate whose estimate exceeds
// the best merit so far by more than kMeritslack has a computed merit above
// it, and can neither win nor tie.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace varno {

inline constexpr double kMeritslack = 1e-9;
inline constexpr int kEstimatedclasses = 1000;
inline constexpr std::size_t kEstimatedinstances = std::size_t{1} << 24;   // a table of 128 MB at most

class Tmeritestimate {
public:
    // For partitions of at most `instances` instances into parts over
    // `classes` classes with these weights (entry 0 unused). usable() is false
    // when the criterion is not information gain, a class weighs other than
    // 1, or the classes or instances are beyond what the slack covers.
    Tmeritestimate(std::size_t instances, int classes, std::span<const double> classweights, int criterion);

    bool usable() const { return usable_; }
    // The estimate of two parts' merit from their class counts, class 1 first,
    // which together hold at most the table's instances; 0.0 when both are
    // empty.
    double twoparts(const std::int64_t* first, const std::int64_t* second) const {
        std::int64_t w1 = 0;
        std::int64_t w2 = 0;
        for (int c = 0; c < classes_; ++c) {
            // Counts the table does not cover are never passed over.
            if (first[c] < 0 || second[c] < 0) return -std::numeric_limits<double>::infinity();
            w1 += first[c];
            w2 += second[c];
        }
        const std::int64_t total = w1 + w2;
        if (total == 0) return 0.0;
        return scaledtwoparts(first, second, w1, w2) / static_cast<double>(total);
    }
    // The same times the instances of both parts, given the parts' sizes
    // (so a search over divisions of one set divides once, at the end).
    double scaledtwoparts(const std::int64_t* first, const std::int64_t* second, std::int64_t w1,
                          std::int64_t w2) const {
        double inner = 0.0;
        for (int c = 0; c < classes_; ++c)
            inner += xlog2x_[static_cast<std::size_t>(first[c])] + xlog2x_[static_cast<std::size_t>(second[c])];
        return xlog2x_[static_cast<std::size_t>(w1)] + xlog2x_[static_cast<std::size_t>(w2)] - inner;
    }

private:
    bool usable_ = false;
    int classes_ = 0;
    std::shared_ptr<const std::vector<double>> table_;   // the thread's table of k log2 k
    std::span<const double> xlog2x_;                     // of it, for k = 0..instances at least
};

}  // namespace varno
