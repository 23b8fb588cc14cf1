#pragma once
// The choice between a network without and with a hidden layer at a node:
// the figures of the combined 5x2 cross-validated F test on the split
// impurities of held-out halves, and of the 30-fold paired t test on the
// error rates of held-out folds, each with the type it chooses.
#include <array>
#include <cstdint>

namespace varno {

// Per replication, the held-out impurity of the network fitted on the first
// half and of that fitted on the second.
using Thalfimpurities = std::array<std::array<double, 2>, 5>;

// The F statistic's critical value with 10 and 5 degrees of freedom at 0.05.
inline constexpr double kFcritical = 4.74;
// The paired t statistic's two-sided critical value with 29 degrees of freedom at 0.05.
inline constexpr double kTcritical = 2.045;
inline constexpr int kFolds = 30;

struct Tftestfigures {
    double unimean = 0.0, multimean = 0.0;
    double univariance = 0.0, multivariance = 0.0;   // squared deviations over 9
    double fratio = 0.0;                             // 0.0 when no replication's halves differ
    std::int32_t besttype = 0;                       // 1 only for a lower, significantly lower, hidden-layer mean
};
Tftestfigures ftestfigures(const Thalfimpurities& uni, const Thalfimpurities& multi);

struct Tttestfigures {
    double mean = 0.0;   // of the differences single-layer minus hidden-layer error
    double se = 0.0;     // the standard error of the mean
    double t = 0.0;      // 0.0 when se is 0
    std::int32_t besttype = 0;
};
Tttestfigures ttestfigures(const std::array<double, kFolds>& differences);

}  // namespace varno
