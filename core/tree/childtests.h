#pragma once
// The branch tests of one node's children made ready for many instances, as
// when a split sends its node's instances on: each child's value texts are
// read into numbers once, and a node split by the values of a discrete
// feature finds an instance's child by its text, so a test costs a
// comparison or a look-up rather than a text comparison per child. The child
// found is always the first that admits() lets the instance into.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/nodes.h"

namespace varno {

class Tchildtests {
public:
    // The node and its children must outlive the tests and stay unchanged.
    Tchildtests(const Tnode& node, bool multivariate, int n);

    // The first child that admits the instance; none when none does.
    const Tnode* firstadmitting(const Telement& instance) const {
        const int at = firstadmitting(instance, std::span<const Tfeature>(instance.features.data(), instance.features.size()));
        return at < 0 ? nullptr : branches_[static_cast<std::size_t>(at)].child;
    }
    // The same as the child's place among the node's children, -1 for none,
    // given the instance's features (a caller sending many instances on
    // keeps them at hand).
    int firstadmitting(const Telement& instance, std::span<const Tfeature> row) const;
    // The feature the children test, 0 when they test several or none.
    int feature() const { return feature_; }

private:
    struct Tbranch {
        const Tnode* child = nullptr;
        bool general = false;          // left to admits(): multivariate, discriminant and network branches
        std::optional<double> low;     // the threshold of '<' and '>', the lower end of '!'
        std::optional<double> high;    // the upper end of '!'
    };
    bool admitted(const Tbranch& branch, const Telement& instance, std::span<const Tfeature> row) const;

    std::vector<Tbranch> branches_;
    bool multivariate_;
    int n_;
    // When every child tests '=' on one feature: the first child of each text.
    bool byvalue_ = false;
    int feature_ = 0;
    std::unordered_map<std::string_view, int> childofvalue_;
};

}  // namespace varno
