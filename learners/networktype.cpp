// The network type of a node: the two tests as figures, and the runs of the
// network tree that fit both types on parts of the node to take them.
#include "learners/networktype.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/data/nodes.h"
#include "learners/neural.h"
#include "platform/arraykit.h"

namespace varno {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Divides by the 10 values of five replications with two halves each.
double mean(const Thalfimpurities& values) {
    double sum = 0.0;
    for (const auto& replication : values)
        for (double v : replication) sum += v;
    return sum / 10;
}

// m must be the mean of the same values; the divisor is one less than their number.
double variance(const Thalfimpurities& values, double m) {
    double sum = 0.0;
    for (const auto& replication : values)
        for (double v : replication) sum += (v - m) * (v - m);
    return sum / 9;
}

}  // namespace

// The ten squared differences are summed and divided by twice the summed spread within the
// replications. If each has differences -0.2 and -0.1, num is 0.25, spread 0.025 and the ratio 5,
// which chooses type 1.
Tftestfigures ftestfigures(const Thalfimpurities& uni, const Thalfimpurities& multi) {
    Tftestfigures f;
    f.unimean = mean(uni);
    f.multimean = mean(multi);
    f.univariance = variance(uni, f.unimean);
    f.multivariance = variance(multi, f.multimean);
    double num = 0.0, spread = 0.0;
    for (std::size_t r = 0; r < 5; ++r) {
        const double d1 = multi[r][0] - uni[r][0];
        const double d2 = multi[r][1] - uni[r][1];
        num += d1 * d1;
        num += d2 * d2;
        const double p = (d1 + d2) / 2;
        spread += (d1 - p) * (d1 - p) + (d2 - p) * (d2 - p);
    }
    const double den = 2 * spread;
    f.fratio = den == 0.0 ? 0.0 : num / den;
    // The ratio is built from squares and has no sign, so the means must show which type is
    // better. A zero denominator gives ratio 0 and therefore type 0.
    f.besttype = f.unimean > f.multimean && f.fratio >= kFcritical ? 1 : 0;
    return f;
}

// The squares are divided by 30 * 29 = 870 for the standard error. A mean of 0.03 with an error of
// 0.01 gives t = 3 and type 1; equal differences give an error of 0 and type 0.
Tttestfigures ttestfigures(const std::array<double, kFolds>& differences) {
    Tttestfigures f;
    double sum = 0.0;
    for (double d : differences) sum += d;
    f.mean = sum / kFolds;
    double squares = 0.0;
    for (double d : differences) squares += (d - f.mean) * (d - f.mean);
    f.se = std::sqrt(squares / (kFolds * (kFolds - 1)));
    f.t = f.se == 0.0 ? 0.0 : f.mean / f.se;
    f.besttype = f.mean < 0.0 || f.se == 0.0 || f.t < kTcritical ? 0 : 1;
    return f;
}

namespace {

// Only a part that holds more than one class is fitted.
bool severalclasses(const TData& data, const Tnode& part) { return data.majorityclass(part) % 10 != 0; }

}  // namespace

// Each half of a random split is fitted and then measured on the other half, for both types on the
// same halves so that the figures pair up. A half without several classes is not fitted and its
// entry stays 0.0.
void TNeural::ftest(Tnode& node) {
    Thalfimpurities uni{}, multi{};
    for (std::size_t r = 0; r < 5; ++r) {
        Pnode a = newset(), b = newset();
        randomsplit(node, *a, *b, 50, random());
        for (const int type : {0, 1}) {
            Thalfimpurities& table = type == 0 ? uni : multi;
            // Must be set before fitnode, which sizes and draws the network by it.
            hiddenlayers = type;
            if (severalclasses(data, *a)) {
                fitnode(*a);
                copynetwork(network, bestnetwork);
                table[r][0] = splitimpurity(*b);
            }
            if (severalclasses(data, *b)) {
                fitnode(*b);
                copynetwork(network, bestnetwork);
                table[r][1] = splitimpurity(*a);
            }
        }
    }
    const Tftestfigures f = ftestfigures(uni, multi);
    // Set last because every fitnode call above has overwritten besttype with the type it fitted.
    besttype = f.besttype;
    node.unimean = f.unimean;
    node.multimean = f.multimean;
    node.univariance = f.univariance;
    node.multivariance = f.multivariance;
    node.fratio = f.fratio;
}

// Fewer instances than folds leave no room for the test, and the network without a hidden layer is
// taken.
void TNeural::ttest(Tnode& node) {
    const int m = countinstances(node);
    if (m < kFolds) {
        besttype = 0;
        return;
    }
    // Makes 30 * k exceed m: 100 instances give k = 4 and 120 slots. Entries above m are then
    // redrawn from 1 to m, so an instance can fill more than one slot.
    const int k = m / kFolds + 1;
    std::vector<std::int32_t> index(at(kFolds * k) + 1);
    fillindexes(index);
    for (std::size_t i = 1; i < index.size(); ++i)
        if (index[i] > m) index[i] = random().draw(m) + 1;

    double e1 = 0.0, e2 = 0.0;
    std::array<double, kFolds> differences{};
    for (int f = 1; f <= kFolds; ++f) {
        Pnode train = newset(), held = newset();
        for (int i = 1; i <= kFolds * k; ++i) {
            const Telement& e = *getinstance(node, index[at(i)]);
            // Fold f holds out slots (f - 1) * k + 1 to f * k, so with k = 4 the second fold holds
            // out 5 to 8.
            addinstance((f - 1) * k < i && i <= f * k ? *held : *train, e);
        }
        for (const int type : {0, 1}) {
            hiddenlayers = type;
            if (!severalclasses(data, *train)) continue;
            fitnode(*train);
            copynetwork(network, bestnetwork);
            (type == 0 ? e1 : e2) = errorrate(*held);
        }
        // Positive when the hidden layer made fewer errors, the sign that ttestfigures needs to
        // choose type 1.
        differences[at(f - 1)] = e1 - e2;
    }
    besttype = ttestfigures(differences).besttype;
}

}  // namespace varno
