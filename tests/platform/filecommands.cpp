/*
 * Checks the commands that move, copy and delete single files, and the test for plain names. The
 * common pattern is to build a small folder tree, run a command and compare the whole tree as one
 * text, so that an unwanted side effect shows as well as a missing one. Refusals must come back as
 * a status with a message and leave everything in place. Some tests depend on the system, using a
 * file-size limit, a second file system or permission bits, and two of them are skipped where that
 * is not available.
 */
#include "platform/filecommands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using varno::testing::readbytes;
using varno::testing::TempFolder;
using varno::testing::writebytes;

// The files of a folder with their bytes, names sorted.
std::string contents(const fs::path& folder) {
    // Each entry becomes one line: a folder ends in "/", a file is followed by "=" and its bytes,
    // as in "a/" and "a/x.tra=source". The lines are sorted because the iteration order is
    // unspecified.
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        lines.push_back(entry.path().lexically_relative(folder).string() +
                        (entry.is_directory() ? std::string("/") : "=" + readbytes(entry.path())));
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(Filecommands, PlainNames) {
    // Three dots are an ordinary name, unlike one or two, and bytes outside ASCII are allowed.
    for (const char* name : {"a", "iris.tra", ".hidden", "a b", "...", "caf\xC3\xA9"}) EXPECT_TRUE(plainname(name)) << name;
    // Both kinds of slash are refused, whatever the platform's own separator is. The last name is
    // given with its length, so that its zero byte is part of it.
    const std::vector<std::string_view> refused = {"", ".", "..", "a/b", "/", "..\\x", "a\\b", {"a\0b", 3}};
    for (std::string_view name : refused)
        EXPECT_FALSE(plainname(name)) << name;
}

TEST(Filecommands, MoveAndCopyKeepAnExistingTargetUnlessTold) {
    TempFolder temp;
    writebytes(temp / "a/x.tra", "source");
    writebytes(temp / "b/x.tra", "target");
    EXPECT_FALSE(movefile(temp / "a/x.tra", temp / "b/x.tra", false));
    EXPECT_FALSE(copyfile(temp / "a/x.tra", temp / "b/x.tra", false));
    EXPECT_EQ(contents(temp.path()), "a/\na/x.tra=source\nb/\nb/x.tra=target\n");

    ASSERT_TRUE(copyfile(temp / "a/x.tra", temp / "b/x.tra", true));
    EXPECT_EQ(contents(temp.path()), "a/\na/x.tra=source\nb/\nb/x.tra=source\n");
    // After the copy the target already holds "source". It is changed back so that the move must
    // really replace it; a move that merely deleted its source would otherwise pass.
    writebytes(temp / "b/x.tra", "target");
    ASSERT_TRUE(movefile(temp / "a/x.tra", temp / "b/x.tra", true));
    EXPECT_EQ(contents(temp.path()), "a/\nb/\nb/x.tra=source\n");

    ASSERT_TRUE(movefile(temp / "b/x.tra", temp / "a/y.tes", false));
    ASSERT_TRUE(copyfile(temp / "a/y.tes", temp / "b/y.tes", false));
    EXPECT_EQ(contents(temp.path()), "a/\na/y.tes=source\nb/\nb/y.tes=source\n");
}

TEST(Filecommands, RefusalsChangeNothing) {
    TempFolder temp;
    writebytes(temp / "a/x", "x");
    fs::create_directories(temp / "b/x");
    fs::create_symlink(temp / "a/x", temp / "a/link");
    // A hard link is the same file under another path, so comparing paths does not reveal it.
    // Writing to it in place would empty the source before it was read.
    fs::create_hard_link(temp / "a/x", temp / "a/hard");
    const std::string before = contents(temp.path());
    // All commands run here, before the first check, and the tree is compared once at the end. One
    // refused command that changed something is therefore enough to fail the test.
    const std::vector<std::pair<const char*, Status>> refused = [&] {
        std::vector<std::pair<const char*, Status>> r;
        r.emplace_back("copy onto itself", copyfile(temp / "a/x", temp / "a/x", true));
        r.emplace_back("copy onto itself by a link", copyfile(temp / "a/x", temp / "a/link", true));
        r.emplace_back("copy onto its hard link", copyfile(temp / "a/x", temp / "a/hard", true));
        r.emplace_back("move onto itself", movefile(temp / "a/x", temp / "a/x", true));
        r.emplace_back("copy onto a folder", copyfile(temp / "a/x", temp / "b/x", true));
        r.emplace_back("move onto a folder", movefile(temp / "a/x", temp / "b/x", true));
        r.emplace_back("copy a folder", copyfile(temp / "b/x", temp / "c", false));
        r.emplace_back("move a folder", movefile(temp / "b/x", temp / "c", false));
        r.emplace_back("copy a missing file", copyfile(temp / "a/nosuch", temp / "c", false));
        r.emplace_back("move a missing file", movefile(temp / "a/nosuch", temp / "c", false));
        r.emplace_back("copy into a missing folder", copyfile(temp / "a/x", temp / "nosuch/x", false));
        r.emplace_back("move into a missing folder", movefile(temp / "a/x", temp / "nosuch/x", false));
        r.emplace_back("delete a folder", deletefile(temp / "b/x"));
        r.emplace_back("delete a missing file", deletefile(temp / "a/nosuch"));
        return r;
    }();
    for (const auto& [what, status] : refused) {
        EXPECT_FALSE(status.ok()) << what;
        EXPECT_FALSE(status.message().empty()) << what;
    }
    EXPECT_EQ(contents(temp.path()), before);
}

TEST(Filecommands, DeleteRemovesTheFileOrTheLink) {
    TempFolder temp;
    writebytes(temp / "x", "x");
    fs::create_symlink(temp / "x", temp / "link");
    // The link goes first: x must survive the deletion of a link that points to it.
    ASSERT_TRUE(deletefile(temp / "link"));
    EXPECT_EQ(contents(temp.path()), "x=x\n");
    ASSERT_TRUE(deletefile(temp / "x"));
    EXPECT_EQ(contents(temp.path()), "");
}

TEST(Filecommands, ACopyKeepsThePermissionBits) {
    TempFolder temp;
    writebytes(temp / "run.sh", "#!/bin/sh\n");
    // The execute bit and the group's read bit differ from what a newly created file usually gets,
    // so they show that the bits were copied.
    fs::permissions(temp / "run.sh", fs::perms::owner_all | fs::perms::group_read);
    ASSERT_TRUE(copyfile(temp / "run.sh", temp / "copy.sh", false));
    EXPECT_EQ(fs::status(temp / "copy.sh").permissions(), fs::perms::owner_all | fs::perms::group_read);
}

// A copy that cannot be written whole (the file-size limit stands in for a
// full disk) leaves the file it would replace, and no partial file.
TEST(Filecommands, AFailedCopyLeavesTheTargetWhole) {
    TempFolder temp;
    writebytes(temp / "a/big", std::string(200000, 'b'));
    writebytes(temp / "b/big", "old");
    // Without this the signal sent on passing the limit would end the test program; ignored, it
    // leaves the copy with a write error to report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Half of the 200000 bytes fit, so the copy fails in the middle and not at its start.
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status copied = copyfile(temp / "a/big", temp / "b/big", true);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(copied.ok());
    EXPECT_EQ(contents(temp / "b"), "big=old\n");
    EXPECT_EQ(readbytes(temp / "a/big").size(), 200000u);
}

// Across file systems a move copies, then removes its source; when the
// target cannot take the copy, the source stays.
TEST(Filecommands, AMoveAcrossFileSystems) {
    TempFolder temp;
    const fs::path other = "/dev/shm";
    struct stat here {}, there {};
    // Differing device numbers show that the two folders are on separate file systems, where a
    // plain rename cannot work. If either folder cannot be examined, the test is skipped too.
    if (::stat(temp.path().c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    // The process number keeps test programs running at the same time out of each other's folders.
    const fs::path target = other / ("varno-move-" + std::to_string(::getpid()));
    fs::create_directories(target);
    writebytes(temp / "x.tra", "bytes");
    writebytes(target / "taken", "kept");
    EXPECT_FALSE(movefile(temp / "x.tra", target / "taken", false));
    const Status moved = movefile(temp / "x.tra", target / "x.tra", false);
    // The outcome is gathered first and the folder removed before the checks, since a failing
    // ASSERT leaves the test at once and would leave the folder behind in /dev/shm.
    const std::string there_now = contents(target);
    const bool sourcegone = !fs::exists(temp / "x.tra");
    fs::remove_all(target);
    ASSERT_TRUE(moved) << moved.message();
    EXPECT_EQ(there_now, "taken=kept\nx.tra=bytes\n");
    EXPECT_TRUE(sourcegone);

    // /proc takes no new files.
    writebytes(temp / "y", "y");
    EXPECT_FALSE(movefile(temp / "y", "/proc/y", false));
    EXPECT_EQ(readbytes(temp / "y"), "y");
}

// A folder that cannot be written takes no file and loses none (not for
// root, whom a folder's permission bits do not stop).
TEST(Filecommands, AReadOnlyFolderTakesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    TempFolder temp;
    writebytes(temp / "a/x", "new");
    writebytes(temp / "b/x", "old");
    // Read and execute still allow listing the folder and opening its files, but adding, renaming
    // or removing an entry needs the write bit.
    fs::permissions(temp / "b", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(copyfile(temp / "a/x", temp / "b/x", true));
    EXPECT_FALSE(movefile(temp / "a/x", temp / "b/x", true));
    EXPECT_FALSE(deletefile(temp / "b/x"));
    // Full rights are restored so that the folder's entries can be removed again. The checks above
    // are EXPECTs, which carry on after a failure, so this line is reached in any case.
    fs::permissions(temp / "b", fs::perms::owner_all);
    EXPECT_EQ(contents(temp.path()), "a/\na/x=new\nb/\nb/x=old\n");
}

}  // namespace
}  // namespace varno
