/*
 * Checks the one-line text that reports a failed run: a 0, the run number, the split number and a
 * reason, joined by semicolons. failuremessage builds it, isfailuremessage recognises it and
 * parsefailuremessage reads it back into a Tfailure. The tests go through a round trip, the
 * cutting of long reasons and the refusal of malformed texts.
 */
#include "workbench/engine/failuremessage.h"

#include <gtest/gtest.h>

#include <string>

namespace varno {
namespace {

using namespace std::string_literals;

TEST(Failuremessage, ReadsBackWhatItWrites) {
    struct Case {
        std::string reason;
        std::string written;   // the reason as the message carries it
    };
    // The reason runs from the third semicolon to the end, so semicolons inside it survive.
    // Control bytes become \x and two hex digits, and an empty reason is replaced by a fixed text.
    const Case cases[] = {
        {"The file /data/iris/RUN3.tra could not be read, so no run was started.",
         "The file /data/iris/RUN3.tra could not be read, so no run was started."},
        {"a; b;", "a; b;"},
        {"line 2, column 3 holds \"1\x00" "5\""s, "line 2, column 3 holds \"1\\x005\""},
        {"two\nlines\r", "two\\x0Alines\\x0D"},
        {"", "no reason was given"},
    };
    for (const Case& c : cases) {
        const std::string message = failuremessage(7, 4, c.reason);
        EXPECT_EQ(message, std::string("0;7;4;") + c.written);
        EXPECT_TRUE(isfailuremessage(message));
        Tfailure failure;
        ASSERT_TRUE(parsefailuremessage(message, failure)) << message;
        // Reading does not undo the escapes: the reason comes back as written.
        EXPECT_EQ(failure, (Tfailure{7, 4, c.written}));
    }
}

TEST(Failuremessage, LongReasonsAreCutWholeCharactersKept) {
    // The reason is two bytes over the limit. Three dots leave room for the limit less 3, which is
    // the run of a and half of the first two-byte character; that half is dropped too.
    const std::string reason = std::string(kFailurereasonmost - 4, 'a') + "\xc3\xa9\xc3\xa9" "ab";
    const std::string message = failuremessage(1, 1, reason);
    Tfailure failure;
    ASSERT_TRUE(parsefailuremessage(message, failure));
    EXPECT_EQ(failure.reason, std::string(kFailurereasonmost - 4, 'a') + "...");
}

TEST(Failuremessage, RefusesWhatIsNoFailure) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The number 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {"0;5;3", "has a run number, a split number and a reason"},
        {"1;5;3;x", "field 0 is \"1\", not \"0\""},
        {"0;0;3;x", "field 1 (run number) is \"0\""},
        {"0;5;-3;x", "field 2 (split number) is \"-3\""},
        {"0;5;3x;x", "field 2 (split number) is \"3x\""},
        {"0;2147483648;3;x", "field 1 (run number)"},
        {"0;5;3;", "the reason (field 3 on) is empty"},
        {"0;5;3;a\tb", "holds a control byte"},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a refused text leaves the caller's value untouched.
        Tfailure failure{9, 9, "kept"};
        const Status s = parsefailuremessage(c.text, failure);
        ASSERT_FALSE(s) << c.text;
        EXPECT_NE(s.message().find(c.why), std::string::npos) << c.text << ": " << s.message();
        EXPECT_EQ(failure, (Tfailure{9, 9, "kept"}));
    }
    Tfailure failure;
    // The reader holds to the length limit as well, by refusing and not by cutting.
    EXPECT_FALSE(parsefailuremessage("0;1;1;" + std::string(kFailurereasonmost + 1, 'a'), failure));
    EXPECT_FALSE(isfailuremessage("1;2;3;2;45/50;0.27;7/4"));
    EXPECT_FALSE(isfailuremessage("@;0;1;x"));
}

}  // namespace
}  // namespace varno
