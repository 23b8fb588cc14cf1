/*
 * Turns a batch file's bytes into its lines. readbatchfile loads the whole file and hands it to
 * batchtextlines, which looks at the first bytes: rich text first goes through richtextplain,
 * which strips the markup and leaves line feeds, while other content is used as it is. Both ways
 * end in plainlines, so line splitting follows one set of rules.
 */
#include "workbench/batchtext.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/numbertext.h"

namespace varno {
namespace {

// The loop stops once start reaches the end, so a closing line feed adds no empty line, while an
// empty line in the middle is kept: "a\r\n\nb" gives "a", "" and "b". Only one carriage return
// before the line feed is removed.
std::vector<std::string> plainlines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// Groups whose text is no part of the document's text.
const std::set<std::string, std::less<>> kHiddengroups = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl", "headerr",
    "footerl", "footerr", "listtable", "listoverridetable", "generator", "object", "themedata"};

// Code 0xE9 takes the two-byte branch: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits, 0x29,
// give 0xA9.
void appendutf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The -1 for any other character lets the caller tell a broken escape from the digit 0.
int hexdigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string richtextplain(std::string_view rtf) {
    std::string out;
    std::vector<bool> hidden{false};   // one entry per open group
    int skipafterunicode = 0;          // fallback characters after a \u still to pass over
    std::size_t i = 0;
    auto emit = [&](char c) {
        if (skipafterunicode > 0) {
            --skipafterunicode;
            return;
        }
        if (!hidden.back()) out += c;
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            // A nested group inherits its parent's hidden state, so everything inside a font table
            // stays out of the text. Closing the group restores the parent's state.
            hidden.push_back(hidden.back());
            ++i;
        } else if (c == '}') {
            // The bottom entry is never popped, so hidden.back() stays valid even after a surplus
            // closing brace.
            if (hidden.size() > 1) hidden.pop_back();
            ++i;
        } else if (c == '\r' || c == '\n') {
            // Raw line ends only wrap the markup; breaks in the text come from control words or an
            // escaped line end.
            ++i;
        } else if (c != '\\') {
            emit(c);
            ++i;
        } else if (i + 1 >= rtf.size()) {
            ++i;
        } else if (const char next = rtf[i + 1]; next == '\\' || next == '{' || next == '}') {
            emit(next);
            i += 2;
        } else if (next == '\'') {
            // The bounds checks make an escape cut off by the end of the content count as broken.
            // For "\'e9" the digits 14 and 9 give 14 * 16 + 9 = 233, emitted as that single byte.
            const int high = i + 2 < rtf.size() ? hexdigit(rtf[i + 2]) : -1;
            const int low = i + 3 < rtf.size() ? hexdigit(rtf[i + 3]) : -1;
            if (high >= 0 && low >= 0) {
                emit(static_cast<char>(high * 16 + low));
                i += 4;
            } else {
                i += 2;
            }
        } else if (next == '*') {
            hidden.back() = true;
            i += 2;
        } else if (next == '\r' || next == '\n') {
            emit('\n');
            i += 2;
        } else if (std::isalpha(static_cast<unsigned char>(next))) {
            std::size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const std::string word(rtf.substr(i + 1, j - i - 1));
            std::string number;
            if (j < rtf.size() && rtf[j] == '-') number += rtf[j++];
            while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) number += rtf[j++];
            // One space after a control word is its delimiter and no text; a second space would be
            // kept.
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            i = j;
            if (word == "par" || word == "line") {
                emit('\n');
            } else if (word == "tab") {
                emit('\t');
            } else if (const auto code = parseint(number); word == "u" && code) {
                // Negative codes stand for the upper half of the 16-bit range.
                if (!hidden.back()) appendutf8(out, static_cast<unsigned>(*code) & 0xFFFF);
                skipafterunicode = 1;
            } else if (kHiddengroups.count(word) > 0) {
                // Hides the rest of the innermost open group, not just what directly follows the
                // word.
                hidden.back() = true;
            }
        } else {
            i += 2;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> batchtextlines(std::string_view content) {
    constexpr std::string_view richtextmark = "{\\rtf";
    if (content.substr(0, richtextmark.size()) == richtextmark) {
        std::string text = richtextplain(content);
        // The document's closing paragraph mark ends its last line.
        return plainlines(text);
    }
    return plainlines(content);
}

Status readbatchfile(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Status::failure("Cannot open file \"" + file.string() + "\". No such file or directory");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::failure("Cannot open file \"" + file.string() + "\". Access denied");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Status::failure("Cannot read file \"" + file.string() + "\"");
    // Assigned only after the file was opened and read, so the early returns leave the caller's
    // lines alone.
    lines = batchtextlines(content.str());
    return Status::success();
}

}  // namespace varno
