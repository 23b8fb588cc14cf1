#pragma once
// The text of a batch file: the batch editor's own rich-text document, or a
// plain text file, one batch line per line either way.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace varno {

// The lines of a file's content. A rich-text document (it begins with
// "{\rtf") gives the text of its paragraphs, without its formatting, font and
// colour tables; any other content is plain text with lines ended by LF or
// CR LF. A last line without a line end counts; a closing line end adds no
// empty line.
std::vector<std::string> batchtextlines(std::string_view content);

// Reads the file's lines into `lines`; on failure says why and leaves them.
Status readbatchfile(const std::filesystem::path& file, std::vector<std::string>& lines);

}  // namespace varno
