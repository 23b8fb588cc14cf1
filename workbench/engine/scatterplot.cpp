/*
 * Turns the instances under a tree node into pixel positions for a plot of two numeric features.
 * The extremes of both features come first, because they fix the scale by which each instance is
 * then placed.
 */
#include "workbench/engine/scatterplot.h"

#include <cmath>

#include "core/tree/classify.h"
#include "core/tree/treemeasures.h"

namespace varno {
namespace {

constexpr double kStartleast = 2147483647.0;
constexpr double kStartmost = -2147483647.0;
constexpr int kMargin = 10;

bool numericaxis(int k, const TData& data) {
    // Positions index featuredefs directly, so entry 0 is never an axis.
    if (k < 1 || k > data.featurecount || static_cast<std::size_t>(k) >= data.featuredefs.size()) return false;
    const Tfeaturekind kind = data.featuredefs[static_cast<std::size_t>(k)].kind;
    return kind == Real || kind == Integer;
}

std::optional<double> numberof(const Telement& instance, int k) {
    // The instance's own kind decides, whatever the definition says, so a value that is not
    // numeric yields none.
    if (static_cast<std::size_t>(k) >= instance.features.size()) return std::nullopt;
    const Tfeature& f = instance.features[static_cast<std::size_t>(k)];
    if (f.kind == Real) return f.realvalue;
    if (f.kind == Integer) return static_cast<double>(f.intvalue);
    return std::nullopt;
}

}  // namespace

bool plottable(const Tscatteraxes& axes, const TData& data) {
    return numericaxis(axes.x, data) && numericaxis(axes.y, data);
}

std::optional<std::vector<Tscatterpoint>> scatterpoints(const Tnode& cell, const Tscatteraxes& axes, const TData& data,
                                                        int width, int height) {
    // No result means unsuitable axes; an empty list means that no instance had both values.
    if (!plottable(axes, data)) return std::nullopt;
    const double minx = minvalue(cell, axes.x, true, kStartleast);
    const double maxx = maxvalue(cell, axes.x, true, kStartmost);
    const double miny = minvalue(cell, axes.y, true, kStartleast);
    const double maxy = maxvalue(cell, axes.y, true, kStartmost);
    // Values 0 to 50 in a width of 220 give 200 / 50 = 4 pixels a unit, so 25 lands at 110. Equal
    // extremes would divide by zero, hence the scale 0.
    const double sx = maxx == minx ? 0.0 : (width - 2 * kMargin) / (maxx - minx);
    const double sy = maxy == miny ? 0.0 : (height - 2 * kMargin) / (maxy - miny);

    std::vector<Tscatterpoint> points;
    std::vector<const Tnode*> pending{&cell};
    while (!pending.empty()) {
        const Tnode* node = pending.back();
        pending.pop_back();
        for (const Telement& instance : node->instances) {
            const std::optional<double> xv = numberof(instance, axes.x);
            const std::optional<double> yv = numberof(instance, axes.y);
            if (!xv || !yv) continue;
            const double px = (*xv - minx) * sx + kMargin;
            // Pixel rows grow downwards, so the value is subtracted from the height.
            const double py = height - (*yv - miny) * sy - kMargin;
            // In the default rounding mode 12.5 becomes 12, where std::lround would give 13.
            points.push_back({static_cast<int>(std::nearbyint(px)), static_cast<int>(std::nearbyint(py)),
                              instanceclass(instance, data)});
        }
        // Pushed in reverse, the first child is popped first, which keeps the points in tree
        // order.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back(child->get());
    }
    return points;
}

}  // namespace varno
