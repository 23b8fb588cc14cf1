#pragma once
// The branch tests of one node's children made ready for many instances, as
// when a split sends its node's instances on: each child's value texts are
// read into numbers once, and a node split by the values of a discrete
// feature finds an instance's child by its text, so a test costs a
// comparison or a look-up rather than a text comparison per child. The child
// found is always the first that admits() lets the instance into.
#include <cstddef>
#include <optional>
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
    const Tnode* firstadmitting(const Telement& instance) const;

private:
    struct Tbranch {
        const Tnode* child = nullptr;
        bool general = false;          // left to admits(): multivariate, discriminant and network branches
        std::optional<double> low;     // the threshold of '<' and '>', the lower end of '!'
        std::optional<double> high;    // the upper end of '!'
    };
    bool admitted(const Tbranch& branch, const Telement& instance) const;

    std::vector<Tbranch> branches_;
    bool multivariate_;
    int n_;
    // When every child tests '=' on one feature: the first child of each text.
    bool byvalue_ = false;
    int feature_ = 0;
    std::unordered_map<std::string_view, const Tnode*> childofvalue_;
};

}  // namespace varno
