#pragma once
// Numeric helpers of the tree learners: sorting keys together with a
// companion array, and the activation of the branch networks.
#include <cstddef>
#include <utility>
#include <vector>

namespace varno {

// The positions first..first+count-1 of keys in ascending order of their keys:
// stable (equal keys keep their order) and with every NaN key last. Empty
// when count is below 1 or the range reaches outside keys (used from 1).
std::vector<int> keyorder(const std::vector<long double>& keys, int first, int count);

// Sorts keys[first..first+count-1] in ascending order and applies the same
// reordering to items[first..first+count-1]; every other entry stays. Equal
// keys keep their order and NaN keys go last, so the result is the same on
// every machine. Arrays are used from 1. When the range reaches outside either
// array (first below 1, or past its last entry), nothing moves and the result
// is false.
template <class Item>
bool sortbykey(std::vector<long double>& keys, std::vector<Item>& items, int first, int count) {
    if (count < 1) return true;
    const auto last = static_cast<std::size_t>(first) + static_cast<std::size_t>(count) - 1;
    if (first < 1 || last >= keys.size() || last >= items.size()) return false;
    const std::vector<int> order = keyorder(keys, first, count);
    std::vector<long double> sortedkeys;
    std::vector<Item> sorteditems;
    sortedkeys.reserve(order.size());
    sorteditems.reserve(order.size());
    for (const int from : order) {
        sortedkeys.push_back(keys[static_cast<std::size_t>(from)]);
        sorteditems.push_back(std::move(items[static_cast<std::size_t>(from)]));
    }
    for (std::size_t j = 0; j < order.size(); ++j) {
        keys[static_cast<std::size_t>(first) + j] = sortedkeys[j];
        items[static_cast<std::size_t>(first) + j] = std::move(sorteditems[j]);
    }
    return true;
}

// The logistic function 1 / (1 + e^-x): between 0 and 1, 0.5 at 0, its
// derivative output * (1 - output).
double sigmoid(double x);

}  // namespace varno
