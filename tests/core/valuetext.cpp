#include "core/data/valuetext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace varno {
namespace {

// Texts about the longest kept in place, and longer ones, read back as
// given, through every copy, move and assignment, and compare as texts.
TEST(Valuetext, EveryLengthReadsBackAsGivenThroughCopiesAndMoves) {
    std::vector<std::string> texts{"", "?", "red", "-0.0123456", "0.00123456", "-0.00123456", "1.23456e-05"};
    texts.push_back(std::string(300, 'x') + "end");
    texts.push_back(std::string("a\0b", 3));
    for (const std::string& want : texts) {
        Tvaluetext t(want);
        EXPECT_EQ(t.size(), want.size()) << want;
        EXPECT_EQ(t.view(), want);
        EXPECT_EQ(t.c_str()[want.size()], '\0') << want;
        const Tvaluetext copied = t;
        Tvaluetext assigned("something else entirely, long");
        assigned = t;
        Tvaluetext moved = std::move(t);
        EXPECT_TRUE(t.empty());
        const Tvaluetext* const made[] = {&copied, &assigned, &moved};
        for (const Tvaluetext* got : made) {
            EXPECT_EQ(*got, want);
            EXPECT_EQ(std::string(*got), want);
        }
        Tvaluetext moveassigned("x");
        moveassigned = std::move(moved);
        EXPECT_EQ(moveassigned, want);
        EXPECT_TRUE(moved.empty());
    }
}

// An assignment from a part of the text itself, in place or in a block.
TEST(Valuetext, AssigningAPartOfItselfKeepsThatPart) {
    for (const std::string whole : {"0123456789", "0123456789abcdefghij"}) {
        Tvaluetext t(whole);
        t = t.view().substr(3);
        EXPECT_EQ(t, whole.substr(3));
        const Tvaluetext& same = t;
        t = same;
        EXPECT_EQ(t, whole.substr(3));
        t.assign(t.view().substr(0, 2));
        EXPECT_EQ(t, whole.substr(3, 2));
    }
}

// Written into in place, joined, compared and printed as a std::string is.
TEST(Valuetext, ReadsAndWritesAsAString) {
    Tvaluetext t("Hello, World");
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    EXPECT_EQ(t, "hello, world");
    t = std::string("Sunny");
    EXPECT_EQ("<" + t + ">", "<Sunny>");
    EXPECT_EQ(t + t, "SunnySunny");
    EXPECT_EQ(t + '!', "Sunny!");
    EXPECT_TRUE(t < Tvaluetext("sunny"));
    EXPECT_TRUE(t != "sunny");
    EXPECT_EQ(t.find("nn"), 2u);
    EXPECT_EQ(t.substr(1, 3), "unn");
    std::ostringstream out;
    out << t;
    EXPECT_EQ(out.str(), "Sunny");
    t.clear();
    EXPECT_EQ(t, "");
}

}  // namespace
}  // namespace varno
