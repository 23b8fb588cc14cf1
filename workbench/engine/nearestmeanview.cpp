/*
 * Carries values between the data's units, as the lists show them, and the z-scores the run works
 * on. meanrow takes a class mean back to the data's units; distanceentries goes the other way and
 * normalises a row of texts before measuring it against the class means. Features and classes
 * count from 1 here, so slot 0 of their vectors is passed over, while the texts of a row count
 * from 0.
 */
#include "workbench/engine/nearestmeanview.h"

#include <stdexcept>

#include "core/data/prepare.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

// Marked statistics, a feature past their end and a kind without a number all give none, so
// inunits has a single test for a missing statistic.
std::optional<double> statisticof(const Telement& statistics, int k) {
    if (statistics.marked || static_cast<std::size_t>(k) >= statistics.features.size()) return std::nullopt;
    const Tfeature& f = statistics.features[static_cast<std::size_t>(k)];
    if (f.kind == Real) return f.realvalue;
    if (f.kind == Integer) return static_cast<double>(f.intvalue);
    return std::nullopt;
}

// A feature without a definition counts as ClassDef, so distanceentries keeps its text and does
// not try to read a number.
Tfeaturekind kindof(const TData& data, int k) {
    return static_cast<std::size_t>(k) < data.featuredefs.size() ? data.featuredefs[static_cast<std::size_t>(k)].kind
                                                                  : ClassDef;
}

// A z-score back in the data's units; a feature the normalisation set to 0.0
// (no spread, or no statistics) shows the training mean, or the score itself
// without one.
double inunits(double score, const TNearestmin& run, int k) {
    const std::optional<double> mean = statisticof(run.means, k);
    const std::optional<double> sd = statisticof(run.deviations, k);
    if (!mean) return score;
    if (!sd || *sd == 0.0) return *mean;
    // A score of 1.5 with deviation 2 and mean 10 gives 13.
    return score * *sd + *mean;
}

}  // namespace

std::optional<Tlistedrow> meanrow(const TNearestmin& run, int c) {
    if (c < 1 || static_cast<std::size_t>(c) >= run.classmean.size()) return std::nullopt;
    const Telement& mean = run.classmean[static_cast<std::size_t>(c)];
    if (mean.marked) return std::nullopt;
    Tlistedrow row;
    for (int k = 1; k <= run.data.featurecount; ++k) {
        if (static_cast<std::size_t>(k) >= mean.features.size()) {
            // The empty text keeps the columns in step: feature k stands at texts[k - 1] even when
            // the mean lacks it.
            row.texts.emplace_back();
            continue;
        }
        const Tfeature& f = mean.features[static_cast<std::size_t>(k)];
        switch (f.kind) {
            case Real:
                row.texts.push_back(formatgeneral(inunits(f.realvalue, run, k), 15));
                break;
            case Integer:
                row.texts.push_back(formatint(f.intvalue));
                break;
            case String:
                row.texts.emplace_back(f.text);
                break;
            case ClassDef:
                row.texts.emplace_back();
                break;
        }
    }
    return row;
}

std::vector<std::string> distanceentries(const TNearestmin& run, const std::vector<std::string>& texts) {
    const int n = run.data.featurecount;
    if (n < 1 || texts.size() != static_cast<std::size_t>(n)) return {};
    Tnode row;
    // e refers into row.instances, so no instance may be added while it is in use. The distances
    // below read through it what applynormalization leaves in the row.
    Telement& e = row.instances.emplace_back();
    // One slot more than there are texts, since features[k] takes texts[k - 1].
    e.features.resize(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        Tfeature& f = e.features[static_cast<std::size_t>(k)];
        f.kind = kindof(run.data, k);
        f.text = texts[static_cast<std::size_t>(k - 1)];
        if (f.kind == Real || f.kind == Integer) {
            const std::optional<double> number = parsereal(f.text);
            if (!number) throw std::invalid_argument("\"" + f.text + "\" is not a valid floating point value");
            // An Integer feature becomes Real here with its number in realvalue, so numeric
            // features reach the normalisation in one kind.
            f.kind = Real;
            f.realvalue = *number;
        }
    }
    // Has to come before the distances: the class means are z-scores, and raw numbers would be
    // measured on another scale.
    applynormalization(row, run.data, run.means, run.deviations);
    std::vector<std::string> entries;
    for (std::size_t c = 1; c < run.classmean.size(); ++c) {
        const Telement& mean = run.classmean[c];
        // An empty mean holds no features to compare.
        const double d = mean.marked || mean.features.size() <= static_cast<std::size_t>(n)
                             ? 1000.0
                             : distance(mean, e, n);
        entries.push_back("Class " + formatint(static_cast<std::int64_t>(c)) + "=" + formatgeneral(d, 15));
    }
    return entries;
}

}  // namespace varno
