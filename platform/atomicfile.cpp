#include "platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/numbertext.h"

namespace varno {
namespace {

std::string describe(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::generic_category().message(error);
}

// A name no other writer in this or another process picks at the same time,
// short enough to fit beside a target whose own name is at the length limit.
std::filesystem::path temporarybeside(const std::filesystem::path& target) {
    static std::atomic<std::uint32_t> counter{0};
    return target.parent_path() /
           (".varno-" + formatint(::getpid()) + "-" + formatint(counter.fetch_add(1)) + ".tmp");
}

// The file a write replaces: the target, or what a symbolic link there points at.
std::filesystem::path resolvedtarget(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return resolved;
    }
    return path;
}

bool writeall(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncfolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename itself has already succeeded
    ::close(fd);
}

}  // namespace

Status writefileatomic(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path target = resolvedtarget(path);
    const std::filesystem::path temporary = temporarybeside(target);

    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Status::failure(describe("Can not write", path, errno));
    if (replacing) ::fchmod(fd, existing.st_mode & 07777);

    int error = 0;
    if (!writeall(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Status::failure(describe("Can not write", path, error));
    }
    syncfolder(target.parent_path());
    return Status::success();
}

}  // namespace varno
