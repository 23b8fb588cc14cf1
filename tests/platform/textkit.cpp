/*
 * Checks the text helpers against tables of inputs and expected results: cutting at a separator,
 * taking paths apart, splitting fields, showing control bytes and ignoring letter case. Related
 * helpers are run on the same input, so a row shows how their results differ. Many rows fix the
 * edge cases, such as a separator that is absent, repeated or at an end.
 */
#include "platform/textkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varno {
namespace {

TEST(TextKit, PartsAroundASeparator) {
    struct Case {
        const char* text;
        char separator;
        const char* before;
        const char* afterlast;
        const char* beforelast;
    };
    // With several separators textbefore cuts at the first and the other two at the last: key=a=b
    // gives key, b and key=a. Without one, all three return the whole text, so a single number
    // such as 3 serves as both ends of a range.
    const Case cases[] = {
        {"Feature3=Real", '=', "Feature3", "Real", "Feature3"},
        {"key=a=b", '=', "key", "b", "key=a"},
        {"1-5", '-', "1", "5", "1"},
        {"3", '-', "3", "3", "3"},
        {"C:\\data\\iris.v2\\RUN1.tra", '\\', "C:", "RUN1.tra", "C:\\data\\iris.v2"},
        {"C:\\data\\iris.v2\\RUN1.tra", '.', "C:\\data\\iris", "tra", "C:\\data\\iris.v2\\RUN1"},
        {"archive.tar.gz", '.', "archive", "gz", "archive.tar"},
        {"=value", '=', "", "value", ""},
        {"key=", '=', "key", "", "key"},
        {"", '=', "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textbefore(c.text, c.separator), c.before) << c.text;
        EXPECT_EQ(textafterlast(c.text, c.separator), c.afterlast) << c.text;
        EXPECT_EQ(textbeforelast(c.text, c.separator), c.beforelast) << c.text;
    }
}

TEST(TextKit, FileNamesAndExtensions) {
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
    };
    // Both kinds of slash separate folders, even mixed in one path. A dot in a folder name gives
    // no extension.
    const Case cases[] = {
        {"/home/u/data.v1/iris/iris.data", "iris.data", "data"},
        {"D:\\data\\wine\\wine.tra", "wine.tra", "tra"},
        {"data\\mixed/sep\\file.txt", "file.txt", "txt"},
        {"a.b/noextension", "noextension", ""},
        {"plain", "plain", ""},
        {"folder/", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filenameof(c.path), c.name) << c.path;
        EXPECT_EQ(extensionof(c.path), c.extension) << c.path;
    }
}

TEST(TextKit, CompanionFileExchangesTrainingAndTest) {
    struct Case {
        const char* path;
        const char* companion;
    };
    // The case is kept letter by letter, so TeS becomes TrA. A path whose file name has no
    // extension tra or tes comes back unchanged.
    const Case cases[] = {
        {"/d/iris/RUN1.tra", "/d/iris/RUN1.tes"},
        {"/d/iris/RUN1.tes", "/d/iris/RUN1.tra"},
        {"RUN12.TRA", "RUN12.TES"},
        {"a.TeS", "a.TrA"},
        {"a.txt", "a.txt"},
        {"tra", "tra"},
        {"x.tra/y", "x.tra/y"},
        {"a.tras", "a.tras"},
    };
    for (const auto& c : cases) EXPECT_EQ(companionfile(c.path), c.companion) << c.path;
}

TEST(TextKit, SplitFields) {
    using Fields = std::vector<std::string>;
    struct Case {
        const char* text;
        Fields fields;
    };
    // A separator ends a field instead of standing between two, so a;b;c; and a;b;c both give
    // three fields. Spaces are kept.
    const Case cases[] = {
        {"a;b;c;", {"a", "b", "c"}},
        {"a;b;c", {"a", "b", "c"}},
        {"", {}},
        {";", {""}},
        {";;", {"", ""}},
        {"a;;b", {"a", "", "b"}},
        {" a ; b", {" a ", " b"}},
        {"I;2;250;1;T;T;0;R;10;", {"I", "2", "250", "1", "T", "T", "0", "R", "10"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitfields(c.text), c.fields) << '"' << c.text << '"';
}

TEST(TextKit, BatchLineOfNineFieldsWithARange) {
    const auto fields = splitfields("I;3;250;1;T;F;2;S;1-5;");
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(textbefore(fields[8], '-'), "1");
    EXPECT_EQ(textafterlast(fields[8], '-'), "5");
}

TEST(TextKit, ControlBytesShowVisibly) {
    using namespace std::string_literals;
    // The literal is split because a hex escape would take the 5 as a further digit. The s suffix
    // keeps the zero byte, at which a plain C string would end.
    EXPECT_EQ(visibletext("1\x00" "5"s), "1\\x005");
    EXPECT_EQ(visibletext("a\tb\r\n\x1b\x7f"), "a\\x09b\\x0D\\x0A\\x1B\\x7F");
    // Bytes from 0x80 up pass unchanged, and so does a backslash, so the result cannot always be
    // turned back.
    EXPECT_EQ(visibletext("caf\xc3\xa9 ~ \\x"), "caf\xc3\xa9 ~ \\x");
    EXPECT_EQ(visibletext(""), "");
}

TEST(TextKit, LetterCaseIgnoredOnAToZOnly) {
    EXPECT_TRUE(sametext("YES", "yes"));
    EXPECT_TRUE(sametext("Iris-Setosa", "iris-setosa"));
    EXPECT_FALSE(sametext("yes", "yes "));
    // In Latin-1 these bytes are the two cases of one letter, yet they count as different.
    EXPECT_FALSE(sametext("\xC9t\xE9", "\xE9t\xE9"));
    EXPECT_EQ(lowercase("OPTIONS\\TREE \xC9"), "options\\tree \xC9");
    EXPECT_EQ(uppercase("run1.tra \xE9"), "RUN1.TRA \xE9");
}

}  // namespace
}  // namespace varno
