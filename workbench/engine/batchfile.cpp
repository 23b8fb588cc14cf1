/*
 * Saves batch lines as a rich-text document and loads them back from rich text or plain text.
 * Writing escapes each line through appendline and replaces the file in one step. Loading looks at
 * the first bytes: rich text goes through Richtextreader, which yields text with "\n" between
 * paragraphs, and textlines then cuts either kind into lines. The reader keeps a stack of open
 * groups whose settings are inherited on opening and dropped on closing, and it refuses documents
 * that end before their outer group closes.
 */
#include "workbench/engine/batchfile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/atomicfile.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

constexpr std::string_view kRichtextmark = "{\\rtf";
constexpr std::string_view kUtf8mark = "\xEF\xBB\xBF";

// ---- Writing ----

constexpr std::string_view kDocumenthead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n\\pard\\f0\\fs20 ";

// The code point of the UTF-8 sequence at `at`, advancing it; none when the
// bytes there are no valid sequence (overlong forms and surrogates included).
std::optional<char32_t> utf8codepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    // The smallest code that needs this sequence length. The bytes C0 80 decode to 0, below 0x80,
    // so the overlong form is refused.
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    // The position moves only on success; after a failure it still points at the lead byte.
    at += length;
    return code;
}

// Each successful call moves at forward by at least one byte, so the loop ends without a step of
// its own. Empty text counts as valid.
bool validutf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();)
        if (!utf8codepoint(text, at)) return false;
    return true;
}

// Byte 0xE9 becomes "\'e9", always two digits, because the reader takes exactly two.
void appendhexbyte(std::string& out, unsigned char byte) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

// A 16-bit unit as the signed number "\u" takes, with "?" for readers that
// know no Unicode.
void appendunit(std::string& out, char32_t unit) {
    // The number is a signed 16-bit value, so units from 0x8000 up wrap to negatives: 0xD83D is
    // 55357 and is written as 55357 - 65536 = -10179.
    const auto value = static_cast<std::int64_t>(unit);
    out += "\\u" + formatint(value < 0x8000 ? value : value - 0x10000) + "?";
}

void appendcharacter(std::string& out, char32_t code) {
    if (code < 0x10000) {
        appendunit(out, code);
        return;
    }
    // Codes above 0xFFFF are split into a surrogate pair. For 0x1F600 the offset is 0xF600; its
    // upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
    const char32_t offset = code - 0x10000;
    appendunit(out, 0xD800 + (offset >> 10));
    appendunit(out, 0xDC00 + (offset & 0x3FF));
}

void appendline(std::string& out, std::string_view line) {
    // Decided once for the whole line: a single invalid sequence makes all its bytes above 127 go
    // out as hex escapes. Mixing both forms in one line would make the original bytes impossible
    // to tell apart on loading.
    const bool unicode = validutf8(line);
    for (std::size_t at = 0; at < line.size();) {
        const char c = line[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            // The space ends the control word and is swallowed on reading; without it a following
            // letter would become part of the word.
            out += "\\tab ";
        } else if (c == '\n' || c == '\r') {
            // CR LF inside a line counts as one break, so it makes one new paragraph instead of
            // two.
            if (c == '\r' && at + 1 < line.size() && line[at + 1] == '\n') ++at;
            out += "\\par\r\n";
        } else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !unicode)) {
            appendhexbyte(out, byte);
        } else if (byte >= 0x80) {
            // The dereference relies on the validity check above. utf8codepoint has already moved
            // at past the sequence, so the increment at the end of the loop must be skipped.
            appendcharacter(out, *utf8codepoint(line, at));
            continue;
        } else {
            out += c;
        }
        ++at;
    }
}

// ---- Reading ----

void appendutf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Four bytes carry 3 + 6 + 6 + 6 bits, enough for the codes that joined surrogate pairs
        // produce.
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Groups that hold no text of the document.
constexpr std::string_view kHiddengroups[] = {
    "fonttbl",   "colortbl", "stylesheet", "info",      "pict",        "header",
    "headerl",   "headerr",  "headerf",    "footer",    "footerl",     "footerr",
    "footerf",   "listtable", "listoverridetable", "rsidtbl", "generator", "themedata",
    "datastore", "latentstyles", "object", "xmlnstbl"};

bool hiddengroup(std::string_view word) {
    for (std::string_view name : kHiddengroups)
        if (name == word) return true;
    return false;
}

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

int hexvalue(char c) {
    if (digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of a rich-text document, paragraphs ended by "\n".
class Richtextreader {
public:
    explicit Richtextreader(std::string_view rtf) : rtf_(rtf) {}

    // Meant for one call on a fresh reader, since the position, group stack and output are not
    // reset. The output is moved into text only on success, so a failure leaves text untouched.
    Status read(std::string& text) {
        while (at_ < rtf_.size() && !ended_) {
            const char c = rtf_[at_++];
            if (c == '{') {
                groups_.push_back(groups_.back());
                skip_ = 0;
            } else if (c == '}') {
                // The document opens with "{", so its own group is the last to close.
                groups_.pop_back();
                skip_ = 0;
                // Size 1 means only the entry outside the document remains. Stopping here also
                // keeps later closing braces from emptying the stack.
                ended_ = groups_.size() == 1;
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n') {
                character(c);
            }
        }
        if (!ended_) return unbalanced();
        // A high surrogate may still be waiting when the text ends.
        flushsurrogate();
        text = std::move(out_);
        return Status::success();
    }

private:
    struct Group {
        bool hidden = false;
        std::int32_t fallback = 1;   // characters that stand in for each "\u"
    };

    static Status unbalanced() {
        return Status::failure("The batch file is no well-formed rich-text document: its groups do not balance");
    }

    bool skipping() {
        if (skip_ == 0) return false;
        --skip_;
        return true;
    }

    void character(char c) {
        if (skipping()) return;
        // Ordinary text after a high surrogate proves that its partner is not coming, so the
        // replacement character must go out before this one.
        flushsurrogate();
        if (!groups_.back().hidden) out_ += c;
    }

    void unicode(std::int32_t value) {
        skip_ = groups_.back().fallback;
        if (groups_.back().hidden) return;
        // Undoes the signed form: -10179 + 65536 is 0xD83D again.
        const auto unit = static_cast<char32_t>(value < 0 ? value + 0x10000 : value);
        if (unit >= 0xDC00 && unit <= 0xDFFF && highsurrogate_ != 0) {
            // Joins the waiting high half with this low half: 0xD83D and 0xDE00 give 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            appendutf8(out_, 0x10000 + ((highsurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
            highsurrogate_ = 0;
            return;
        }
        flushsurrogate();
        // A high half is held back until the next unit shows whether it is paired; a low half
        // without a partner becomes U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF)
            highsurrogate_ = unit;
        else
            appendutf8(out_, unit >= 0xDC00 && unit <= 0xDFFF ? 0xFFFD : unit);
    }

    // A high surrogate that no low one followed.
    void flushsurrogate() {
        if (highsurrogate_ == 0) return;
        appendutf8(out_, 0xFFFD);
        highsurrogate_ = 0;
    }

    // Entered with the backslash consumed and at_ on the character after it. A backslash that ends
    // the content is dropped.
    void control() {
        if (at_ >= rtf_.size()) return;
        const char c = rtf_[at_];
        if (letter(c)) {
            controlword();
            return;
        }
        ++at_;
        if (c == '\\' || c == '{' || c == '}') {
            character(c);
            return;
        }
        if (c == '\'') {
            const int high = at_ < rtf_.size() ? hexvalue(rtf_[at_]) : -1;
            const int low = at_ + 1 < rtf_.size() ? hexvalue(rtf_[at_ + 1]) : -1;
            // Without two hex digits only the "\'" is dropped; what follows is read as ordinary
            // text.
            if (high < 0 || low < 0) return;
            at_ += 2;
            character(static_cast<char>(high * 16 + low));
            return;
        }
        // Any other control symbol is one stand-in character after a "\u".
        if (skipping()) return;
        switch (c) {
            case '*': groups_.back().hidden = true; break;
            case '\r':
            case '\n': character('\n'); break;
            case '~': character(' '); break;
            case '_': character('-'); break;
            default: break;
        }
    }

    void controlword() {
        const std::size_t start = at_;
        while (at_ < rtf_.size() && letter(rtf_[at_])) ++at_;
        const std::string_view word = rtf_.substr(start, at_ - start);
        const std::size_t numberstart = at_;
        if (at_ < rtf_.size() && rtf_[at_] == '-') ++at_;
        while (at_ < rtf_.size() && digit(rtf_[at_])) ++at_;
        const std::optional<std::int32_t> number = parseint(rtf_.substr(numberstart, at_ - numberstart));
        // A single space delimits the control word and belongs to it; further spaces are text.
        if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_;

        if (word == "bin") {
            // Binary data of the given length follows; it is never text.
            const std::size_t length = number && *number > 0 ? static_cast<std::size_t>(*number) : 0;
            // The length comes from the document, so it is capped at what remains. Jumping over
            // the data keeps braces or backslashes in it from being read as markup.
            at_ += std::min(length, rtf_.size() - at_);
            return;
        }
        if (word == "u" && number) {
            unicode(*number);
            return;
        }
        if (skipping()) return;
        if (word == "uc" && number && *number >= 0) {
            // Applies to this group and to groups opened in it later; closing the group brings the
            // outer count back.
            groups_.back().fallback = *number;
        } else if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
            character('\n');
        } else if (word == "tab" || word == "cell") {
            character('\t');
        } else if (hiddengroup(word)) {
            groups_.back().hidden = true;
        }
    }

    std::string_view rtf_;
    std::size_t at_ = 0;
    std::vector<Group> groups_{Group{}};   // the one outside the document, then one per open group
    bool ended_ = false;                   // the document's own group is closed; what follows is no part of it
    std::int32_t skip_ = 0;                // stand-in characters after a "\u" still to pass over
    char32_t highsurrogate_ = 0;
    std::string out_;
};

// Accepts LF, CR and CR LF, even mixed. "a\r\n\nb" gives "a", "" and "b", and a line end that
// closes the text adds nothing.
std::vector<std::string> textlines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string batchdocument(const std::vector<std::string>& lines) {
    std::string out(kDocumenthead);
    for (const std::string& line : lines) {
        appendline(out, line);
        // Every line gets its own paragraph end, the last one too. Since textlines ignores a
        // closing line end, empty lines survive saving and loading, including one at the end.
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

Status batchfilelines(std::string_view content, std::vector<std::string>& lines) {
    // The byte order mark goes first; otherwise it would hide the rich-text mark and end up in the
    // first line.
    if (content.substr(0, kUtf8mark.size()) == kUtf8mark) content.remove_prefix(kUtf8mark.size());
    if (content.substr(0, kRichtextmark.size()) != kRichtextmark) {
        lines = textlines(content);
        return Status::success();
    }
    std::string text;
    // Read into a local text first, so a refused document leaves the caller's lines as they were.
    if (Status s = Richtextreader(content).read(text); !s) return s;
    lines = textlines(text);
    return Status::success();
}

Status savebatchfile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    return writefileatomic(file, batchdocument(lines));
}

Status loadbatchfile(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Status::failure("Cannot open file \"" + file.string() + "\": no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::failure("Cannot open file \"" + file.string() + "\": access denied");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Status::failure("Cannot read file \"" + file.string() + "\"");
    // The status is passed on, so a readable file can still fail here when its groups do not
    // balance.
    return batchfilelines(content.str(), lines);
}

}  // namespace varno
