/*
 * Turns profile text into an ordered list of sections and their lines, answers lookups from it,
 * and turns it back into text. parse() splits the text; the readers then go through findsection()
 * and findkey(), which scan in file order and take the first match. Writes end in writestring(),
 * which checks the names and the value before it touches the lines in memory. text() gives a line
 * back from its raw copy unless writestring() set it, so lines that no one rewrote keep their
 * spacing. save() needs a path, which comes from load() or the constructor.
 */
#include "platform/inifile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/atomicfile.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

bool isblank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text and must not outlive it. A text of blanks alone
// gives an empty view.
std::string_view trimblanks(std::string_view text) {
    while (!text.empty() && isblank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isblank(text.back())) text.remove_suffix(1);
    return text;
}

bool holdslinebreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

Status checksection(std::string_view section) {
    if (section.empty()) return Status::failure("A section needs a name");
    // A "]" inside the name would cut it short on the next read: "[a]b]" parses as section "a".
    // The test for an empty name comes first because front() needs a character.
    if (section.front() == ';' || section.find_first_of("]=") != std::string_view::npos || holdslinebreak(section))
        return Status::failure("The section name \"" + std::string(section) +
                               "\" can not be stored: it starts with \";\" or holds \"]\", \"=\" or a line break");
    return Status::success();
}

Status checkkey(std::string_view key) {
    if (key.empty()) return Status::failure("A key needs a name");
    // Such keys would not read back as written. parse() takes ";x=1" for a comment and "[x=1]" for
    // a section header, trims blanks around a key, and splits "a=b=1" into key "a" and value
    // "b=1".
    if (key.front() == ';' || key.front() == '[' || isblank(key.front()) || isblank(key.back()) ||
        key.find('=') != std::string_view::npos || holdslinebreak(key))
        return Status::failure("The key \"" + std::string(key) +
                               "\" can not be stored: it starts with \";\" or \"[\", has blanks at its ends "
                               "or holds \"=\" or a line break");
    return Status::success();
}

Status checkvalue(std::string_view key, std::string_view value) {
    // A line feed would end the value on the next read and make the rest a line of its own,
    // perhaps a key or a section header.
    if (holdslinebreak(value))
        return Status::failure("The value of \"" + std::string(key) + "\" can not be stored: it holds a line break");
    return Status::success();
}

bool isblankline(std::string_view line) { return trimblanks(line).empty(); }

}  // namespace

Status storablesection(std::string_view section) { return checksection(section); }

Status TIniFile::load(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, because the library may set ec for a missing file too, and here that case
    // is a success.
    if (status.type() == std::filesystem::file_type::not_found) {
        path_ = path;
        preamble_.clear();
        sections_.clear();
        return Status::success();
    }
    if (ec) return Status::failure("Can not read " + path.string() + ": " + ec.message());
    // Opening a directory as a stream can succeed and fail only on reading, so it is refused by
    // its type beforehand.
    if (std::filesystem::is_directory(status))
        return Status::failure("Can not read " + path.string() + ": " + std::generic_category().message(EISDIR));
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::failure("Can not read " + path.string() + ": " + std::generic_category().message(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Status::failure("Can not read " + path.string());
    // The object changes only from here on, after the last check; moving this up would let a
    // failed load lose the earlier profile.
    path_ = path;
    parse(text);
    return Status::success();
}

void TIniFile::parse(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    // Byte-order marks left by editors, which may add one to a file that has
    // one already; text() writes none.
    while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Section* current = nullptr;
    while (!text.empty()) {
        // A last line without a line feed is still read, as npos takes the rest of the text; a
        // line feed at the very end adds no empty line.
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        const std::string_view trimmed = trimblanks(line);
        // The first "]" ends the name and the rest of the line is dropped: "[a] x" is section "a".
        // A line with "[" but no "]" goes on below and can still be a key line.
        const auto close = trimmed.find(']');
        if (trimmed.starts_with('[') && close != std::string_view::npos) {
            const std::string_view name = trimmed.substr(1, close - 1);
            current = findsection(name);
            if (!current) {
                sections_.push_back(Section{std::string(name), {}});
                // push_back may move the sections, so the pointer is taken afresh after it.
                current = &sections_.back();
            }
            continue;
        }
        Line entry;
        entry.raw = std::string(line);
        // Searched in the untrimmed line so that the value keeps its blanks: " a = b " gives key
        // "a" and value " b ".
        const auto equals = line.find('=');
        if (!trimmed.starts_with(';') && equals != std::string_view::npos) {
            entry.key = std::string(trimblanks(line.substr(0, equals)));
            entry.value = std::string(line.substr(equals + 1));
            // A line such as "=5" has no key name, so it stays an ordinary line and is written
            // back from raw.
            entry.iskey = !entry.key.empty();
        }
        if (current)
            current->lines.push_back(std::move(entry));
        else
            preamble_.push_back(entry.raw);
    }
}

// iskey has to be tested too: a key line set by writestring() has an empty raw but is not blank.
bool TIniFile::isblankentry(const Line& line) { return !line.iskey && isblankline(line.raw); }

// The pointer holds only until sections_ grows or loses an element.
TIniFile::Section* TIniFile::findsection(std::string_view name) {
    for (auto& section : sections_)
        if (sametext(section.name, name)) return &section;
    return nullptr;
}

const TIniFile::Section* TIniFile::findsection(std::string_view name) const {
    for (const auto& section : sections_)
        if (sametext(section.name, name)) return &section;
    return nullptr;
}

// When a key stands twice in a section, the first line is the one read; later ones are kept but
// not seen here.
const TIniFile::Line* TIniFile::findkey(std::string_view section, std::string_view key) const {
    const Section* found = findsection(section);
    if (!found) return nullptr;
    for (const auto& line : found->lines)
        if (line.iskey && sametext(line.key, key)) return &line;
    return nullptr;
}

std::vector<std::string> TIniFile::sections() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const auto& section : sections_) names.push_back(section.name);
    return names;
}

bool TIniFile::hassection(std::string_view section) const { return findsection(section) != nullptr; }

std::vector<std::string> TIniFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    for (auto& [key, value] : entries(section)) names.push_back(key);
    return names;
}

// A key that stands twice is listed twice, unlike in findkey().
std::vector<std::pair<std::string, std::string>> TIniFile::entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> result;
    if (const Section* found = findsection(section))
        for (const auto& line : found->lines)
            if (line.iskey) result.emplace_back(line.key, line.value);
    return result;
}

bool TIniFile::haskey(std::string_view section, std::string_view key) const {
    return findkey(section, key) != nullptr;
}

std::string TIniFile::readstring(std::string_view section, std::string_view key, std::string_view fallback) const {
    // A key with an empty value counts as present and gives an empty string, not the fallback.
    const Line* line = findkey(section, key);
    return std::string(line ? std::string_view(line->value) : fallback);
}

std::int32_t TIniFile::readinteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
    const Line* line = findkey(section, key);
    if (!line) return fallback;
    return parseint(line->value).value_or(fallback);
}

bool TIniFile::readbool(std::string_view section, std::string_view key, bool fallback) const {
    // Words are not understood: "true" is no integer, so it gives the fallback, even when that is
    // false.
    return readinteger(section, key, fallback ? 1 : 0) != 0;
}

Status TIniFile::writestring(std::string_view section, std::string_view key, std::string_view value) {
    if (Status s = checksection(section); !s) return s;
    if (Status s = checkkey(key); !s) return s;
    if (Status s = checkvalue(key, value); !s) return s;

    Section* found = findsection(section);
    if (!found) {
        // Parts the new section from the text before it with one blank line, unless one is there
        // already. Line{} has neither key nor raw, so text() writes it as an empty line. After a
        // section without lines nothing is added.
        if (!sections_.empty() && !sections_.back().lines.empty() && !isblankentry(sections_.back().lines.back()))
            sections_.back().lines.push_back(Line{});
        else if (sections_.empty() && !preamble_.empty() && !isblankline(preamble_.back()))
            preamble_.emplace_back();
        sections_.push_back(Section{std::string(section), {}});
        found = &sections_.back();
    }
    for (auto& line : found->lines) {
        if (line.iskey && sametext(line.key, key)) {
            line.value = std::string(value);
            // An empty raw makes text() build the line from key and value. The key keeps the
            // spelling of the file but loses its blanks: "  Size = 3" set to "4" becomes "Size=4".
            line.raw.clear();
            return Status::success();
        }
    }
    // After the section's last non-blank line, so blank lines that part it
    // from the next section stay where they are.
    auto at = found->lines.end();
    while (at != found->lines.begin() && isblankentry(*std::prev(at))) --at;
    Line entry;
    entry.key = std::string(key);
    entry.value = std::string(value);
    entry.iskey = true;
    found->lines.insert(at, std::move(entry));
    return Status::success();
}

Status TIniFile::writeinteger(std::string_view section, std::string_view key, std::int32_t value) {
    return writestring(section, key, formatint(value));
}

Status TIniFile::writebool(std::string_view section, std::string_view key, bool value) {
    return writestring(section, key, value ? "1" : "0");
}

// Comments and blank lines inside the section go with it.
void TIniFile::erasesection(std::string_view section) {
    std::erase_if(sections_, [&](const Section& s) { return sametext(s.name, section); });
}

// Removes each line with the key, not just the first; otherwise a later duplicate would become the
// value that findkey() returns.
void TIniFile::erasekey(std::string_view section, std::string_view key) {
    if (Section* found = findsection(section))
        std::erase_if(found->lines, [&](const Line& line) { return line.iskey && sametext(line.key, key); });
}

std::string TIniFile::text() const {
    std::string out;
    for (const auto& line : preamble_) out += line + "\r\n";
    for (const auto& section : sections_) {
        // The header is rebuilt from the name, so blanks before "[" and text after "]" are not
        // written back.
        out += "[" + section.name + "]\r\n";
        for (const auto& line : section.lines) {
            // A key line that was read holds at least its "=", so an empty raw on a key line means
            // writestring() set it.
            if (line.iskey && line.raw.empty())
                out += line.key + "=" + line.value;
            else
                out += line.raw;
            out += "\r\n";
        }
    }
    return out;
}

Status TIniFile::save() const {
    if (path_.empty()) return Status::failure("The profile has no file to be saved to");
    return writefileatomic(path_, text());
}

}  // namespace varno
