#include "core/tree/valuememo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

#include "platform/numbertext.h"

namespace varno {
namespace {

// The number the value list's text of a Real value holds: the value rounded
// to 15 significant digits. A value whose shortest exact text has at most 15
// digits keeps itself (it lies nearer that text than half a unit of the 15th
// digit), so only the others are written and read back.
double listnumber(double value) {
    if (value == 0.0) return 0.0;   // the text "0" of either zero
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    int digits = 0;
    bool leading = true;
    for (const char* c = buffer.data(); c != written.ptr && *c != 'e'; ++c) {
        if (*c < '0' || *c > '9') continue;
        if (leading && *c == '0') continue;
        leading = false;
        ++digits;
    }
    if (digits <= 15) return value;
    return parsereal(formatgeneral(value, 15)).value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

void Tvaluememo::clear() {
    owners_.clear();
    features_.clear();
    looked_.clear();
    list_.clear();
    keys_.clear();
}

void Tvaluememo::build(Tnode& set, const TData& data) {
    clear();
    const std::size_t n = set.instances.size();
    for (Telement& e : set.instances)
        if (e.features.empty()) return;
    owners_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Telement& e = set.instances[i];
        e.features[0].intvalue = static_cast<std::int32_t>(i);
        owners_[i] = e.features.data();
    }
    const int count = std::min<int>(data.featurecount, static_cast<int>(data.featuredefs.size()) - 1);
    features_.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
    std::vector<std::int32_t> order(n);
    std::vector<double> raw(n);
    for (int k = 1; k <= count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const Tfeaturekind kind = data.featuredefs[at].kind;
        if (kind != Real && kind != Integer) continue;
        Tfeaturememo& memo = features_[at];
        const Tfeaturekind held = n > 0 && at < set.instances[0].features.size() ? set.instances[0].features[at].kind
                                                                                 : String;
        if (held != Real && held != Integer) continue;
        bool usable = true;
        for (std::size_t i = 0; i < n && usable; ++i) {
            const std::vector<Tfeature>& f = set.instances[i].features;
            if (at >= f.size() || f[at].kind != held) {
                usable = false;
            } else {
                raw[i] = held == Real ? f[at].realvalue : static_cast<double>(f[at].intvalue);
                usable = std::isfinite(raw[i]);
            }
        }
        if (!usable) continue;
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return raw[a] < raw[b]; });
        memo.number.assign(n, 0);
        memo.values.clear();
        for (std::size_t j = 0; j < n; ++j) {
            const auto i = static_cast<std::size_t>(order[j]);
            const bool samevalue = j > 0 && !(raw[static_cast<std::size_t>(order[j - 1])] < raw[i]);
            if (!samevalue) {
                const double number = held == Real ? listnumber(raw[i]) : raw[i];
                if (memo.values.empty() || memo.values.back() != number) memo.values.push_back(number);
            }
            memo.number[i] = static_cast<std::int32_t>(memo.values.size()) - 1;
        }
        memo.seen.assign(memo.values.size(), 0);
        memo.raw = raw;
        memo.known = true;
    }
}

bool Tvaluememo::look(const Tnode& set) {
    looked_.clear();
    if (owners_.empty() && !set.instances.empty()) return false;
    looked_.reserve(set.instances.size());
    for (const Telement& e : set.instances) {
        if (e.features.empty()) return false;
        const std::int32_t id = e.features[0].intvalue;
        if (id < 0 || static_cast<std::size_t>(id) >= owners_.size() || owners_[static_cast<std::size_t>(id)] != e.features.data())
            return false;
        looked_.push_back(id);
    }
    return true;
}

std::optional<std::span<const double>> Tvaluememo::numbers(int k) {
    if (k < 1 || static_cast<std::size_t>(k) >= features_.size()) return std::nullopt;
    Tfeaturememo& memo = features_[static_cast<std::size_t>(k)];
    if (!memo.known) return std::nullopt;
    if (++pass_ == 0) {
        for (Tfeaturememo& f : features_) std::fill(f.seen.begin(), f.seen.end(), 0u);
        pass_ = 1;
    }
    list_.clear();
    for (const std::int32_t id : looked_) {
        const auto number = static_cast<std::size_t>(memo.number[static_cast<std::size_t>(id)]);
        if (memo.seen[number] == pass_) continue;
        memo.seen[number] = pass_;
        list_.push_back(memo.values[number]);
    }
    return std::span<const double>(list_);
}

}  // namespace varno

namespace varno {

std::optional<std::span<const double>> Tvaluememo::keys(int k) {
    if (k < 1 || static_cast<std::size_t>(k) >= features_.size()) return std::nullopt;
    const Tfeaturememo& memo = features_[static_cast<std::size_t>(k)];
    if (!memo.known) return std::nullopt;
    keys_.resize(looked_.size());
    for (std::size_t i = 0; i < looked_.size(); ++i) keys_[i] = memo.raw[static_cast<std::size_t>(looked_[i])];
    return std::span<const double>(keys_);
}

}  // namespace varno
