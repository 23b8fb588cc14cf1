/*
 * Turns stored path texts into usable paths, finds the folders that hold given files, and creates,
 * moves, renames, copies and deletes folders. Folders are compared through resolvedpath, so
 * different spellings or links to one folder count as the same. The search walks its roots breadth
 * first under one shared limit, and Tfoldersearch keeps the last result until the roots or the
 * names change. Moving and renaming check their paths first and then share relocate, which renames
 * where it can and otherwise copies with copytree and removes the source. Copying a folder uses
 * copytree directly, and the folder commands report their outcome as a Status.
 */
#include "platform/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/filecommands.h"
#include "platform/numbertext.h"

namespace varno {
namespace fs = std::filesystem;
namespace {

// Enough for a home folder of many projects; a search never grows into a scan
// of the whole file system.
constexpr std::size_t kMaxsearchedfolders = 20000;

// An unset variable and one set to nothing give the same empty text, and the callers treat both as
// not set.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Stops at one character, so "a//" becomes "a" while "/" stays the root.
std::string withoutclosingseparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The path made absolute and tidied, without touching the file system beyond
// the current folder.
fs::path absolutepath(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    absolute = absolute.lexically_normal();
    // Normalizing can leave a closing "/": "/a/b/.." becomes "/a/", whose filename is empty.
    // movefolder and copyfolder take the folder's name from this result, so that empty element has
    // to go.
    if (absolute.has_filename() || absolute == absolute.root_path()) return absolute;
    return absolute.parent_path();  // drops the empty last element of "a/b/"
}

// The path with symbolic links resolved as far as it exists, for comparing
// two folders.
fs::path resolvedpath(const fs::path& path) {
    std::error_code ec;
    // Unlike a strict canonical call, this accepts a path whose last parts do not exist yet, which
    // renamefolder needs for its new path. On an error the comparison falls back to the unresolved
    // absolute path.
    fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? absolutepath(path) : absolutepath(resolved);
}

// Whether inner is outer or lies below it.
bool isinside(const fs::path& inner, const fs::path& outer) {
    // Compares whole elements, not text prefixes. Against the outer folder /a/b, /a/b/c gives "c"
    // and /a/b itself gives ".", both inside, while /a/bc gives "../bc" and is outside.
    const fs::path relative = resolvedpath(inner).lexically_relative(resolvedpath(outer));
    return !relative.empty() && *relative.begin() != "..";
}

Status failure(const std::string& what, const fs::path& path, const std::error_code& ec) {
    return Status::failure(what + " " + path.string() + ": " + ec.message());
}

Status failure(const std::string& what, const fs::path& path, const std::string& reason) {
    return Status::failure(what + " " + path.string() + ": " + reason);
}

// Follows links, so a link to a folder counts as one; an error counts as no folder.
bool isfolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Does not follow links, so even a link that leads nowhere takes its name.
bool pathtaken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Copies a folder's content below the destination, replacing files and links
// of the same names; links are copied as links, never followed.
Status copytree(const fs::path& source, const fs::path& destination, const std::string& what) {
    std::error_code ec;
    // An existing destination is no error, which lets copyfolder merge into a folder already
    // there. Parents missing above it are made as well.
    fs::create_directories(destination, ec);
    if (ec) return failure(what, source, ec);
    fs::recursive_directory_iterator entries(source, ec);
    for (; !ec && entries != fs::recursive_directory_iterator(); entries.increment(ec)) {
        // With source /a/b and destination /t/b, the entry /a/b/x/y goes to /t/b/x/y.
        const fs::path to = destination / entries->path().lexically_relative(source);
        const fs::file_status status = entries->symlink_status(ec);
        if (ec) break;
        if (fs::is_symlink(status)) {
            // remove would delete an empty folder standing here, so folders are refused first. An
            // old file or link must be removed, because copy_symlink does not replace an existing
            // name.
            if (fs::is_directory(fs::symlink_status(to, ec))) return failure(what, to, "a folder is in the way");
            fs::remove(to, ec);
            if (!ec) fs::copy_symlink(entries->path(), to, ec);
        } else if (fs::is_directory(status)) {
            // The walk gives a folder before its content, so the place for each file is ready when
            // the file comes up. Empty folders are copied this way too.
            fs::create_directories(to, ec);
        } else if (Status copied = copyfile(entries->path(), to, true); !copied) {
            // Each file is put in place whole, so one that cannot be copied
            // (a full disk) leaves the file it would replace as it was.
            return Status::failure(what + " " + source.string() + ": " + copied.message());
        }
        // Tested before the loop goes on, because increment reuses ec and would wipe the error.
        if (ec) return failure(what, entries->path(), ec);
    }
    // Reached with an error when the walk could not be started or continued, or an entry's status
    // could not be read.
    if (ec) return failure(what, source, ec);
    return Status::success();
}

// Renames to a path the caller found free. A plain rename would put a
// folder in the place of an empty folder made there meanwhile; the kernel
// refuses a taken name in the same step, where the file system lets it.
std::error_code renamefresh(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // Only these two errors mean that the no-replace rename is unsupported. Others, such as EXDEV,
    // go back unchanged, because relocate picks its next step by them.
    if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    return {errno, std::generic_category()};
}

// Moves a folder to a path not yet taken, copying across file systems; the
// source goes only once the whole copy is made.
Status relocate(const fs::path& source, const fs::path& destination, const std::string& what) {
    std::error_code ec = renamefresh(source, destination);
    if (!ec) return Status::success();
    // A taken name shows up as either error, depending on which of the two renames met it.
    if (ec == std::errc::file_exists || ec == std::errc::directory_not_empty)
        return failure(what, source, destination.string() + " already exists");
    if (ec != std::errc::cross_device_link) return failure(what, source, ec);
    // Clearing away the destination after a failed copy is right only because the callers found
    // that path free. A caller that passed an existing folder would lose its content here.
    if (Status copied = copytree(source, destination, what); !copied) {
        std::error_code ignored;
        fs::remove_all(destination, ignored);
        return copied;
    }
    // A failure from here on is reported with the whole copy already standing at the destination.
    fs::remove_all(source, ec);
    if (ec) return failure(what, source, ec);
    return Status::success();
}

// A folder can be moved or copied into a target folder that is not inside it.
Status canputinto(const fs::path& source, const fs::path& target, const std::string& what) {
    if (!isfolder(source)) return failure(what, source, "there is no such folder");
    if (!isfolder(target)) return failure(what, target, "there is no such target folder");
    // isinside also counts the folder itself, so putting a folder into itself is refused too.
    // Without this test copytree would walk into the copy it is making.
    if (isinside(target, source)) return failure(what, source, "the target lies inside it");
    return Status::success();
}

}  // namespace

fs::path profilefolder() {
    // Taken as it stands, without "Varno" added, unlike the two folders below.
    if (const std::string own = environment("VARNO_CONFIG_DIR"); !own.empty()) return fs::path(own);
    // An unset variable gives an empty path, which is not absolute, so this one test passes over
    // both unset and relative values.
    if (const fs::path xdg = environment("XDG_CONFIG_HOME"); xdg.is_absolute()) return xdg / "Varno";
    return homefolder() / ".config" / "Varno";
}

fs::path homefolder() {
    if (const std::string home = environment("HOME"); !home.empty()) return fs::path(home);
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no suggested size; 16384 bytes are used then.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the account has no entry, leaving found null. pw_dir points
    // into buffer, so the text is copied into a path before buffer goes away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return fs::path(found->pw_dir);
    return fs::path("/");
}

std::string normalseparators(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

fs::path storedpath(std::string_view stored) { return fs::path(normalseparators(stored)); }

std::string folderof(const std::string& path) {
    const std::string normal = normalseparators(path);
    const auto at = normal.rfind('/');
    // The separator is kept: "data\x.csv" gives "data/" and "/x.csv" gives "/".
    return at == std::string::npos ? std::string("./") : normal.substr(0, at + 1);
}

// "/a/b" gives "/a" for one level and the empty text for two; "a/b" gives "a" and then ".". With
// zero levels only the closing separators go, except that the root still becomes empty.
std::string parentfolder(const std::string& folder, int levels) {
    std::string path = withoutclosingseparators(normalseparators(folder));
    if (path == "/") return std::string();
    for (int level = 0; level < levels; ++level) {
        // The root and "." have nothing above them here, so further levels change nothing.
        if (path.empty() || path == ".") return path;
        const auto at = path.rfind('/');
        if (at == std::string::npos) return ".";
        path.resize(at);
        while (!path.empty() && path.back() == '/') path.pop_back();
    }
    return path;
}

std::string lastcomponent(const std::string& path) {
    // Closing separators are dropped first, so "a/b/" gives "b" and not an empty name. The root
    // has no name and gives the empty text.
    const std::string normal = withoutclosingseparators(normalseparators(path));
    if (normal == "/") return std::string();
    const auto at = normal.rfind('/');
    return at == std::string::npos ? normal : normal.substr(at + 1);
}

std::optional<std::string> readtextline(std::istream& in) {
    std::string line;
    // getline fails only when nothing is left to read, so a last line without a line end is still
    // returned, and an empty line is an empty text, not the end.
    if (!std::getline(in, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// For n = 3 this looks for RUN3.tra and RUN3.tes. Links count through pathtaken, even those
// leading nowhere.
bool splitexists(const std::string& folder, int n) {
    const fs::path base = storedpath(folder);
    const std::string stem = "RUN" + formatint(n);
    return pathtaken(base / (stem + ".tra")) || pathtaken(base / (stem + ".tes"));
}

std::vector<std::string> findfolders(std::string_view filename, const std::vector<fs::path>& roots, int depth) {
    // Only one name is asked for, so the map holds at most one entry and begin() is that name's.
    std::map<std::string, std::vector<std::string>> found = findfolders(std::set<std::string>{std::string(filename)}, roots, depth);
    return found.empty() ? std::vector<std::string>() : std::move(found.begin()->second);
}

std::map<std::string, std::vector<std::string>> findfolders(const std::set<std::string>& filenames,
                                                            const std::vector<fs::path>& roots, int depth) {
    // Names are appended to folders below, so one with a separator could reach outside the folder
    // being searched. Such names are dropped here and end up without an entry.
    std::set<std::string> wanted;
    for (const std::string& name : filenames)
        if (plainname(name)) wanted.insert(name);
    // The inner set sorts the folders and keeps each once, even when overlapping roots lead to it
    // twice.
    std::map<std::string, std::set<std::string>> found;
    if (wanted.empty()) return {};

    // Each folder once, unless it is reached again with more levels left below it.
    std::map<fs::path, int> levelsleft;
    // Counted over all roots together, so when the limit is reached the later roots are the ones
    // left out; the order of the roots matters.
    std::size_t searched = 0;
    for (const fs::path& root : roots) {
        // A root may itself be reached through a link (a home folder often is);
        // nothing below it is.
        std::deque<std::pair<fs::path, int>> pending{{resolvedpath(root), depth}};
        while (!pending.empty() && searched < kMaxsearchedfolders) {
            // Copied, not bound by reference, since pop_front destroys the element.
            auto [folder, left] = pending.front();
            pending.pop_front();
            auto [at, fresh] = levelsleft.try_emplace(folder, left);
            if (!fresh) {
                // With depth 6 and the roots /h/u/d and /h/u, the folder /h/u/d comes up again
                // with 5 levels left after a visit with 6, so it is skipped. In the opposite order
                // it is walked again, since 6 levels reach deeper than 5.
                if (at->second >= left) continue;
                at->second = left;
            }
            std::error_code ec;
            // A folder that vanished or became a link after it was queued is passed over and does
            // not count towards the limit.
            if (!fs::is_directory(fs::symlink_status(folder, ec))) continue;
            ++searched;
            // One name is looked up directly; many are matched against the
            // folder's entries, so the cost of a folder does not grow with them.
            if (wanted.size() == 1) {
                if (fs::is_regular_file(folder / *wanted.begin(), ec)) found[*wanted.begin()].insert(folder.generic_string());
                // Listing the entries would only serve to queue subfolders, and none may be
                // entered at this level. With several names the listing is still needed to match
                // files.
                if (left == 0) continue;
            }
            fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, ec);
            for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
                const fs::directory_entry& entry = *entries;
                const std::string name = entry.path().filename().string();
                // Kept apart from ec, so an entry whose type cannot be read does not end the loop
                // over its folder.
                std::error_code kind;
                // is_directory follows links, so links need their own test. Without it the walk
                // could leave the root or go round in a circle.
                if (entry.is_directory(kind) && !entry.is_symlink(kind)) {
                    if (left > 0 && !name.starts_with('.')) pending.emplace_back(entry.path(), left - 1);
                } else if (wanted.size() > 1 && wanted.count(name) && entry.is_regular_file(kind)) {
                    found[name].insert(folder.generic_string());
                }
            }
        }
    }
    std::map<std::string, std::vector<std::string>> folders;
    // found gains a name only together with a folder, so no list here is empty.
    for (auto& [name, places] : found) folders.emplace(name, std::vector<std::string>(places.begin(), places.end()));
    return folders;
}

Tfoldersearch::Tfoldersearch(std::set<std::string> filenames, int depth)
    : filenames_(std::move(filenames)), depth_(depth) {}

const std::vector<std::string>& Tfoldersearch::folders(const std::string& filename,
                                                       const std::vector<fs::path>& roots) {
    // roots_ has no value before the first question, which forces the first walk. The same roots
    // in another order count as different.
    if (!roots_ || *roots_ != roots || !filenames_.count(filename)) {
        // Added before the walk and kept, so a name that is found nowhere does not cause a new
        // walk each time it is asked for.
        filenames_.insert(filename);
        found_ = findfolders(filenames_, roots, depth_);
        roots_ = roots;
        ++walks_;
    }
    // Static, because a reference to it is returned. References into found_ are good only until
    // the next walk replaces the map.
    static const std::vector<std::string> kNone;
    const auto at = found_.find(filename);
    return at == found_.end() ? kNone : at->second;
}

std::vector<fs::path> searchroots(const std::string& datadir) {
    std::vector<fs::path> roots;
    if (!datadir.empty()) {
        // For /h/u/data this adds /h/u/data, /h/u and /h and stops before "/", which would open
        // the whole file system to the search.
        for (fs::path folder = absolutepath(storedpath(datadir)); folder != folder.root_path();
             folder = folder.parent_path())
            roots.push_back(folder);
    }
    const fs::path home = absolutepath(homefolder());
    // The home folder is often an ancestor of the data directory and then already in the list.
    if (std::find(roots.begin(), roots.end(), home) == roots.end()) roots.push_back(home);
    return roots;
}

Status makefolder(const fs::path& folder) {
    std::error_code ec;
    // Makes missing parents too, and a folder that already exists counts as success.
    fs::create_directories(folder, ec);
    if (ec) return failure("Can not create the folder", folder, ec);
    return Status::success();
}

Status deletefolder(const fs::path& folder) {
    const std::string what = "Can not delete the folder";
    if (folder.empty()) return Status::failure(what + ": no folder given");
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    // Handled before anything resolves the path, so only the link goes and the folder it leads to
    // keeps its content.
    if (fs::is_symlink(status)) {
        fs::remove(folder, ec);
        return ec ? failure(what, folder, ec) : Status::success();
    }
    if (!fs::is_directory(status)) return failure(what, folder, "there is no such folder");
    // Compared in resolved form, so the home folder is recognized when written as "/h/u/x/.." or
    // reached through a linked parent.
    const fs::path resolved = resolvedpath(folder);
    if (resolved == resolved.root_path() || resolved == resolvedpath(homefolder()))
        return failure(what, folder, "the root and the home folder are kept");
    fs::remove_all(folder, ec);
    return ec ? failure(what, folder, ec) : Status::success();
}

Status movefolder(const fs::path& source, const fs::path& target) {
    const std::string what = "Can not move the folder";
    if (Status placed = canputinto(source, target, what); !placed) return placed;
    // A plain filename() of "a/b/" is empty, which would make the destination the target folder
    // itself; absolutepath drops the closing separator first.
    const fs::path destination = target / absolutepath(source).filename();
    // Also refuses a move into the folder's present parent, where the destination is the source
    // itself. relocate depends on this path being free.
    if (pathtaken(destination)) return failure(what, source, destination.string() + " already exists");
    return relocate(source, destination, what);
}

Status renamefolder(const fs::path& folder, const fs::path& newpath) {
    const std::string what = "Can not rename the folder";
    if (!isfolder(folder)) return failure(what, folder, "there is no such folder");
    if (newpath.empty()) return failure(what, folder, "no new name given");
    // Giving the folder its present path is refused here as well, since that name is taken.
    if (pathtaken(newpath)) return failure(what, folder, newpath.string() + " already exists");
    if (isinside(newpath, folder)) return failure(what, folder, "the new path lies inside it");
    return relocate(folder, newpath, what);
}

Status copyfolder(const fs::path& source, const fs::path& target) {
    const std::string what = "Can not copy the folder";
    if (Status placed = canputinto(source, target, what); !placed) return placed;
    // There is no test for a taken name, so an existing folder is merged and files found only
    // there stay. After a failure the entries already copied remain, because the destination may
    // have held other files before.
    return copytree(source, target / absolutepath(source).filename(), what);
}

}  // namespace varno
