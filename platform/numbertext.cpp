#include "platform/numbertext.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace varno {
namespace {

std::atomic<char> gSeparator{'.'};

bool isblank(char c) { return c == ' ' || c == '\t'; }
bool isdigit(char c) { return c >= '0' && c <= '9'; }

// Every integer up to this one is an exact double.
constexpr std::uint64_t kMostexact = std::uint64_t{1} << 53;
// Digits that always fit the 64-bit integer they are gathered in.
constexpr int kMostdigits = 19;
// The powers of ten that are exact doubles.
constexpr int kExactpowers = 22;
constexpr std::array<double, kExactpowers + 1> kPowersoften = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// An exponent read that far is beyond every double either way.
constexpr int kExponentcap = 100000;

// The value of a number text without its sign that has passed parsereal's
// checks, by from_chars. from_chars reads the text itself unless it holds a
// ",", which it reads as "." from a copy (on the stack when it fits).
[[gnu::noinline]] bool exactreading(std::string_view plain, bool comma, bool negative, double& number) {
    std::array<char, 64> small;
    std::string large;
    if (comma) {
        char* copy = small.data();
        if (plain.size() > small.size()) {
            large.resize(plain.size());
            copy = large.data();
        }
        std::copy(plain.begin(), plain.end(), copy);
        std::replace(copy, copy + plain.size(), ',', '.');
        plain = std::string_view(copy, plain.size());
    }
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return false;
    number = negative ? -value : value;
    return true;
}

constexpr std::uint64_t kEachbyte = 0x0101010101010101;
constexpr std::uint64_t kLowbits = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kZerodigits = 0x3030303030303030;

// The high bit of every byte of word that is zero, and no other bit: no
// carry crosses a byte, so a byte's result depends on that byte alone.
std::uint64_t zerobytes(std::uint64_t word) { return ~(((word & kLowbits) + kLowbits) | word | kLowbits); }

// The place of the first byte whose high bit is set, for a word of
// zerobytes with a bit set. Bit 63 is the last byte's own flag, so setting
// it changes no place found below it, and lets the count go unguarded.
int firstflagged(std::uint64_t flags) { return std::countr_zero(flags | std::uint64_t{1} << 63) / 8; }

// The first count bytes of word (1 to 8 of them) as the last of eight
// bytes, led by zero digits.
std::uint64_t withleadingzeros(std::uint64_t word, int count) {
    // Two shifts for the zeros, as one by 64 bits would be undefined.
    return (word << (8 * (8 - count))) | ((kZerodigits >> (8 * (count - 1))) >> 8);
}

// The first count bytes of word (0 to 7 of them), the others zero.
std::uint64_t firstbytes(std::uint64_t word, int count) { return word & ((std::uint64_t{1} << (8 * count)) - 1); }

// Whether the eight bytes are all digits. A byte of 0xFA or more carries into
// the next when 6 is added, but its own high half already fails the test.
bool alldigits(std::uint64_t word) {
    return ((word & 0xF0F0F0F0F0F0F0F0) | (((word + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ==
           0x3333333333333333;
}

// The value of eight digit bytes, the first the most significant: pairs,
// then fours, then the eight, each step by one multiplication.
std::uint64_t eightdigits(std::uint64_t word) {
    word -= kZerodigits;
    word = word * 10 + (word >> 8);
    constexpr std::uint64_t kPairs = 0x000000FF000000FF;
    constexpr std::uint64_t kHighpairs = 100 + (std::uint64_t{1000000} << 32);
    constexpr std::uint64_t kLowpairs = 1 + (std::uint64_t{10000} << 32);
    return (((word & kPairs) * kHighpairs) + (((word >> 16) & kPairs) * kLowpairs)) >> 32;
}

std::string_view trimblanks(std::string_view text) {
    while (!text.empty() && isblank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isblank(text.back())) text.remove_suffix(1);
    return text;
}

// Respells the exponent "e+05" / "e-05" of a C-style text as "E5" / "E-5".
std::string respellexponent(std::string_view text) {
    const auto e = text.find('e');
    if (e == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, e));
    out += 'E';
    std::size_t i = e + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    while (i + 1 < text.size() && text[i] == '0') ++i;
    out.append(text.substr(i));
    return out;
}

std::string withseparator(std::string text) {
    const char separator = decimalseparator();
    if (separator != '.') std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::optional<std::string> nonfinitetext(double value) {
    if (std::isnan(value)) return std::string("NAN");
    if (std::isinf(value)) return std::string(value < 0 ? "-INF" : "INF");
    return std::nullopt;
}

}  // namespace

char decimalseparator() { return gSeparator.load(); }
void setdecimalseparator(char separator) { gSeparator.store(separator); }

std::string formatgeneral(double value, int significant) {
    if (auto text = nonfinitetext(value)) return *text;
    if (value == 0.0) value = 0.0;  // drops the sign of negative zero
    const int precision = std::clamp(significant, 1, 17);
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, precision);
    return withseparator(respellexponent(std::string_view(buffer.data(), result.ptr - buffer.data())));
}

std::string formatfixed(double value, int decimals) {
    if (auto text = nonfinitetext(value)) return *text;
    const int precision = std::clamp(decimals, 0, 30);
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    std::string text(buffer.data(), result.ptr - buffer.data());
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return withseparator(std::move(text));
}

std::string formatint(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr - buffer.data());
}

bool readreal(std::string_view text, double& number) {
    text = trimblanks(text);
    // Checked here rather than left to from_chars, which would also take
    // "inf", "nan" and a leading separator's neighbours we do not allow.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t magnitude = i;
    // The digits as one integer, and how many of them follow the separator.
    std::uint64_t digits = 0;
    const std::size_t integerpart = i;
    for (; i < text.size() && isdigit(text[i]); ++i) digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    int mantissadigits = static_cast<int>(i - integerpart);
    int fractiondigits = 0;
    bool comma = false;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        comma = text[i++] == ',';
        const std::size_t fraction = i;
        for (; i < text.size() && isdigit(text[i]); ++i)
            digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        fractiondigits = static_cast<int>(i - fraction);
        mantissadigits += fractiondigits;
    }
    if (mantissadigits == 0) return false;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeexponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeexponent = text[i++] == '-';
        int exponentdigits = 0;
        for (; i < text.size() && isdigit(text[i]); ++i, ++exponentdigits)
            if (exponent < kExponentcap) exponent = exponent * 10 + (text[i] - '0');
        if (exponentdigits == 0) return false;
        if (negativeexponent) exponent = -exponent;
    }
    if (i != text.size()) return false;
    // An integer of at most 53 bits and a power of ten of at most 22 are both
    // exact doubles, so their one product or quotient is the decimal value
    // correctly rounded: what from_chars, which is exact, gives as well.
    const int scale = exponent - fractiondigits;
    if (mantissadigits <= kMostdigits && digits <= kMostexact && scale >= -kExactpowers && scale <= kExactpowers) {
        double value = static_cast<double>(digits);
        if (scale < 0)
            value /= kPowersoften[static_cast<std::size_t>(-scale)];
        else
            value *= kPowersoften[static_cast<std::size_t>(scale)];
        number = negative ? -value : value;
        return true;
    }
    return exactreading(text.substr(magnitude), comma, negative, number);
}

std::size_t readplainreal(const char* text, const char* end, char stop, double& number) {
    if constexpr (std::endian::native != std::endian::little) return 0;
    const bool negative = text < end && *text == '-' && stop != '-';
    const char* const magnitude = text + negative;
    if (end - magnitude < 16) return 0;
    const std::uint64_t stops = kEachbyte * static_cast<unsigned char>(stop);
    const std::uint64_t points = kEachbyte * '.';
    // The integer part: up to the first "." or stop among the first eight.
    std::uint64_t integerpart = 0;
    std::memcpy(&integerpart, magnitude, sizeof integerpart);
    const std::uint64_t integerstops = zerobytes(integerpart ^ stops);
    const std::uint64_t integerpoints = zerobytes(integerpart ^ points) & ~integerstops;
    const std::uint64_t ends = integerpoints | integerstops;
    if (ends == 0) return 0;
    const int integerdigits = firstflagged(ends);
    const bool point = ((integerpoints >> (8 * integerdigits + 7)) & 1) != 0;
    // The fraction: from after the "." up to the stop, within eight.
    std::uint64_t fraction = 0;
    int fractiondigits = 0;
    if (point) {
        std::memcpy(&fraction, magnitude + integerdigits + 1, sizeof fraction);
        const std::uint64_t fractionends = zerobytes(fraction ^ stops);
        if (fractionends == 0) return 0;
        fractiondigits = firstflagged(fractionends);
    }
    // The digits of both parts side by side, as one integer of eight digits.
    const int digitcount = integerdigits + fractiondigits;
    if (digitcount == 0 || digitcount > 8) return 0;
    const std::uint64_t digits =
        withleadingzeros(firstbytes(integerpart, integerdigits) | fraction << (8 * integerdigits), digitcount);
    if (!alldigits(digits)) return 0;
    // At most 8 digits and 7 places after the point: an integer below 2^53
    // and an exact power of ten, so their one quotient (by 1 when there is
    // no fraction, which changes nothing) is rounded correctly, as readreal
    // reads the same text.
    const double value =
        static_cast<double>(eightdigits(digits)) / kPowersoften[static_cast<std::size_t>(fractiondigits)];
    // The sign is set as a bit, without a branch: signs come mixed.
    number = std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) | std::uint64_t{negative} << 63);
    return static_cast<std::size_t>(integerdigits + (point ? fractiondigits + 1 : 0)) + negative;
}

std::optional<double> parsereal(std::string_view text) {
    double value = 0.0;
    if (!readreal(text, value)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseint(std::string_view text) {
    text = trimblanks(text);
    std::size_t firstdigit = 0;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    else if (!text.empty() && text.front() == '-')
        firstdigit = 1;
    if (firstdigit >= text.size() || !isdigit(text[firstdigit])) return std::nullopt;
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace varno
