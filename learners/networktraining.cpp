// The branch network of a node: its sizes and first weights, its training by
// online back-propagation, and the measures taken of it (the per-epoch
// evaluation, the split impurity, the side fraction of a class, the error
// rate).
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/tree/impurity.h"
#include "learners/neural.h"
#include "platform/arraykit.h"
#include "platform/numbertext.h"
#include "platform/random.h"

namespace varno {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The share of the previous step that is added to each new one. trainnetwork clears the steps at
// the start of each epoch, so none carries over into the next.
constexpr double kMomentum = 0.7;

// A weight of the given scale: one of -1.0, -0.998, ..., 0.998 times it.
double drawweight(TRandom& random, double scale) {
    // A draw of 0 gives -1.0, 500 gives 0 and 999 gives 0.998; with scale 0.2 a draw of 750
    // becomes 0.1.
    return static_cast<double>(random.draw(1000) - 500) / 500.0 * scale;
}

// "(12,0,3)": the counts of classes 1..classcount.
std::string counttext(const std::vector<std::int32_t>& counts, int classcount) {
    std::string text = "(";
    for (int c = 1; c <= classcount; ++c) text += (c > 1 ? "," : "") + formatint(counts[at(c)]);
    return text + ")";
}

}  // namespace

// With runsize 100 the factor is about 0.912. runsize must be positive, which the constructor of
// TNeural checks.
double decayfactor(std::int32_t runsize) { return std::exp(std::log(0.0001) / runsize); }

// Entry 0 of the arrays stays unused. Without a hidden layer hiddenout gets one entry per input,
// paired with outweights, so that trainnetwork can update the output weights by the same loop for
// both types. A single input gives n / 2 = 0 hidden units, and the weight arrays then hold nothing
// but entry 0.
void TNeural::sizenetwork() {
    const int n = inputs();
    const int h = n / 2;
    if (hiddenlayers == 0) {
        network.hiddenout.resize(at(n) + 1);
        network.outweights.resize(at(n) + 1);
        return;
    }
    network.inputs.resize(at(n) + 1);
    network.hiddenout.resize(at(h) + 1);
    // One weight per pair of input and hidden unit: 5 inputs make 2 units and 10 weights.
    network.hiddenweights.resize(at(n) * at(h) + 1);
    network.hiddenbias.resize(at(h) + 1);
    network.outweights.resize(at(h) + 1);
}

// sizenetwork must have run for the same hiddenlayers, since the loops rely on the array sizes it
// set.
void TNeural::initnetwork(const Tnode& set) {
    markclasses(set);
    const int n = inputs();
    // The first weights grow with the learning rate: without a hidden layer, rate 0.2 and 4 inputs
    // give weights from -0.05 to 0.0499. n must be above 0.
    const double scale = hiddenlayers == 0 ? learningrate / n : learningrate;
    TRandom& draws = random();
    if (hiddenlayers == 0) {
        for (int j = 1; j <= n; ++j) network.outweights[at(j)] = drawweight(draws, scale);
        network.outbias = drawweight(draws, scale);
        return;
    }
    for (std::size_t k = 1; k < network.hiddenweights.size(); ++k) network.hiddenweights[k] = drawweight(draws, scale);
    for (std::size_t j = 1; j < network.hiddenbias.size(); ++j) network.hiddenbias[j] = drawweight(draws, scale);
    for (std::size_t j = 1; j < network.outweights.size(); ++j) network.outweights[j] = drawweight(draws, 2 * scale);
    network.outbias = drawweight(draws, 2 * scale);
}

// Returns false and leaves t untouched for a class without a target, so callers must test the
// result before they use t.
bool TNeural::target(int c, double& t) const {
    if (c < 1 || at(c) >= classside.size()) return false;
    if (classside[at(c)] == Firstgroup) t = 1.0;
    else if (classside[at(c)] == Secondgroup) t = 0.0;
    else return false;
    return true;
}

// The call overwrites the activations of the working network; trainnetwork reads inputs and
// hiddenout right after it, for the same instance.
double TNeural::output(const Telement& instance) {
    if (!setinputs(instance) || !forward())
        throw std::logic_error("an instance lacks the inputs of the branch network");
    return network.output;
}

void TNeural::trainnetwork(Tnode& set) {
    const int n = inputs();
    const bool hidden = hiddenlayers == 1;
    const std::size_t h = network.outweights.size() - 1;
    const std::size_t hn = hidden ? network.hiddenweights.size() - 1 : 0;
    const std::size_t hb = hidden ? network.hiddenbias.size() - 1 : 0;
    const double d = decayfactor(runsize);
    double r = hidden ? learningrate : learningrate / n;
    // Divided by d beforehand because each epoch multiplies by d before it trains; the first epoch
    // thus runs at the full rate.
    r = r / d;

    // The class of every position, read once for the whole training.
    const std::vector<int> classes = classesof(set);
    const int m = countinstances(set);
    std::vector<double> mo(h + 1), mh(hn + 1), mhb(hb + 1);
    double mb = 0.0;
    std::vector<int> order(at(m) + 1);
    TRandom& draws = random();
    // The curves only ever grow here. A later training on the same set writes over the entries, so
    // they show the latest one.
    if (set.msecurve.size() < at(runsize) + 1) set.msecurve.resize(at(runsize) + 1);
    if (msecurve.size() < at(runsize) + 1) msecurve.resize(at(runsize) + 1);

    for (int e = 1; e <= runsize; ++e) {
        // Measured before the epoch's updates: entry 1 is the error of the starting weights, and
        // the state after the last epoch is not in the curve.
        evaluate(set, classes);
        set.msecurve[at(e)] = meansqerror;
        msecurve[at(e)] = meansqerror;
        onmain([this] { view().showmsecurve(msecurve); });

        std::fill(mo.begin(), mo.end(), 0.0);
        std::fill(mh.begin(), mh.end(), 0.0);
        std::fill(mhb.begin(), mhb.end(), 0.0);
        mb = 0.0;
        r = r * d;

        for (int i = 1; i <= m; ++i) order[at(i)] = i;
        // Shuffles by random swaps, 5000 of them for 10 instances. The count is a long long
        // because 500 * m would overflow a 32-bit int above about 4.29 million instances.
        for (long long s = 0; s < 500LL * m; ++s) {
            const int a = draws.draw(m) + 1;
            const int b = draws.draw(m) + 1;
            std::swap(order[at(a)], order[at(b)]);
        }

        for (int p = 1; p <= m; ++p) {
            const int i = order[at(p)];
            double t = 0.0;
            // An instance of an unplaced class changes neither weights nor steps, though it takes
            // part in the shuffle.
            if (!target(classes[at(i - 1)], t)) continue;
            const double o = output(set.instances[at(i - 1)]);
            // The error times the rate times the slope o * (1 - o) of the sigmoid output: t = 1, o
            // = 0.5 and r = 0.2 give 0.025. A positive g raises the output.
            const double g = (t - o) * r * o * (1 - o);
            for (std::size_t j = 1; j <= h; ++j) mo[j] = g * network.hiddenout[j] + kMomentum * mo[j];
            mb = g + kMomentum * mb;
            network.outbias = network.outbias + mb;
            if (hidden) {
                // Both use the output weights as they were before this instance.
                for (std::size_t k = 1; k <= hn; ++k) {
                    // The weights lie input by input, with h units each. For h = 2, k = 3 is unit
                    // 1 of input 2. With h = 0 there are no weights, so the remainder by h is
                    // never taken.
                    const std::size_t j = (k - 1) % h + 1;
                    const std::size_t x = (k - 1) / h + 1;
                    mh[k] = g * network.outweights[j] * network.hiddenout[j] * (1 - network.hiddenout[j]) *
                                network.inputs[x] +
                            kMomentum * mh[k];
                }
                for (std::size_t j = 1; j <= hb; ++j)
                    mhb[j] = g * network.outweights[j] * network.hiddenout[j] * (1 - network.hiddenout[j]) +
                             kMomentum * mhb[j];
                for (std::size_t k = 1; k <= hn; ++k) network.hiddenweights[k] = network.hiddenweights[k] + mh[k];
                for (std::size_t j = 1; j <= hb; ++j) network.hiddenbias[j] = network.hiddenbias[j] + mhb[j];
            }
            for (std::size_t j = 1; j <= h; ++j) network.outweights[j] = network.outweights[j] + mo[j];
        }
    }
}

// classes must run parallel to set.instances. The error covers only instances with a target, while
// the side counts also take in those of unplaced classes.
void TNeural::evaluate(const Tnode& set, const std::vector<int>& classes) {
    std::vector<std::int32_t> low(at(data.classcount) + 1, 0), high(at(data.classcount) + 1, 0);
    sumsqerror = 0.0;
    errorcount = 0;
    for (std::size_t i = 0; i < set.instances.size(); ++i) {
        const int c = classes[i];
        const double o = output(set.instances[i]);
        double t = 0.0;
        if (target(c, t)) {
            errorcount += 1;
            sumsqerror += (t - o) * (t - o);
        }
        // An instance of no class is counted on neither side.
        if (c >= 1 && c <= data.classcount) ++(o <= 0.5 ? low : high)[at(c)];
    }
    // Entry 0 stays 0, so a side reached only by instances of no class counts as empty. Counts of
    // (12,0,3) and (0,0,0) make the split invalid.
    splitvalid = countdiffering(low, 0) > 0 && countdiffering(high, 0) > 0;
    // With no instance of a placed class there is no error to average.
    meansqerror = errorcount > 0 ? sumsqerror / errorcount : 0.0;
    // low and high are captured by reference, so this needs onmain to have run the call before
    // evaluate returns.
    onmain([&] {
        view().setstatus(1, counttext(low, data.classcount));
        view().setstatus(2, counttext(high, data.classcount));
        view().setstatus(3, formatfixed(meansqerror, 4));
    });
}

void TNeural::splitcounts(const Tnode& set) { evaluate(set, classesof(set)); }

std::vector<bool> TNeural::lowsides(const Tnode& set) {
    std::vector<bool> low(set.instances.size());
    for (std::size_t i = 0; i < low.size(); ++i) low[i] = output(set.instances[i]) <= 0.5;
    return low;
}

// Six low instances of impurity 0.5 and two high ones of impurity 0 give 3 / 8 = 0.375. Instances
// of no class count in the weights as well, and an empty set gives 0.0 instead of dividing by
// zero.
double TNeural::splitimpurity(const Tnode& set) {
    const std::vector<bool> low = lowsides(set);
    const std::vector<int> classes = classesof(set);
    std::vector<int> lowclasses, highclasses;
    for (std::size_t i = 0; i < low.size(); ++i) (low[i] ? lowclasses : highclasses).push_back(classes[i]);
    const auto impurity = [this](const std::vector<int>& part) {
        return varno::nodeimpurity(part, static_cast<int>(data.classes.size()), classweights, partitionmerit);
    };
    const double nl = static_cast<double>(lowclasses.size()), nr = static_cast<double>(highclasses.size());
    if (nl + nr == 0.0) return 0.0;
    return (nl * impurity(lowclasses) + nr * impurity(highclasses)) / (nl + nr);
}

double TNeural::sidefraction(const Tnode& set, const std::vector<int>& positions) {
    if (positions.empty()) return 0.0;
    int low = 0;
    for (int i : positions) low += output(set.instances[at(i)]) <= 0.5 ? 1 : 0;
    return static_cast<double>(low) / static_cast<double>(positions.size());
}

double TNeural::errorrate(const Tnode& set) {
    const std::vector<int> classes = classesof(set);
    int wrong = 0, counted = 0;
    for (std::size_t i = 0; i < set.instances.size(); ++i) {
        double t = 0.0;
        if (!target(classes[i], t)) continue;
        ++counted;
        const bool low = output(set.instances[i]) <= 0.5;
        // Target 1.0 belongs on the high side and 0.0 on the low one. With 20 placed instances, 3
        // of them on the wrong side, the rate is 0.15.
        if ((t == 1.0 && low) || (t == 0.0 && !low)) ++wrong;
    }
    return counted > 0 ? static_cast<double>(wrong) / counted : 0.0;
}

}  // namespace varno
