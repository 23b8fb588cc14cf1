/*
 * Scores hyperplanes on one node from an input table and class list taken at construction. A fixed
 * threshold is scored by counting each side's classes in a one-part table of its own; the
 * threshold search turns the hyperplane into one key per instance and passes down the best
 * overloads to bestthreshold.
 */
#include "core/tree/hyperplanescore.h"

#include <utility>

#include "core/tree/impurity.h"

namespace varno {
namespace {

constexpr double kEmptyside = 10000.0;

}  // namespace

Thyperplanescore::Thyperplanescore(const Tnode& node, int n, std::vector<int> classes,
                                   std::span<const double> classweights, int classcount, int criterion)
    : table_(node, n),
      classes_(std::move(classes)),
      classweights_(classweights.begin(), classweights.end()),
      classcount_(classcount),
      criterion_(criterion) {}

double Thyperplanescore::merit(const Thyperplane& h, double t) const {
    Tcounttable first(1, classcount_);
    Tcounttable second(1, classcount_);
    long double nfirst = 0.0L;
    long double nsecond = 0.0L;
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        if (firstside(projection(table_, i, h), t)) {
            first.add(1, classes_[i]);
            // Counts instances whose class index the table drops too, so a side holding only
            // unknown classes is not empty.
            nfirst += 1.0L;
        } else {
            second.add(1, classes_[i]);
            nsecond += 1.0L;
        }
    }
    if (nfirst == 0.0L || nsecond == 0.0L) return kEmptyside;
    const long double ifirst = varno::merit(first, classweights_, criterion_, 1);
    const long double isecond = varno::merit(second, classweights_, criterion_, 1);
    // Sides of 3 and 1 instances with impurities 0.4 and 0 score (3 * 0.4 + 1 * 0) / 4 = 0.3.
    return static_cast<double>((nfirst * ifirst + nsecond * isecond) / (nfirst + nsecond));
}

Tthresholdchoice Thyperplanescore::best(const Thyperplane& h) const { return best(projections(table_, h)); }

Tthresholdchoice Thyperplanescore::best(std::span<const long double> keys) const { return best(keys, classes_); }

Tthresholdchoice Thyperplanescore::best(std::span<const long double> keys, std::span<const int> classes) const {
    return bestthreshold(keys, classes, classweights_, classcount_, criterion_);
}

}  // namespace varno
