/*
 * Writes a dataset's definition out as label and value pairs: first the fixed counts, then one
 * share per class, then the bounds or values of each feature. datasetreport picks the number
 * format by feature kind, with rounded for integer bounds and reportnumber for real bounds and
 * shares. Classes and features are both numbered from 1, matching their slots in the definition's
 * vectors.
 */
#include "workbench/engine/datasetreport.h"

#include <cmath>
#include <cstdint>

#include "core/data/dataset.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

constexpr int kSignificant = 5;
constexpr int kDecimals = 2;

std::string count(std::int64_t n) { return formatint(n); }

// Integer bounds are shown rounded, halves to the even integer.
std::string rounded(double value) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(value);
    // The cast below is undefined for infinities, NaN and values outside the 64-bit range, so
    // these are written as general numbers; 9.0e18 lies just under that limit.
    if (!std::isfinite(r) || std::fabs(r) > 9.0e18) return formatgeneral(value, 15);
    return formatint(static_cast<std::int64_t>(r));
}

std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + values[i];
    return text;
}

}  // namespace

std::string reportnumber(double value) {
    if (!std::isfinite(value)) return formatgeneral(value, kSignificant);
    // Rounded to the significant digits first, then written with two decimals.
    const std::string general = formatgeneral(value, kSignificant);
    // Only large values keep the exponent form. A tiny value whose general text has an exponent
    // goes on to the fixed form and ends up as 0.00.
    if (general.find('E') != std::string::npos && std::fabs(value) >= 1.0) return general;
    const auto rounded5 = parsereal(general);
    // Rounding happens twice: 1234.56 is first cut to 1234.6 and then written as 1234.60. The
    // value itself is used should the text not parse.
    return formatfixed(rounded5 ? *rounded5 : value, kDecimals);
}

std::vector<Treportline> datasetreport(const TData& d) {
    std::vector<Treportline> lines = {
        {"Name of the dataset:  ", d.name},
        {"Number of attributes: ", count(d.featurecount)},
        {"Number of instances: ", count(d.instancecount)},
        {"Number of class attributes: ", count(d.classdefcount)},
        {"Number of discrete attributes: ", count(d.stringcount)},
        {"Number of continuous attributes: ", count(d.numericcount)},
        {"Number of integer attributes: ", count(d.integercount)},
        {"Number of real attributes: ", count(d.realcount)},
        {"Number of classes: ", count(d.classcount)},
    };
    for (std::int32_t c = 1; c <= d.classcount; ++c) {
        const auto at = static_cast<std::size_t>(c);
        // Slot 0 belongs to no class, and a class without a slot counts as size 0. A class of 50
        // among 150 instances gives 33.33.
        const std::int32_t size = at < d.classsizes.size() ? d.classsizes[at] : 0;
        lines.push_back({"Ratio of class #" + count(c) + ": ",
                         d.instancecount > 0 ? reportnumber(size / static_cast<double>(d.instancecount) * 100.0)
                                             : std::string()});
    }
    // Bounded by the vector as well as by the count, so a definition with fewer feature entries
    // than featurecount is not read past its end.
    for (std::int32_t k = 1; k <= d.featurecount && static_cast<std::size_t>(k) < d.featuredefs.size(); ++k) {
        const Tfeaturedef& f = d.featuredefs[static_cast<std::size_t>(k)];
        const std::string number = count(k) + ": ";
        switch (f.kind) {
            case Integer:
                lines.push_back({"Min value of attribute #" + number, rounded(f.low)});
                lines.push_back({"Max value of attribute #" + number, rounded(f.high)});
                break;
            case Real:
                lines.push_back({"Min value of attribute #" + number, reportnumber(f.low)});
                lines.push_back({"Max value of attribute #" + number, reportnumber(f.high)});
                break;
            case String:
                lines.push_back({"Values of attribute #" + number, joined(f.values)});
                break;
            // The class feature gets no line but keeps its number: if it is feature 3, the labels
            // go from #2 to #4.
            case ClassDef:
                break;
        }
    }
    return lines;
}

}  // namespace varno
