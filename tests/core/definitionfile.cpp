/*
 * Checks the bytes writedefinition puts into a data.def and what readdefinition stores, accepts or
 * refuses. Rows go into a node set, the writer combines that set with a catalogued TData, and the
 * reader fills a TData from the file. The layout is positional: the instance count, one size per
 * class, then one line per feature, so the TData must already know its classes and kinds. The
 * decimal separator is state outside the fixture, which is why it is reset around each test.
 */
#include "core/data/definitionfile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "platform/numbertext.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

using testing::readbytes;
using testing::TempFolder;
using testing::writebytes;

// A definition as the catalogue gives it: classes and kinds, nothing from data.def.
TData catalogued(std::vector<std::string> classes, std::vector<Tfeaturekind> kinds) {
    TData d;
    d.name = "weather";
    d.classes = std::move(classes);
    d.classcount = static_cast<std::int32_t>(d.classes.size());
    // Classes are numbered from 1, so three classes need four slots and slot 0 belongs to none of
    // them.
    d.classsizes.assign(d.classes.size() + 1, 0);
    // Features are numbered from 1 as well; this placeholder keeps index and number equal.
    d.featuredefs.resize(1);
    for (Tfeaturekind k : kinds) d.featuredefs.push_back({k, 0.0, 0.0, {}});
    d.featurecount = static_cast<std::int32_t>(kinds.size());
    for (int k = 1; k <= d.featurecount; ++k)
        if (d.featuredefs[static_cast<std::size_t>(k)].kind == ClassDef) d.classfeature = k;
    d.catalogued = true;
    return d;
}

// Features 1 to 4 follow the kinds of the fixture's data, after an empty slot 0. The texts "t" and
// "h" never show up in the expected files, because ranges come from the numeric fields.
Telement row(const std::string& outlook, double temperature, int humidity, const std::string& play) {
    Telement e;
    e.features = {{}, {String, outlook, 0.0, 0}, {Real, "t", temperature, 0}, {Integer, "h", 0.0, humidity},
                  {ClassDef, play, 0.0, 0}};
    return e;
}

class Definitionfile : public ::testing::Test {
protected:
    void SetUp() override {
        setdecimalseparator('.');
        // writebytes is used on this path before any writer has run, so the folder has to exist
        // first.
        std::filesystem::create_directories(file.parent_path());
    }
    // A test that switches to a comma would otherwise change how later tests write numbers.
    void TearDown() override { setdecimalseparator('.'); }
    TempFolder temp;
    // Built from temp, so it must stay declared after it: members are initialised in declaration
    // order.
    const std::filesystem::path file = temp / "weather" / "data.def";
    TData data = catalogued({"yes", "no", "maybe"}, {String, Real, Integer, ClassDef});
};

// Class counting ignores case while value lists do not: "no" and "No" make 2 for the class no, yet
// both are listed. The class "unknown" is in the total of 5 but in no class size, so the sizes 2,
// 2 and 0 add up to 4. Values stand in the order first seen.
TEST_F(Definitionfile, WritesCountsRangesAndValueLists) {
    Pnode set = newset();
    addinstance(*set, row("sunny", 85.5, 85, "no"));
    addinstance(*set, row("Sunny", 80.0, 90, "No"));
    addinstance(*set, row("overcast", 83.0, 78, "yes"));
    addinstance(*set, row("sunny", 0.1, 96, "yes"));
    addinstance(*set, row("rain", 1e-5, -3, "unknown"));
    writebytes(file, "old");
    ASSERT_TRUE(writedefinition(file, *set, data));
    EXPECT_EQ(readbytes(file),
              "5\r\n2\r\n2\r\n0\r\nsunny;Sunny;overcast;rain;\r\n1E-5;85.5\r\n-3;96\r\nno;No;yes;unknown;\r\n");
}

// All reals here are negative, so a maximum begun at 0 would come out as 0 instead of -5000000000.
// The integers are the two ends of the 32-bit range; the lower is written as a subtraction because
// 2147483648 does not fit an int.
TEST_F(Definitionfile, RangesStartFromTheFirstValue) {
    Pnode set = newset();
    addinstance(*set, row("a", -5.0e9, -2147483647 - 1, "yes"));
    addinstance(*set, row("a", -7.25e9, 2147483647, "yes"));
    ASSERT_TRUE(writedefinition(file, *set, data));
    EXPECT_EQ(readbytes(file), "2\r\n2\r\n0\r\n0\r\na;\r\n-7250000000;-5000000000\r\n-2147483648;2147483647\r\nyes;\r\n");
}

// 123456.7890123456789 keeps six digits before the separator and nine after it, the last rounded
// up to 6. The semicolon between low and high keeps a decimal comma unambiguous.
TEST_F(Definitionfile, RealsCarryFifteenDigitsAndTheDecimalSeparator) {
    setdecimalseparator(',');
    Pnode set = newset();
    addinstance(*set, row("a", 2.0 / 3.0, 1, "yes"));
    addinstance(*set, row("a", 123456.7890123456789, 1, "yes"));
    ASSERT_TRUE(writedefinition(file, *set, data));
    EXPECT_EQ(readbytes(file), "2\r\n2\r\n0\r\n0\r\na;\r\n0,666666666666667;123456,789012346\r\n1;1\r\nyes;\r\n");
}

// With no values a range stays inverted, low 2147483647 above high -2147483647, and the reader
// must take it back as it is. Empty value lists still occupy a line, since lines are matched to
// features by position.
TEST_F(Definitionfile, FileWithoutInstancesHasTheStartRanges) {
    ASSERT_TRUE(writedefinition(file, *newset(), data));
    EXPECT_EQ(readbytes(file), "0\r\n0\r\n0\r\n0\r\n\r\n2147483647;-2147483647\r\n2147483647;-2147483647\r\n\r\n");
    ASSERT_TRUE(readdefinition(file, data));
    EXPECT_EQ(data.featuredefs[2].low, 2147483647.0);
    EXPECT_EQ(data.featuredefs[2].high, -2147483647.0);
    EXPECT_TRUE(data.featuredefs[1].values.empty());
}

// A semicolon or line break inside a value would split it on reading, infinity is no usable range
// end, and the short row lacks features 2 to 4.
TEST_F(Definitionfile, RefusesWhatTheFileCannotHoldAndKeepsTheOldFile) {
    writebytes(file, "old");
    Telement shortrow;
    shortrow.features = {{}, {String, "a", 0.0, 0}};
    const Telement cases[] = {
        row("a;b", 1.0, 1, "yes"),
        row("a", 1.0, 1, "ye;s"),
        row("a\r\nb", 1.0, 1, "yes"),
        row("a", std::numeric_limits<double>::infinity(), 1, "yes"),
        shortrow,
    };
    for (const Telement& bad : cases) {
        Pnode set = newset();
        // A good row comes first, so the refusal happens with valid content already in the set and
        // must still leave "old" in place.
        addinstance(*set, row("fine", 1.0, 1, "yes"));
        addinstance(*set, bad);
        const Status result = writedefinition(file, *set, data);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message().empty());
        EXPECT_EQ(readbytes(file), "old");
    }
}

TEST_F(Definitionfile, ReadsWhatTheWriterWrote) {
    Pnode set = newset();
    addinstance(*set, row("sunny", 85.5, 85, "no"));
    addinstance(*set, row("rain", 64.25, 70, "yes"));
    ASSERT_TRUE(writedefinition(file, *set, data));
    ASSERT_TRUE(readdefinition(file, data));
    EXPECT_TRUE(data.defined);
    EXPECT_EQ(data.instancecount, 2);
    EXPECT_EQ(data.classsizes, (std::vector<std::int32_t>{0, 1, 1, 0}));
    EXPECT_EQ(data.featuredefs[1].values, (std::vector<std::string>{"sunny", "rain"}));
    EXPECT_EQ(data.featuredefs[2].low, 64.25);
    EXPECT_EQ(data.featuredefs[2].high, 85.5);
    EXPECT_EQ(data.featuredefs[3].low, 70.0);
    EXPECT_EQ(data.featuredefs[3].high, 85.0);
    EXPECT_TRUE(data.featuredefs[4].values.empty());  // the class line is read and not used
    // Two outlook values give two inputs, the Real and the Integer one each, and the class none.
    EXPECT_EQ(data.inputcount, 4);
}

// A String feature has one input per value. A closing semicolon adds no value, but an empty field
// between two semicolons does, so "a;;b;" gives 3. Numbers are read with a point or a comma even
// though the separator is set to a point.
TEST_F(Definitionfile, LineKinds) {
    struct Case {
        Tfeaturekind kind;
        std::string line;
        int inputs;
        double low, high;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {String, "red;green;blue;", 3, 0, 0, {"red", "green", "blue"}},
        {String, "red;green;blue", 3, 0, 0, {"red", "green", "blue"}},
        {String, "a;;b;", 3, 0, 0, {"a", "", "b"}},
        {String, "", 0, 0, 0, {}},
        {Real, "1.5;2.75", 1, 1.5, 2.75, {}},
        {Real, "1,5;2,75", 1, 1.5, 2.75, {}},
        {Real, "-1E-5;3", 1, -1e-5, 3, {}},
        {Integer, "-4;12", 1, -4, 12, {}},
        {ClassDef, "anything;at all", 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        TData d = catalogued({"x"}, {c.kind});
        // One class and one feature make a three-line file, with the line under test last.
        writebytes(file, "7\r\n7\r\n" + c.line + "\r\n");
        ASSERT_TRUE(readdefinition(file, d)) << c.line;
        EXPECT_EQ(d.inputcount, c.inputs) << c.line;
        EXPECT_EQ(d.featuredefs[1].low, c.low) << c.line;
        EXPECT_EQ(d.featuredefs[1].high, c.high) << c.line;
        EXPECT_EQ(d.featuredefs[1].values, c.values) << c.line;
    }
}

// The last line also has no line end at all and still counts as a line.
TEST_F(Definitionfile, LinesEndWithCrLfOrLf) {
    TData d = catalogued({"x", "y"}, {Integer});
    writebytes(file, "3\n1\n2\n1;9");
    ASSERT_TRUE(readdefinition(file, d));
    EXPECT_EQ(d.instancecount, 3);
    EXPECT_EQ(d.classsizes, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(d.featuredefs[1].high, 9.0);
}

TEST_F(Definitionfile, CorruptFilesAreReportedAndChangeNothing) {
    // A valid file for these definitions has 1 + 2 + 3 = 6 lines. A wrong total is reported with
    // the number found, while a bad field is reported by its line, counted from 1: 99999999999
    // exceeds 32 bits, and 1.5 is no Integer bound.
    struct Case {
        std::string text;
        std::string says;
    };
    // Two classes, then a String, a Real and an Integer feature.
    const Case cases[] = {
        {"", "Missing instance number"},
        {"\r\n2\r\n1\r\na;\r\n1;2\r\n1;2\r\n", "Missing instance number"},
        {"3\r\n2\r\n1\r\na;\r\n1;2\r\n", "5 lines"},
        {"3\r\n2\r\n1\r\na;\r\n1;2\r\n1;2\r\nextra\r\n", "7 lines"},
        {"3\r\n2\r\na;\r\n1;2\r\n1;2\r\n", "5 lines"},
        {"three\r\n2\r\n1\r\na;\r\n1;2\r\n1;2\r\n", "Line 1"},
        {"-3\r\n2\r\n1\r\na;\r\n1;2\r\n1;2\r\n", "Line 1"},
        {"3\r\n2\r\nb;\r\na;\r\n1;2\r\n1;2\r\n", "Line 3"},
        {"3\r\n2\r\n1\r\na;\r\n1\r\n1;2\r\n", "Line 5"},
        {"3\r\n2\r\n1\r\na;\r\n1;2;3\r\n1;2\r\n", "Line 5"},
        {"3\r\n2\r\n1\r\na;\r\nx;2\r\n1;2\r\n", "Line 5"},
        {"3\r\n2\r\n1\r\na;\r\n1;2\r\n1.5;2\r\n", "Line 6"},
        {"3\r\n2\r\n1\r\na;\r\n1;2\r\n1;99999999999\r\n", "Line 6"},
    };
    for (const Case& c : cases) {
        TData d = catalogued({"x", "y"}, {String, Real, Integer});
        // A value no case contains, so a reader that stored the count before finding a later error
        // would be caught.
        d.instancecount = 42;
        const TData before = d;
        writebytes(file, c.text);
        const Status result = readdefinition(file, d);
        ASSERT_FALSE(result) << c.text;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(result.message().rfind("Error 1004: Data definition file is corrupt. ", 0), 0u) << result.message();
        EXPECT_NE(result.message().find(c.says), std::string::npos) << result.message();
        EXPECT_FALSE(d.defined);
        EXPECT_EQ(d.instancecount, 42);
        EXPECT_EQ(d.inputcount, before.inputcount);
        EXPECT_EQ(d.classsizes, before.classsizes);
        EXPECT_TRUE(d.featuredefs[1].values.empty());
    }
}

TEST_F(Definitionfile, EmptyFirstLineHasTheExactText) {
    TData d = catalogued({"x"}, {Integer});
    writebytes(file, "\r\n1\r\n1;2\r\n");
    EXPECT_EQ(readdefinition(file, d).message(), "Error 1004: Data definition file is corrupt. Missing instance number");
}

TEST_F(Definitionfile, MissingFileIsError1003) {
    TData d = catalogued({"x"}, {Integer});
    EXPECT_EQ(readdefinition(temp / "nowhere" / "data.def", d).message(),
              "Error 1003: Data definition file can not be found. Press save data button for weather data set.");
    // A path that exists but is a folder is reported like a missing file.
    EXPECT_EQ(readdefinition(temp.path(), d).message().rfind("Error 1003", 0), 0u);
    EXPECT_FALSE(d.defined);
}

}  // namespace
}  // namespace varno
