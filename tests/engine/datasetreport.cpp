// The dataset report's lines, from a definition alone.
#include "workbench/engine/datasetreport.h"

#include <gtest/gtest.h>

#include "core/data/dataset.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

// The decimal separator is shared by the whole process. It is set before each test so the expected
// texts hold, and restored afterwards because one test switches it to a comma.
class Report : public ::testing::Test {
protected:
    void SetUp() override { setdecimalseparator('.'); }
    void TearDown() override { setdecimalseparator('.'); }
};

// The defaults let a class feature be given by its kind alone; numeric kinds add a range and
// String kinds a value list.
Tfeaturedef feature(Tfeaturekind kind, double low = 0, double high = 0, std::vector<std::string> values = {}) {
    Tfeaturedef f;
    f.kind = kind;
    f.low = low;
    f.high = high;
    f.values = std::move(values);
    return f;
}

// Five features, the class feature last: the numbering keeps the positions.
TData fivefeatures() {
    // The counts are set by hand and have to agree with featuredefs: 1 class, 1 String and 3
    // numeric features (1 Integer, 2 Real) make 5.
    TData d;
    d.name = "weather";
    d.featurecount = 5;
    d.instancecount = 150;
    d.classdefcount = 1;
    d.stringcount = 1;
    d.numericcount = 3;
    d.integercount = 1;
    d.realcount = 2;
    d.classcount = 3;
    d.classes = {"a", "b", "c"};
    // Features and classes are numbered from 1, so entry 0 here and in featuredefs only fills the
    // place.
    d.classsizes = {0, 50, 50, 50};
    d.featuredefs = {feature(ClassDef),       feature(Integer, 1, 10), feature(Real, 0.5, 7),
                     feature(String, 0, 0, {"a", "b", "c"}), feature(Real, -2147483647.0, 123456.7),
                     feature(ClassDef)};
    return d;
}

TEST_F(Report, LinesInOrderWithSharesRangesAndValues) {
    // Nine count lines, one share per class, then two lines per numeric feature and one per String
    // feature: 9 + 3 + 6 + 1 = 19. The class feature gets none. Each share is 50 of 150. Integer
    // bounds are written without decimals, Real ones with two.
    const std::vector<Treportline> expected = {
        {"Name of the dataset:  ", "weather"},
        {"Number of attributes: ", "5"},
        {"Number of instances: ", "150"},
        {"Number of class attributes: ", "1"},
        {"Number of discrete attributes: ", "1"},
        {"Number of continuous attributes: ", "3"},
        {"Number of integer attributes: ", "1"},
        {"Number of real attributes: ", "2"},
        {"Number of classes: ", "3"},
        {"Ratio of class #1: ", "33.33"},
        {"Ratio of class #2: ", "33.33"},
        {"Ratio of class #3: ", "33.33"},
        {"Min value of attribute #1: ", "1"},
        {"Max value of attribute #1: ", "10"},
        {"Min value of attribute #2: ", "0.50"},
        {"Max value of attribute #2: ", "7.00"},
        {"Values of attribute #3: ", "a,b,c"},
        {"Min value of attribute #4: ", "-2.1475E9"},
        {"Max value of attribute #4: ", "1.2346E5"},
    };
    EXPECT_EQ(datasetreport(fivefeatures()), expected);
}

TEST_F(Report, ADatasetWithoutInstancesHasEmptySharesAndValueLists) {
    TData d = fivefeatures();
    // With no instances there is nothing to divide by, so the shares stay empty but their lines
    // remain.
    d.instancecount = 0;
    d.classsizes = {0, 0, 0, 0};
    d.featuredefs[3].values.clear();
    const std::vector<Treportline> lines = datasetreport(d);
    EXPECT_EQ(lines[9], (Treportline{"Ratio of class #1: ", ""}));
    EXPECT_EQ(lines[11], (Treportline{"Ratio of class #3: ", ""}));
    EXPECT_EQ(lines[16], (Treportline{"Values of attribute #3: ", ""}));
}

TEST_F(Report, AnUndefinedDatasetReportsItsCountsOnly) {
    TData d;
    d.name = "new";
    const std::vector<Treportline> lines = datasetreport(d);
    // Without classes or features only the nine counts are left. The assertion stops the test
    // before back() could read an empty vector.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.back(), (Treportline{"Number of classes: ", "0"}));
}

TEST_F(Report, NumbersHaveTwoDecimalsAndFiveSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounding to five significant digits comes first, then two decimals are written: 1234.567
    // becomes 1234.6 and then "1234.60". A number with six digits before the point, such as
    // 123456.7, turns to the exponent form.
    const Case cases[] = {{100.0 / 3.0, "33.33"}, {0.5, "0.50"},      {7, "7.00"},         {1234.567, "1234.60"},
                          {12345.678, "12346.00"}, {99999.4, "99999.00"}, {123456.7, "1.2346E5"}, {0.00001, "0.00"},
                          {-3.14159, "-3.14"},    {100, "100.00"},     {0, "0.00"}};
    for (const Case& c : cases) EXPECT_EQ(reportnumber(c.value), c.text) << c.value;
    // The separator is read at each call and applies to the plain and the exponent form alike.
    setdecimalseparator(',');
    EXPECT_EQ(reportnumber(100.0 / 3.0), "33,33");
    EXPECT_EQ(reportnumber(123456.7), "1,2346E5");
}

}  // namespace
}  // namespace varno
