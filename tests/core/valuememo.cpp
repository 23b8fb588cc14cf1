#include "core/tree/valuememo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/tree/featurekeys.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

// Feature 1 Real, feature 2 Integer, feature 3 String, feature 4 the class.
TData definition() {
    TData data;
    data.classes = {"a", "b"};
    data.featurecount = 4;
    data.classfeature = 4;
    data.featuredefs.assign(5, {});
    data.featuredefs[1].kind = Real;
    data.featuredefs[2].kind = Integer;
    data.featuredefs[3].kind = String;
    data.featuredefs[4].kind = ClassDef;
    return data;
}

Telement instance(double real, int integer) {
    Telement e;
    e.features.resize(5);
    e.features[1].kind = Real;
    e.features[1].realvalue = real;
    e.features[2].kind = Integer;
    e.features[2].intvalue = integer;
    e.features[3].text = "x";
    e.features[4].kind = ClassDef;
    e.features[4].text = "a";
    return e;
}

// The value list as the texts give it: each value's text (15 significant
// digits, or the integer), once, in first-seen order, read back.
std::vector<double> fromtexts(const Tnode& set, int k) {
    std::vector<double> numbers;
    std::unordered_set<std::string> seen;
    for (const Telement& e : set.instances) {
        const Tfeature& f = e.features[static_cast<std::size_t>(k)];
        const std::string text = f.kind == Real ? formatgeneral(f.realvalue, 15) : formatint(f.intvalue);
        if (seen.insert(text).second) numbers.push_back(*parsereal(text));
    }
    return numbers;
}

void expectsame(std::optional<std::span<const double>> numbers, const std::vector<double>& expected) {
    ASSERT_TRUE(numbers.has_value());
    ASSERT_EQ(numbers->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::signbit((*numbers)[i]), std::signbit(expected[i])) << i;
        EXPECT_EQ((*numbers)[i], expected[i]) << i;
    }
}

// Values whose texts round them (0.1 + 0.2 and 0.3 share the text "0.3"),
// both zeros (one text "0"), tiny, huge and repeated values: the memo's
// lists are the texts' lists, and its keys the instances' values, for the
// whole set and for part of it after instances have moved into another set.
TEST(Valuememo, ListsTheNumbersOfTheTextsInFirstSeenOrder) {
    setdecimalseparator('.');
    const TData data = definition();
    const std::vector<double> reals = {0.1 + 0.2, 2.5,   -0.0,  1.0 / 3.0, 0.3, 0.0, 1e-20, 123456789012345678.0,
                                       2.5,       -7.25, 1e300, 0.1 + 0.2, 4.0, 123456789012345677.0, 1e-20};
    Pnode set = newset();
    for (std::size_t i = 0; i < reals.size(); ++i)
        addinstance(*set, instance(reals[i], static_cast<int>(i % 4) * 3 - 4));
    Tvaluememo memo;
    memo.build(*set, data);
    ASSERT_TRUE(memo.look(*set));
    expectsame(memo.numbers(1), fromtexts(*set, 1));
    expectsame(memo.numbers(2), fromtexts(*set, 2));
    EXPECT_FALSE(memo.numbers(3).has_value());
    EXPECT_FALSE(memo.numbers(4).has_value());

    Pnode part = newset();
    for (std::size_t i = reals.size(); i-- > 0;)
        if (i % 3 != 1) {
            addinstance(*part, std::move(set->instances[i]));
            set->instances.erase(set->instances.begin() + static_cast<std::ptrdiff_t>(i));
        }
    ASSERT_TRUE(memo.look(*part));
    expectsame(memo.numbers(1), fromtexts(*part, 1));
    expectsame(memo.numbers(2), fromtexts(*part, 2));
    for (const int k : {1, 2}) {
        std::vector<double> values;
        for (const Telement& e : part->instances) values.push_back(featurevalue(e, k));
        expectsame(memo.keys(k), values);
    }
    ASSERT_TRUE(memo.look(*set));
    expectsame(memo.numbers(1), fromtexts(*set, 1));
}

// A copy of a learned instance, or a set the memo never learned, is left to
// the texts; so is a feature with a value that is not finite.
TEST(Valuememo, LeavesWhatItDoesNotKnowToTheTexts) {
    const TData data = definition();
    Pnode set = newset();
    addinstance(*set, instance(1.5, 1));
    addinstance(*set, instance(std::numeric_limits<double>::infinity(), 2));
    Tvaluememo memo;
    EXPECT_FALSE(memo.look(*set));
    memo.build(*set, data);
    ASSERT_TRUE(memo.look(*set));
    EXPECT_FALSE(memo.numbers(1).has_value());
    expectsame(memo.numbers(2), {1.0, 2.0});

    Pnode copy;
    copyset(*set, copy, true);
    EXPECT_FALSE(memo.look(*copy));
    memo.clear();
    EXPECT_FALSE(memo.look(*set));
}

}  // namespace
}  // namespace varno
