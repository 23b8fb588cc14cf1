#include "platform/textkit.h"

namespace varno {
namespace {

char lowerletter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperletter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string visibletext(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string textbefore(std::string_view text, char separator) {
    return std::string(text.substr(0, text.find(separator)));
}

std::string textafterlast(std::string_view text, char separator) {
    const auto at = text.rfind(separator);
    return std::string(at == std::string_view::npos ? text : text.substr(at + 1));
}

std::string textbeforelast(std::string_view text, char separator) {
    return std::string(text.substr(0, text.rfind(separator)));
}

std::string filenameof(std::string_view path) {
    const auto at = path.find_last_of("/\\");
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string extensionof(std::string_view path) {
    const std::string name = filenameof(path);
    const auto at = name.rfind('.');
    return at == std::string::npos ? std::string() : name.substr(at + 1);
}

std::string companionfile(std::string_view path) {
    std::string result(path);
    const std::string extension = extensionof(path);
    const bool training = sametext(extension, "tra");
    if (!training && !sametext(extension, "tes")) return result;
    // The letters after "t" are exchanged one by one, so each keeps its case.
    const auto swapletter = [](char c, char from, char to) {
        return c == from ? to : static_cast<char>(to - 'a' + 'A');
    };
    const std::size_t at = result.size() - 2;
    result[at] = training ? swapletter(result[at], 'r', 'e') : swapletter(result[at], 'e', 'r');
    result[at + 1] = training ? swapletter(result[at + 1], 'a', 's') : swapletter(result[at + 1], 's', 'a');
    return result;
}

std::vector<std::string> splitfields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find(';', start);
        if (end == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            break;
        }
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool sametext(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerletter(a[i]) != lowerletter(b[i])) return false;
    return true;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerletter(c);
    return out;
}

std::string uppercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperletter(c);
    return out;
}

}  // namespace varno
