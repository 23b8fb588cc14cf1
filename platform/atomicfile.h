#pragma once
// Every file the system rewrites goes through here: the bytes are written to
// a temporary file beside the target, flushed to disk and renamed over it, so
// a failure never leaves a half-written file nor loses the old one.
#include <filesystem>
#include <string_view>

#include "platform/status.h"

namespace varno {

// On failure the old file (if any) stays as it was and the temporary file is
// removed. A symbolic link as target is kept: the file it points at is
// replaced. An existing file's permission bits carry over to the new one.
Status writefileatomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace varno
