#pragma once
// File commands of the file manager: move (rename), copy and delete. Each
// checks what it can before acting and reports a failure instead of
// throwing. No command replaces an existing file unless it is told to, and
// a command that fails leaves every file as it was: a copy is written
// beside its target and put in place only once it is whole, and a move
// across file systems removes its source only after such a copy.
#include <filesystem>
#include <string_view>

#include "platform/status.h"

namespace varno {

// Whether a name typed for a file or folder names one in the folder it is
// typed in: not empty, not "." or "..", without "/", "\" or NUL.
bool plainname(std::string_view name);

// Gives the file the target path. With replace false an existing target is
// refused, even when another program makes it meanwhile; with replace true
// an existing file there is replaced (never a folder). The source and the
// target may lie on different file systems.
Status movefile(const std::filesystem::path& source, const std::filesystem::path& target, bool replace);
// Copies the file's bytes and permission bits to the target path, under the
// same rule for an existing target. A file is never copied onto itself.
Status copyfile(const std::filesystem::path& source, const std::filesystem::path& target, bool replace);
// Removes the file, or the symbolic link; never a folder.
Status deletefile(const std::filesystem::path& file);

}  // namespace varno
