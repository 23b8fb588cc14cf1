#pragma once
// Batch files: the batch editor's lines saved as a rich-text document, one
// paragraph per line, so a word processor opens them too; loaded from such a
// document or from a plain text file, one line per line. A batch file named
// on the command line loads the same way.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace varno {

// The extension the batch-file dialogs propose.
inline constexpr const char* kBatchfileextension = "the";

// A minimal rich-text document holding the lines. "\", "{" and "}" are
// escaped; a line that is valid UTF-8 writes its other characters as
// Unicode, any other line writes its bytes above 127 as code-page bytes, so
// that loading gives the same bytes back. A line end inside a line starts a
// new paragraph.
std::string batchdocument(const std::vector<std::string>& lines);

// The lines of a batch file's content. A rich-text document (it begins with
// "{\rtf") gives the text of its paragraphs without formatting and without
// the groups that hold no text (font and colour tables, styles, document
// information, pictures, ...); a paragraph's end or a line break ends a
// line. Any other content is plain text with lines ended by LF, CR LF or CR.
// A last line without a line end counts; a closing line end adds no line.
// A rich-text document whose groups do not balance is refused.
Status batchfilelines(std::string_view content, std::vector<std::string>& lines);

// Writes the document of the lines to the file, replacing it whole or not
// at all.
Status savebatchfile(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Reads the file's lines; on failure says why and leaves lines as they were.
Status loadbatchfile(const std::filesystem::path& file, std::vector<std::string>& lines);

}  // namespace varno
