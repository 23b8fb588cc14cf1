#pragma once
// Small text operations on byte strings. Where the separator does not occur,
// textbefore, textafterlast and textbeforelast give the whole text: a path
// without a folder is its own file name, a name without "." its own stem, a
// single split number "3" its own range "3-3".
#include <string>
#include <string_view>
#include <vector>

namespace varno {

// The text before the first separator.
std::string textbefore(std::string_view text, char separator);
// The text after the last separator.
std::string textafterlast(std::string_view text, char separator);
// The text before the last separator.
std::string textbeforelast(std::string_view text, char separator);

// The last component of a path, "/" and "\" both separating folders.
std::string filenameof(std::string_view path);
// The text after the last "." of a path's file name; empty when the name has
// no ".".
std::string extensionof(std::string_view path);

// The path with the extension "tra" exchanged for "tes" and "tes" for "tra",
// letter case kept ("RUN1.TRA" gives "RUN1.TES"); any other path is returned
// as it stands.
std::string companionfile(std::string_view path);

// The fields of the text separated by ";", in order. A last field without a
// closing ";" counts as a field, a closing ";" adds no empty field, the empty
// text has no field. Fields between two ";" may be empty; blanks are kept.
std::vector<std::string> splitfields(std::string_view text);

// The text with each control byte (0 to 31 and 127) written as "\x" and
// its two hexadecimal digits, so that a NUL, a line end or an escape in
// outside input shows in a message, a log line or a box instead of cutting
// it short or breaking it.
std::string visibletext(std::string_view text);

// Letter case ignored on A-Z only, as names of classes, sections and keys
// compare; other bytes compare exactly.
bool sametext(std::string_view a, std::string_view b);
std::string lowercase(std::string_view text);
std::string uppercase(std::string_view text);

}  // namespace varno
