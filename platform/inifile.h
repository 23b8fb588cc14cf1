#pragma once
// Profile files of sections and "key=value" lines: the dataset catalogue and
// the settings file. Other programs and people write these files too, so the
// reader is lenient and the writer strict:
// - sections and keys are matched with letter case ignored (A-Z);
// - a value is the whole text after the first "=", ";" and "=" included;
//   blanks around a key are dropped, a value is kept exactly;
// - lines end with LF or CR LF on reading and CR LF on writing;
// - blank lines, ";" comment lines and lines without "=" are kept in place
//   but hold no key; lines before the first section hold no key either;
// - a section named twice reads as one, its later lines joining the first;
// - a rewritten key keeps its place, a new key is appended to its section,
//   a new section to the file.
// Changes live in memory until save(), which replaces the file whole.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace varno {

// Whether a section of that name can be written: refused as writestring
// refuses it.
Status storablesection(std::string_view section);

class TIniFile {
public:
    TIniFile() = default;
    // An empty profile that save() writes to the path.
    explicit TIniFile(std::filesystem::path path) : path_(std::move(path)) {}

    // Reads the file at the path, which save() then rewrites. A missing file
    // reads as an empty profile; a file that exists but cannot be read is a
    // failure, and the object keeps what it held.
    Status load(const std::filesystem::path& path);
    // Reads the profile from a text in memory, keeping the path.
    void parse(std::string_view text);

    const std::filesystem::path& path() const { return path_; }

    std::vector<std::string> sections() const;
    bool hassection(std::string_view section) const;
    // The keys of a section in file order; none for a missing section.
    std::vector<std::string> keys(std::string_view section) const;
    // The key and value of each key line of a section, in file order.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    bool haskey(std::string_view section, std::string_view key) const;

    std::string readstring(std::string_view section, std::string_view key,
                           std::string_view fallback = {}) const;
    // A decimal integer value; the fallback when the key is missing or its
    // value is no whole integer.
    std::int32_t readinteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // 0 is false, any other integer true; the fallback otherwise.
    bool readbool(std::string_view section, std::string_view key, bool fallback) const;

    // Refused, with nothing changed: a section name that is empty, starts with
    // ";" or holds "]", "=" or a line break; a key that is empty, starts with
    // ";" or "[", has blanks at either end or holds "=" or a line break; a
    // value holding a line break.
    Status writestring(std::string_view section, std::string_view key, std::string_view value);
    Status writeinteger(std::string_view section, std::string_view key, std::int32_t value);
    Status writebool(std::string_view section, std::string_view key, bool value);

    void erasesection(std::string_view section);
    void erasekey(std::string_view section, std::string_view key);

    // The profile as the file text, CR LF after every line.
    std::string text() const;
    // Rewrites the file through a temporary file and a rename; on failure the
    // old file stays as it was.
    Status save() const;

private:
    // One line of a section: a key line, or any other line kept as it stands.
    struct Line {
        std::string key;
        std::string value;
        std::string raw;
        bool iskey = false;
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    static bool isblankentry(const Line& line);
    Section* findsection(std::string_view name);
    const Section* findsection(std::string_view name) const;
    const Line* findkey(std::string_view section, std::string_view key) const;

    std::filesystem::path path_;
    std::vector<std::string> preamble_;
    std::vector<Section> sections_;
};

}  // namespace varno
