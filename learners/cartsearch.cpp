// The coordinate search over a hyperplane's coefficients and the backward
// elimination of inputs around it (TMultivariate::cartlinear and cartselect).
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/tree/hyperplanescore.h"
#include "learners/coordinatepasses.h"
#include "learners/multivariate.h"

namespace varno {
namespace {

constexpr std::array<double, 3> kShifts = {-0.25, 0.0, 0.25};
constexpr double kLeastgain = 0.0001;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

bool inuse(const Tnode& node, int k) { return at(k) < node.used.size() && node.used[at(k)]; }

// Scales h[1..n] to length 1; t follows as (shift + t) / norm. False, with
// nothing changed, for coefficients of length 0.
bool normalise(Thyperplane& h, int n, double shift, double& t) {
    double squares = 0.0;
    for (int i = 1; i <= n; ++i) squares += h[at(i)] * h[at(i)];
    const double norm = std::sqrt(squares);
    if (norm == 0.0) return false;
    for (int i = 1; i <= n; ++i) h[at(i)] /= norm;
    t = (shift + t) / norm;
    return true;
}

// The shift of coefficient k that the better side's threshold search offers
// for one trial shift gamma: every instance is keyed by where the hyperplane
// through it would cross input k, (projection - t) / (input k + gamma), and
// sided by the sign of input k + gamma. A side of fewer than two instances,
// or of one key only, offers no threshold; none when neither side offers one.
std::optional<double> trialdelta(const Thyperplanescore& score, const std::vector<long double>& projected, int k,
                                 double gamma, double t) {
    std::vector<long double> keysa, keysb;
    std::vector<int> classesa, classesb;
    const std::vector<int>& classes = score.classes();
    for (std::size_t i = 0; i < projected.size(); ++i) {
        // An instance without its inputs has no crossing; it sides with neither.
        if (!score.table().present(i)) continue;
        const double u = score.table().row(i)[at(k)] + gamma;
        // The crossing is kept as the synthetic feature would hold it, a double.
        const double v = u == 0.0 ? 0.0 : static_cast<double>((projected[i] - t) / u);
        if (u >= 0.0) {
            keysa.push_back(v);
            classesa.push_back(classes[i]);
        } else {
            keysb.push_back(v);
            classesb.push_back(classes[i]);
        }
    }
    const Tthresholdchoice a = score.best(keysa, classesa);
    const Tthresholdchoice b = score.best(keysb, classesb);
    if (a.threshold && b.threshold) return a.merit < b.merit ? a.threshold : b.threshold;
    return a.threshold ? a.threshold : b.threshold;
}

}  // namespace

Thyperplane TMultivariate::cartlinear(const Tnode& node, const Thyperplane& h) {
    const int n = inputs();
    Tpassstate start{h, 0.0};
    Thyperplane& hc = start.h;
    if (hc.size() < at(n) + 3) hc.resize(at(n) + 3, 0.0);

    const double impurity = nodeimpurity(node, partitionmerit);
    if (impurity == 0.0) {
        hc[at(n) + 2] = kLeafmerit;
        return hc;
    }
    for (int k = 1; k <= n; ++k)
        if (!inuse(node, k)) hc[at(k)] = 0.0;

    const Thyperplanescore score(node, n, classesof(node), classweights, static_cast<int>(data.classes.size()),
                                 partitionmerit);
    const auto pass = [&](Tpassstate& state) {
        Thyperplane& c = state.h;
        double& thr = state.threshold;
        for (int k = 1; k <= n; ++k) {
            if (!inuse(node, k)) continue;
            double bestdelta = 0.0;
            double bestgamma = 0.0;
            double best = 1000.0;
            const std::vector<long double> projected = projections(score.table(), c);
            for (const double gamma : kShifts) {
                const std::optional<double> delta = trialdelta(score, projected, k, gamma, thr);
                if (!delta) continue;
                Thyperplane candidate = c;
                candidate[at(k)] = c[at(k)] - *delta;
                double tc = thr;
                if (!normalise(candidate, n, *delta * gamma, tc)) continue;
                const double m = score.merit(candidate, tc);
                if (m < best) {
                    best = m;
                    bestdelta = *delta;
                    bestgamma = gamma;
                }
            }
            c[at(k)] = c[at(k)] - bestdelta;
            normalise(c, n, bestdelta * bestgamma, thr);
        }
        // The threshold is searched again along the new projection; one that
        // offers none leaves the threshold in hand.
        const Tthresholdchoice along = score.best(c);
        if (along.threshold) thr = *along.threshold;
        return along.merit;
    };
    Tpassresult result = coordinatepasses(std::move(start), impurity, epsilon, pass);
    Thyperplane& found = result.state.h;
    found[at(n) + 1] = result.state.threshold;
    found[at(n) + 2] = std::fabs(result.merit - impurity) < kLeastgain ? kLeafmerit : result.merit;
    threshold = result.state.threshold;
    return found;
}

Thyperplane TMultivariate::cartselect(Tnode& node) {
    const int n = inputs();
    Thyperplane h;
    equalweights(h, n, n);
    const Thyperplanescore score(node, n, classesof(node), classweights, static_cast<int>(data.classes.size()),
                                 partitionmerit);
    for (;;) {
        h = cartlinear(node, h);
        const double base = h[at(n) + 2];
        double maxdiff = -100.0;
        double mindiff = 100.0;
        int drop = 0;
        int used = 0;
        for (int k = 1; k <= n; ++k) {
            if (!inuse(node, k)) continue;
            ++used;
            const double kept = h[at(k)];
            h[at(k)] = 0.0;
            const double diff = score.best(h).merit - base;
            if (diff > maxdiff) maxdiff = diff;
            if (diff < mindiff) {
                mindiff = diff;
                drop = k;
            }
            h[at(k)] = kept;
        }
        if (drop == 0 || used <= 1 || !(mindiff < 0.0 || mindiff < 0.1 * maxdiff)) return h;
        node.used[at(drop)] = false;
        h[at(drop)] = 0.0;
    }
}

}  // namespace varno
