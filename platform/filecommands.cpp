#include "platform/filecommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "platform/numbertext.h"

namespace varno {
namespace fs = std::filesystem;
namespace {

Status failure(const std::string& what, const fs::path& path, const std::string& reason) {
    return Status::failure(what + " " + path.string() + ": " + reason);
}

Status failure(const std::string& what, const fs::path& path, int error) {
    return failure(what, path, std::generic_category().message(error));
}

// A hidden name in the target's folder that no other writer picks.
fs::path temporarybeside(const fs::path& target) {
    static std::atomic<std::uint32_t> counter{0};
    return target.parent_path() /
           (".varno-" + formatint(::getpid()) + "-" + formatint(counter.fetch_add(1)) + ".part");
}

// Renames to a path that must stay free: the kernel refuses a taken name in
// the same step as the rename. On a file system that cannot do that, a
// hard link is made instead (refused as well on a taken name) and the old
// name removed. 0 or the error.
int renamenoreplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

int place(const fs::path& from, const fs::path& to, bool replace) {
    if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    return renamenoreplace(from, to);
}

bool writeall(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The source's bytes into a new file at temporary, flushed to disk, with the
// source's permission bits; the count copied is checked against the
// source's size. 0 or the error; on an error nothing is left at temporary.
int copybytes(const fs::path& source, const fs::path& temporary) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat status {};
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno ? errno : EINVAL;
        ::close(in);
        return error;
    }
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    std::vector<char> buffer(1 << 16);
    off_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        if (!writeall(out, buffer.data(), static_cast<std::size_t>(got))) {
            error = errno;
            break;
        }
        copied += got;
    }
    if (error == 0 && copied != status.st_size) error = EIO;   // the source changed while it was read
    if (error == 0 && ::fchmod(out, status.st_mode & 07777) != 0) error = errno;
    if (error == 0 && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && error == 0) error = errno;
    ::close(in);
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

// What stands at the target: nothing, a file it may replace, or a refusal.
Status checktarget(const std::string& what, const fs::path& source, const fs::path& target, bool replace) {
    std::error_code ec;
    const fs::file_status at = fs::symlink_status(target, ec);
    if (!fs::exists(at)) {
        if (!fs::is_directory(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec))
            return failure(what, source, "there is no folder " + target.parent_path().string());
        return Status::success();
    }
    if (fs::equivalent(source, target, ec)) return failure(what, source, "it is the target itself");
    if (fs::is_directory(at)) return failure(what, source, target.string() + " is a folder");
    if (!replace) return failure(what, source, target.string() + " already exists");
    return Status::success();
}

Status checksource(const std::string& what, const fs::path& source) {
    std::error_code ec;
    const fs::file_status at = fs::symlink_status(source, ec);
    if (!fs::exists(at)) return failure(what, source, "there is no such file");
    if (fs::is_directory(at)) return failure(what, source, "it is a folder");
    return Status::success();
}

// A copy made whole beside the target, then put in its place.
Status copyinto(const std::string& what, const fs::path& source, const fs::path& target, bool replace) {
    const fs::path temporary = temporarybeside(target);
    if (const int error = copybytes(source, temporary); error != 0) return failure(what, source, error);
    if (const int error = place(temporary, target, replace); error != 0) {
        ::unlink(temporary.c_str());
        return failure(what, source, error == EEXIST ? target.string() + " already exists"
                                                     : std::generic_category().message(error));
    }
    return Status::success();
}

}  // namespace

bool plainname(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

Status movefile(const fs::path& source, const fs::path& target, bool replace) {
    const std::string what = "Can not move the file";
    if (Status s = checksource(what, source); !s) return s;
    if (Status t = checktarget(what, source, target, replace); !t) return t;
    const int error = place(source, target, replace);
    if (error == 0) return Status::success();
    if (error != EXDEV)
        return failure(what, source, error == EEXIST ? target.string() + " already exists"
                                                     : std::generic_category().message(error));
    if (Status copied = copyinto(what, source, target, replace); !copied) return copied;
    if (::unlink(source.c_str()) != 0)
        return failure(what, source, "it was copied to " + target.string() + " but cannot be removed: " +
                                         std::generic_category().message(errno));
    return Status::success();
}

Status copyfile(const fs::path& source, const fs::path& target, bool replace) {
    const std::string what = "Can not copy the file";
    if (Status s = checksource(what, source); !s) return s;
    if (Status t = checktarget(what, source, target, replace); !t) return t;
    return copyinto(what, source, target, replace);
}

Status deletefile(const fs::path& file) {
    const std::string what = "Can not delete the file";
    if (Status s = checksource(what, file); !s) return s;
    if (::unlink(file.c_str()) != 0) return failure(what, file, errno);
    return Status::success();
}

}  // namespace varno
