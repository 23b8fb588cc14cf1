#include "platform/numbertext.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <system_error>

namespace varno {
namespace {

std::atomic<char> gSeparator{'.'};

bool isblank(char c) { return c == ' ' || c == '\t'; }
bool isdigit(char c) { return c >= '0' && c <= '9'; }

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

std::optional<double> parsereal(std::string_view text) {
    text = trimblanks(text);
    // Checked here rather than left to from_chars, which would also take
    // "inf", "nan" and a leading separator's neighbours we do not allow. The
    // text goes to from_chars with "." as its separator, from a buffer on the
    // stack when it fits (data files hold millions of such texts).
    std::array<char, 64> small;
    std::string large;
    char* plain = small.data();
    if (text.size() > small.size()) {
        large.resize(text.size());
        plain = large.data();
    }
    std::size_t length = 0;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int mantissadigits = 0;
    bool seenseparator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isdigit(c)) {
            plain[length++] = c;
            ++mantissadigits;
        } else if ((c == '.' || c == ',') && !seenseparator) {
            plain[length++] = '.';
            seenseparator = true;
        } else {
            break;
        }
    }
    if (mantissadigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain[length++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain[length++] = text[i++];
        int exponentdigits = 0;
        for (; i < text.size() && isdigit(text[i]); ++i, ++exponentdigits) plain[length++] = text[i];
        if (exponentdigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double value = 0.0;
    const auto result = std::from_chars(plain, plain + length, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != plain + length) return std::nullopt;
    return negative ? -value : value;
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
