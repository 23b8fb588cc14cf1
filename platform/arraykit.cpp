/*
 * Searches, counts and fills arrays from position 1 on; the three searches for an extreme share
 * one scan and differ only in the comparison they pass.
 */
#include "platform/arraykit.h"

namespace varno {
namespace {

template <typename T, typename Better>
int extremeindex(const std::vector<T>& values, Better better) {
    if (values.size() < 2) return 0;
    int best = 1;
    // The comparisons passed are strict, so a later equal value does not replace best: for a
    // maximum, {0, 5, 9, 9} gives 2. The value at position 0 is not looked at.
    for (std::size_t i = 2; i < values.size(); ++i)
        if (better(values[i], values[best])) best = static_cast<int>(i);
    return best;
}

}  // namespace

int maxindex(const std::vector<std::int32_t>& values) {
    return extremeindex(values, [](std::int32_t a, std::int32_t b) { return a > b; });
}

int maxindexreal(const std::vector<double>& values) {
    return extremeindex(values, [](double a, double b) { return a > b; });
}

int minindexreal(const std::vector<double>& values) {
    return extremeindex(values, [](double a, double b) { return a < b; });
}

int countdiffering(const std::vector<std::int32_t>& values, std::int32_t value) {
    int count = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] != value) ++count;
    return count;
}

void fillindexes(std::vector<std::int32_t>& values) {
    for (std::size_t i = 1; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i);
}

}  // namespace varno
