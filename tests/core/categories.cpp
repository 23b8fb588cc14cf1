/*
 * Checks the codes that sort a dataset by feature kind, by numbers of instances, features and
 * classes, and by dominance of a class. The datasets come from counted(), given the numbers of
 * string, integer and real features and the class sizes, or are a TData with a single count set.
 * The last test goes through incategory(), which compares such codes with the tag of a command on
 * a chosen axis.
 */
#include "core/data/categories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/counteddata.h"

namespace varno {
namespace {

using testing::counted;

TEST(Categories, FeatureKinds) {
    struct Case {
        int strings, integers, reals, code;
    };
    // Strings alone give 10 and strings mixed with numbers 30. Without strings a single real makes
    // it 22; otherwise it is 21, even with no features at all.
    const Case cases[] = {{4, 0, 0, 10}, {2, 0, 3, 30}, {1, 2, 0, 30}, {0, 0, 4, 22},
                          {0, 3, 0, 21}, {0, 2, 1, 22}, {0, 0, 0, 21}};
    for (const Case& c : cases)
        EXPECT_EQ(counted(c.strings, c.integers, c.reals, {1, 1}).featurekind(), c.code)
            << c.strings << " " << c.integers << " " << c.reals;
}

TEST(Categories, SizesByTheirLimits) {
    const auto instances = [](std::int32_t n) {
        TData d;
        d.instancecount = n;
        return d.instancesize(199, 399);
    };
    // Both limits are inclusive: 199 is still size 1 and 399 still size 2.
    EXPECT_EQ(instances(0), 1);
    EXPECT_EQ(instances(199), 1);
    EXPECT_EQ(instances(200), 2);
    EXPECT_EQ(instances(399), 2);
    EXPECT_EQ(instances(400), 3);

    TData d = counted(0, 0, 1, {1, 1});   // two features with the class
    // The class counts as a feature, so one real feature makes two: above the limit 1 but not
    // above 2.
    EXPECT_EQ(d.featuresize(1, 2), 2);
    EXPECT_EQ(d.featuresize(2, 3), 1);
    EXPECT_EQ(counted(0, 0, 4, {1, 1}).featuresize(1, 2), 3);

    struct Classes {
        int count, limit, code;
    };
    // Two classes give 1 under either limit. Other counts give 2 up to the limit and 3 above it,
    // so zero or one class also gives 2.
    for (const Classes& c : std::vector<Classes>{{2, 1, 1}, {2, 9, 1}, {1, 1, 2}, {3, 1, 3}, {3, 5, 2}, {0, 1, 2}}) {
        TData k;
        k.classcount = c.count;
        EXPECT_EQ(k.classsize(c.limit), c.code) << c.count << " classes, limit " << c.limit;
    }
}

TEST(Categories, Dominance) {
    // The code is 2 when the largest class holds more than the limit in percent: 50 of 100 exceeds
    // 1 but not 50, while 51 does.
    EXPECT_EQ(counted(0, 0, 1, {50, 50}).dominance(1), 2);
    EXPECT_EQ(counted(0, 0, 1, {50, 50}).dominance(50), 1);
    EXPECT_EQ(counted(0, 0, 1, {49, 51}).dominance(50), 2);
    EXPECT_EQ(counted(0, 0, 1, {}).dominance(0), 1);
    // A dataset whose definition file was not read has classes but no instances.
    TData unread = counted(0, 0, 1, {0, 0, 0});
    EXPECT_EQ(unread.instancecount, 0);
    EXPECT_EQ(unread.dominance(0), 1);
    // Class sizes shorter than the class count are not read beyond their end.
    TData short_ = counted(0, 0, 1, {10});
    // Only one size is stored for three classes; it holds all ten instances, 100 percent, which
    // exceeds 50.
    short_.classcount = 3;
    EXPECT_EQ(short_.dominance(50), 2);
}

TEST(Categories, CommandsTestTheirTag) {
    const TData iris = counted(0, 0, 4, {50, 50, 50});
    const TData vote = counted(16, 0, 0, {267, 168});
    const TData mixed = counted(3, 2, 0, {10, 10});
    const TData integers = counted(0, 5, 0, {300, 300});
    const Tcategorylimits limits;
    struct Case {
        const TData* dataset;
        Tcategoryaxis axis;
        int tag;
        bool in;
    };
    // Tags are not the codes themselves: featurekind tags 1 and 3 match codes 10 and 30,
    // continuouskind tags 1 and 2 match 21 and 22, and continuousall tag 2 accepts both of these.
    // The size and dominance rows rest on the default limits, under which 150 instances are size 1
    // and 435 are size 3.
    const Case cases[] = {
        {&vote, Tcategoryaxis::featurekind, 1, true},      {&mixed, Tcategoryaxis::featurekind, 3, true},
        {&iris, Tcategoryaxis::featurekind, 1, false},     {&iris, Tcategoryaxis::continuouskind, 2, true},
        {&iris, Tcategoryaxis::continuouskind, 1, false},  {&integers, Tcategoryaxis::continuouskind, 1, true},
        {&vote, Tcategoryaxis::continuouskind, 1, false},  {&iris, Tcategoryaxis::continuousall, 2, true},
        {&integers, Tcategoryaxis::continuousall, 2, true}, {&mixed, Tcategoryaxis::continuousall, 2, false},
        {&iris, Tcategoryaxis::instancesize, 1, true},     {&vote, Tcategoryaxis::instancesize, 3, true},
        {&iris, Tcategoryaxis::featuresize, 3, true},      {&iris, Tcategoryaxis::classsize, 3, true},
        {&vote, Tcategoryaxis::classsize, 1, true},        {&iris, Tcategoryaxis::dominance, 2, true},
        {&integers, Tcategoryaxis::instancesize, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(incategory(*c.dataset, c.axis, c.tag, limits), c.in)
            << static_cast<int>(c.axis) << " tag " << c.tag;
}

}  // namespace
}  // namespace varno
