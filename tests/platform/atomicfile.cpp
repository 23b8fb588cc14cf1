/*
 * Checks that writing a file either replaces its whole content or leaves the old one as it was.
 * Each test writes into its own temporary folder, then compares the bytes and, where a leftover
 * temporary file could matter, the list of names in the folder.
 */
#include "platform/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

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

// Directory iteration has no fixed order, so the names are sorted to be comparable.
std::vector<std::string> namesin(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, WritesAndReplacesKeepingPermissions) {
    TempFolder folder;
    const fs::path file = folder / "data.def";
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // Line ends must pass through unchanged as well.
    ASSERT_TRUE(writefileatomic(file, std::string("a\r\nb\0c", 6)));
    EXPECT_EQ(readbytes(file), std::string("a\r\nb\0c", 6));

    // A replacement file starts with permissions of its own, so those of the old file have to be
    // carried over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writefileatomic(file, "new"));
    EXPECT_EQ(readbytes(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writefileatomic(file, ""));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(namesin(folder.path()), std::vector<std::string>{"data.def"});
}

TEST(AtomicFile, ASymbolicLinkStaysALink) {
    TempFolder folder;
    writebytes(folder / "real" / "Idtree.ini", "old");
    fs::create_symlink(folder / "real" / "Idtree.ini", folder / "Idtree.ini");
    // Renaming a new file over the link would replace the link itself; the write has to reach the
    // file it points to.
    ASSERT_TRUE(writefileatomic(folder / "Idtree.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "Idtree.ini"));
    EXPECT_EQ(readbytes(folder / "real" / "Idtree.ini"), "new");
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    TempFolder folder;
    const fs::path file = folder / "tree.tree";
    writebytes(file, "old content");

    // A file-size limit makes the write itself fail halfway, whoever runs the test.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead.
    const auto previoushandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, to 16 of the 4096 bytes to be written, so it can be raised
    // again afterwards. That is done before the checks, which may need to write output themselves.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status status = writefileatomic(file, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previoushandler);

    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find("tree.tree"), std::string::npos);
    EXPECT_EQ(readbytes(file), "old content");
    EXPECT_EQ(namesin(folder.path()), std::vector<std::string>{"tree.tree"});
}

TEST(AtomicFile, FailuresAtTheTargetChangeNothing) {
    TempFolder folder;
    // The missing parent folder is an error and must not be created on the way.
    EXPECT_FALSE(writefileatomic(folder / "missing" / "file.txt", "x"));
    EXPECT_FALSE(fs::exists(folder / "missing"));

    writebytes(folder / "taken" / "inside.txt", "kept");
    EXPECT_FALSE(writefileatomic(folder / "taken", "x"));
    EXPECT_EQ(readbytes(folder / "taken" / "inside.txt"), "kept");
    EXPECT_EQ(namesin(folder.path()), std::vector<std::string>{"taken"});
}

TEST(AtomicFile, ATargetNameAtTheLengthLimitCanBeWritten) {
    TempFolder folder;
    // 255 bytes is the usual limit for a file name on Linux, so a temporary name made by adding to
    // the target's name would be too long.
    const fs::path file = folder / std::string(255, 'n');
    ASSERT_TRUE(writefileatomic(file, "x"));
    EXPECT_EQ(readbytes(file), "x");
}

}  // namespace
}  // namespace varno
