#include "core/tree/childtests.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/tree/treemeasures.h"
#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::addchild;
using testing::instance;

// The child that classification enters: the first that admits.
const Tnode* firstbyadmits(const Tnode& node, const Telement& e) {
    for (const Pnode& child : node.children)
        if (admits(*child, e, false, 2)) return child.get();
    return nullptr;
}

// Children of every univariate kind, a few or many, with repeated values,
// texts alike but for letter case, thresholds that are no number, ranges,
// and instances that lack the feature or hold a text where a number is
// tested: the child found is the one admits() finds first, or none.
TEST(Childtests, FindTheFirstChildThatAdmits) {
    std::mt19937 random(97);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const colours[] = {"red", "Red", "blue", "green", "?", "teal", "RED", "navy", "ochre", "plum"};
    static const char* const numbers[] = {"2.5", "1", "-3", "1e1", "x", "2.50", "0"};
    static const char ops[] = {'=', '<', '>', '!', ' '};
    for (int round = 0; round < 400; ++round) {
        Tnode node;
        const int children = 1 + pick(14);
        const bool discrete = pick(2) == 0;
        for (int c = 0; c < children; ++c) {
            if (discrete) {
                addchild(node, "c", '=', colours[pick(10)], pick(8) == 0 ? 2 : 1, 1);
            } else {
                const char op = ops[pick(5)];
                Tnode& child = addchild(node, "c", op, numbers[pick(7)], pick(8) == 0 ? 1 : 2, 1);
                child.value2 = numbers[pick(7)];
            }
        }
        const Tchildtests tests(node, false, 2);
        for (int i = 0; i < 30; ++i) {
            Telement e = instance(colours[pick(10)], pick(13) * 0.5 - 3.0, "a");
            if (pick(10) == 0) e.features.resize(2);
            if (pick(10) == 0) e.features[1].kind = Real;
            EXPECT_EQ(tests.firstadmitting(e), firstbyadmits(node, e)) << round << " " << i;
        }
    }
}

}  // namespace
}  // namespace varno
