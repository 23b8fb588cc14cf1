/*
 * Checks number formatting and parsing against three references: tables of literal expectations,
 * the C library's %g, and std::from_chars. Tables pin the rounding, the exponent spelling and the
 * refused texts, while two long loops build random texts from fixed seeds and compare the results
 * bit by bit. Formatting depends on a decimal separator that stays set between calls, so the tests
 * share a fixture that puts it back to a point. Parsing is expected to take either separator,
 * whichever is set.
 */
#include "platform/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "platform/random.h"

namespace varno {
namespace {

// The separator outlives the test that sets it. Resetting it on both sides keeps a test that
// writes commas from changing the expected texts of the next one, even when it stops at a failed
// assertion.
class NumberText : public ::testing::Test {
protected:
    void SetUp() override { setdecimalseparator('.'); }
    void TearDown() override { setdecimalseparator('.'); }
};

TEST_F(NumberText, GeneralFormatExamples) {
    struct Case {
        double value;
        int significant;
        const char* expected;
    };
    // The exponent form starts below 1E-4 and where the exponent reaches the digit count, judged
    // after rounding: 99999.5 at 5 digits becomes 100000, whose exponent 5 is no longer below 5,
    // so "1E5". 1234.5 is an exact tie and goes to the even 1234. Negative zero loses its sign,
    // and 0 digits count as 1.
    const Case cases[] = {
        {0.0001, 15, "0.0001"},
        {1e-5, 15, "1E-5"},
        {1.5e20, 15, "1.5E20"},
        {123456789012345678.0, 15, "1.23456789012346E17"},
        {-0.0, 15, "0"},
        {0.0, 5, "0"},
        {2.5, 5, "2.5"},
        {100.0, 15, "100"},
        {1e15, 15, "1E15"},
        {999999999999999.0, 15, "999999999999999"},
        {123456.0, 5, "1.2346E5"},
        {99999.5, 5, "1E5"},
        {1234.5, 4, "1234"},
        {0.1 + 0.2, 15, "0.3"},
        {-1.25, 5, "-1.25"},
        {1e100, 5, "1E100"},
        {-2.5e-300, 3, "-2.5E-300"},
        {0.000123456, 3, "0.000123"},
        {7.0, 0, "7"},
        {std::numeric_limits<double>::infinity(), 15, "INF"},
        {-std::numeric_limits<double>::infinity(), 15, "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), 15, "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatgeneral(c.value, c.significant), c.expected) << c.value << " at " << c.significant;
}

// The C library's %g, with the exponent spelled "E", without "+" and leading zeros.
std::string cgeneral(double value, int significant) {
    // With at most 17 digits asked for, sign, point and exponent included, the text stays far
    // below 64 characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", significant, value);
    std::string text(buffer);
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    // %g puts a sign before every exponent, so the first character can go unseen. For "1e-05" this
    // leaves "05", and the next step drops one zero to give "5". The bound of size minus one keeps
    // a last digit even if all were zeros.
    exponent.erase(0, 1);
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

TEST_F(NumberText, GeneralFormatRoundsAsTheCLibrary) {
    // snprintf takes its decimal point from the locale; in one with a comma the reference texts
    // would differ from the point the fixture sets.
    std::setlocale(LC_NUMERIC, "C");
    // Several values sit where rounding changes the form: 9.99995e-5 at 3 digits carries to
    // 1.00e-4, so it must come out as 0.0001 and not as 1E-4. Zero is left to the table above,
    // because %g would keep the sign of a negative one.
    const double values[] = {1.0,        0.5,         2.675,        1.005,        0.15,     0.25,
                             1e-4,       9.99995e-5,  0.000099999,  123.456,      654321.0, 1e21,
                             3.14159265358979, 2.0 / 3.0, 1e16 + 2, 5e-324,       DBL_MAX,  -7.77777e7,
                             0.1,        299792.458,  1.0 / 7.0,    12345678.5};
    for (double value : values)
        for (int significant : {1, 2, 3, 5, 10, 15, 17})
            EXPECT_EQ(formatgeneral(value, significant), cgeneral(value, significant)) << value << " at " << significant;
}

TEST_F(NumberText, TextsRoundTrip) {
    const double values[] = {0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-7, 123456.789, -98.76e100, 5e-324, 1.5e308};
    for (double value : values) {
        // Fifteen digits do not always identify a double, so the text is compared and not the
        // value: 1/3 gives 0.333333333333333, which reads as a neighbouring double but must format
        // to the same text again. Seventeen digits do identify it, hence the comparison with the
        // value itself below.
        const std::string text15 = formatgeneral(value, 15);
        const auto reread = parsereal(text15);
        ASSERT_TRUE(reread) << text15;
        EXPECT_EQ(formatgeneral(*reread, 15), text15);
        EXPECT_EQ(parsereal(formatgeneral(value, 17)), value) << value;
    }
    EXPECT_EQ(parsereal(formatgeneral(0.1, 15)), 0.1);
    EXPECT_EQ(parsereal(formatgeneral(299792.458, 15)), 299792.458);
    // The largest double rounded to 15 digits lies beyond the largest double.
    EXPECT_FALSE(parsereal(formatgeneral(DBL_MAX, 15)));
    EXPECT_EQ(parsereal(formatgeneral(DBL_MAX, 17)), DBL_MAX);
}

TEST_F(NumberText, ConfiguredSeparatorIsWritten) {
    setdecimalseparator(',');
    EXPECT_EQ(formatgeneral(2.5, 5), "2,5");
    EXPECT_EQ(formatgeneral(1.5e-7, 5), "1,5E-7");
    EXPECT_EQ(formatgeneral(42.0, 15), "42");
    EXPECT_EQ(formatfixed(3.14159, 2), "3,14");
    // Writing and reading must agree while the comma is set: the text here is "0,125".
    EXPECT_EQ(parsereal(formatgeneral(0.125, 15)), 0.125);
}

TEST_F(NumberText, FixedFormat) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Rounding works on the stored binary value. 2.5, 3.5 and 0.125 are exact ties and go to the
    // even digit, giving 2, 4 and 0.12, while 1.005 is stored slightly below its decimal text and
    // so gives 1.00. A negative number that rounds to zero, such as -0.001, loses its sign.
    const Case cases[] = {
        {12.3456, 2, "12.35"},  {0.0, 2, "0.00"},     {-0.001, 2, "0.00"},  {-0.0, 2, "0.00"},
        {-1.5, 1, "-1.5"},      {2.5, 0, "2"},        {3.5, 0, "4"},        {1.005, 2, "1.00"},
        {1234567.891, 2, "1234567.89"}, {0.125, 2, "0.12"}, {7.0, 3, "7.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatfixed(c.value, c.decimals), c.expected) << c.value;
}

TEST_F(NumberText, Integers) {
    EXPECT_EQ(formatint(0), "0");
    EXPECT_EQ(formatint(-42), "-42");
    // The smallest value has no positive counterpart in 64 bits, so a formatter that negates first
    // and then writes digits would overflow here.
    EXPECT_EQ(formatint(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(formatint(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

TEST_F(NumberText, ParseReal) {
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks and tabs may surround the number, and digits may be absent on one side of the
    // separator, but not on both.
    const Case accepted[] = {
        {"1.5", 1.5},     {"1,5", 1.5},     {"-3e2", -300.0}, {"+2", 2.0},       {" 2", 2.0},
        {"2\t ", 2.0},    {".5", 0.5},      {"5.", 5.0},      {"1E-5", 1e-5},    {"1e+5", 1e5},
        {"1,5e3", 1500.0}, {"007", 7.0},    {"1.23456789012346E17", 123456789012346000.0},
        {"5e-324", 5e-324},
    };
    for (const auto& c : accepted) {
        const auto value = parsereal(c.text);
        ASSERT_TRUE(value) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.expected) << '"' << c.text << '"';
    }
    // Negative zero compares equal to zero, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(*parsereal("-0")));

    // A number has one separator, so "1,2.3" fails, and a line break does not count as a blank.
    // "inf" and "nan" need their own refusal in a reader built on from_chars, which accepts both.
    // "1e400" is well formed but too large for a double.
    const char* rejected[] = {"",    " ",   "1.5x", "x",    "1.2.3", "1,2.3", "e5",   "1e",  "1e+",
                              "inf", "nan", "1 2",  "--1",  "+-1",   "1e400", "0x10", ".",   "-",
                              "1,5;", "1.5 x", ",e1", "1e5.0", "\n1"};
    for (const char* text : rejected) EXPECT_FALSE(parsereal(text)) << '"' << text << '"';
}

// Every text reads as from_chars, which is exact, reads it: the texts a
// data file holds (up to 17 significant digits, small exponents), those
// whose digits or power of ten are just past what a double holds exactly,
// long ones, both separators and both signs.
TEST_F(NumberText, ParseRealReadsEveryTextAsTheExactReader) {
    // from_chars knows neither a leading plus nor a comma, so both are translated first. The sign
    // is taken off and applied at the end, which turns "-0" into negative zero. Leftover
    // characters or a result out of range count as no number.
    auto exactly = [](const std::string& text) -> std::optional<double> {
        std::string plain = text;
        std::replace(plain.begin(), plain.end(), ',', '.');
        const bool negative = !plain.empty() && plain[0] == '-';
        if (!plain.empty() && (plain[0] == '-' || plain[0] == '+')) plain.erase(0, 1);
        double value = 0.0;
        const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return std::nullopt;
        return negative ? -value : value;
    };
    auto check = [&](const std::string& text) {
        const auto value = parsereal(text);
        const auto expected = exactly(text);
        ASSERT_EQ(value.has_value(), expected.has_value()) << text;
        if (value) {
            // Comparing bits tells negative zero from zero and lets no difference in the last
            // place pass.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*expected)) << text;
        }
    };
    // 9007199254740992 is 2^53. One more is a tie between two doubles and must go to the even one,
    // back to ...992, while ...995 goes up to ...996. 1e22 is the last power of ten a double holds
    // exactly, so 1e23 and 1e-23 lie just past a shortcut through exact powers.
    for (const char* text : {"9007199254740992", "9007199254740993", "9007199254740995", "900719925474099.3",
                             "1e22", "1e23", "1e-22", "1e-23", "9007199254740993e22", "123456789e-22",
                             "4.9406564584124654e-324", "1.7976931348623157e308", "0.1", "0.3", "-0", "+0.0e5",
                             "2.2250738585072011e-308", "00000000000000000000000000000001", "1.0000000000000000000001"})
        check(text);
    TRandom random(91);
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        if (random.draw(3) == 0) text += random.draw(2) ? '-' : '+';
        const int digits = 1 + random.draw(random.draw(4) == 0 ? 25 : 17);
        // For 3 digits the draw gives 0 to 4, so the point lies at -1 to 3: 0 puts it before the
        // first digit, and 3, which the digit loop never reaches, is added after it.
        const int point = random.draw(digits + 2) - 1;   // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += random.draw(2) ? '.' : ',';
            text += static_cast<char>('0' + random.draw(10));
        }
        if (point == digits) text += '.';
        if (random.draw(2)) {
            text += random.draw(2) ? 'e' : 'E';
            const int sign = random.draw(3);
            if (sign < 2) text += sign ? '-' : '+';
            // A quarter of the exponents may go up to 329, so some texts leave the range of a
            // double at either end; there both readers must refuse alike.
            text += std::to_string(random.draw(random.draw(4) == 0 ? 330 : 30));
        }
        check(text);
    }
}

// A plain number read eight bytes at a time is read as readreal and
// from_chars read its text, and it is taken whenever it is of the plain
// form, up to the stop and no further: numbers of every length the form
// allows, next to texts just outside it (a ninth digit, an eighth before or
// after the point, a second point, another sign, an exponent, a blank, a
// comma), a stop of each kind right after or missing, and bytes after the
// stop that would read as more number.
TEST_F(NumberText, APlainNumberReadsAsReadrealAndFromChars) {
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    // The point, the minus and the 5 can also occur inside a number, so the stop may be met
    // earlier than the end of the text built below.
    const char stops[] = {',', ';', ' ', '\t', '.', '-', '5'};
    TRandom random(17);
    for (int n = 0; n < 200000; ++n) {
        const char stop = stops[random.draw(static_cast<int>(sizeof stops))];
        std::string number;
        if (random.draw(3) == 0) number += random.draw(4) == 0 ? '+' : '-';
        // Up to nine digits on each side go past the seven allowed there and the eight allowed in
        // total.
        const int before = random.draw(10);
        const int after = random.draw(3) == 0 ? -1 : random.draw(10);   // -1: no point
        for (int d = 0; d < before; ++d) number += static_cast<char>('0' + random.draw(10));
        if (after >= 0) number += '.';
        for (int d = 0; d < after; ++d) number += static_cast<char>('0' + random.draw(10));
        if (random.draw(8) == 0) {
            const char odd[] = {'.', 'e', 'E', ' ', ',', 'x', '-'};
            number.insert(number.begin() + random.draw(static_cast<int>(number.size()) + 1),
                          odd[random.draw(static_cast<int>(sizeof odd))]);
        }
        std::string text = number;
        if (random.draw(16) != 0) text += stop;
        // Filling to at least 17 bytes leaves enough to read eight at a time. The filler may
        // happen to start with the stop where none was added, which is why the check below looks
        // at the text and not at the draw.
        while (text.size() < 17 + static_cast<std::size_t>(random.draw(3)))
            text += "0123456789.-,e"[random.draw(14)];
        const char* const end = text.data() + text.size() - random.draw(2);   // one byte short, at times

        // What the form allows, by the pieces the text was made of.
        const std::string_view plain(number);
        const bool signless = plain.empty() || plain[0] != '+';
        // When the stop is itself a minus, a leading one ends the number before it begins, so it
        // is not taken off as a sign.
        const std::string_view magnitude = !plain.empty() && plain[0] == '-' && stop != '-' ? plain.substr(1) : plain;
        const std::size_t point = magnitude.find('.');
        const std::string_view whole = magnitude.substr(0, point);
        const std::string_view fraction = point == std::string_view::npos ? "" : magnitude.substr(point + 1);
        const auto digitsonly = [](std::string_view t) {
            return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        // A stop inside the digits rules the text out: "125" with stop 5 would end after "12".
        const bool plainform = signless && digitsonly(whole) && digitsonly(fraction) && whole.size() <= 7 &&
                               fraction.size() <= 7 && whole.size() + fraction.size() >= 1 &&
                               whole.size() + fraction.size() <= 8 && magnitude.find(stop) == std::string_view::npos;
        const bool stopped = text.size() > number.size() && text[number.size()] == stop;
        // Sixteen bytes must lie between the first character after the sign and the end. A 17-byte
        // text starting with a minus and cut one byte short leaves only 15, so the reader may
        // decline it.
        const bool readable = end - (text.data() + (plain.size() - magnitude.size())) >= 16;

        // A value set beforehand shows whether a refusal, reported as length 0, leaves the output
        // untouched.
        double value = -1.5;
        const std::size_t length = readplainreal(text.data(), end, stop, value);
        // Acceptance is demanded only here. Outside these conditions the reader may decline, but
        // whatever it does accept must still pass the checks that follow.
        if (plainform && stopped && readable) {
            ASSERT_EQ(length, number.size()) << text;
        }
        if (length == 0) {
            EXPECT_EQ(bits(value), bits(-1.5)) << text;
            continue;
        }
        ASSERT_LE(length, kLongestplainreal) << text;
        ASSERT_EQ(text[length], stop) << text;
        const auto expected = parsereal(text.substr(0, length));
        ASSERT_TRUE(expected) << text;
        EXPECT_EQ(bits(value), bits(*expected)) << text;
        std::string dotted = text.substr(0, length);
        const bool negative = dotted[0] == '-';
        if (negative) dotted.erase(0, 1);
        double exact = 0.0;
        std::from_chars(dotted.data(), dotted.data() + dotted.size(), exact);
        EXPECT_EQ(bits(value), bits(negative ? -exact : exact)) << text;
    }
}

TEST_F(NumberText, ParseInt) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case accepted[] = {{"42", 42},       {"-7", -7},
                             {"+3", 3},        {" 12 ", 12},
                             {"0010", 10},     {"2147483647", 2147483647},
                             {"-2147483648", std::numeric_limits<std::int32_t>::min()}};
    for (const auto& c : accepted) EXPECT_EQ(parseint(c.text), c.expected) << '"' << c.text << '"';

    // The first two lie one past either end of 32 bits; the last exceeds 64 bits too, so a wider
    // intermediate type alone would not catch it. "1.0" and "1e3" are whole in value but not in
    // form.
    const char* rejected[] = {"2147483648", "-2147483649", "", "1.0", "12a", "+-1", "-",
                              "+",          "0x1",         "1 2", "1e3", " ", "--2", "99999999999999999999"};
    for (const char* text : rejected) EXPECT_FALSE(parseint(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace varno
