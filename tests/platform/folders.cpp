/*
 * Tests the folder helpers: finding the profile folder, cutting path texts, searching for files by
 * name, and copying, moving, renaming and deleting folders. Tests that touch the disk build a
 * small tree in a TempFolder, run the helper on it and read the tree back, so both the result and
 * what was left untouched are checked. Where the result depends on environment variables, a guard
 * object sets them and restores them when its scope ends. The search tests share one fixture tree,
 * whose links, hidden folder and deep branch probe the limits of the walk.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <map>
#include <set>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using varno::testing::readbytes;
using varno::testing::TempFolder;
using varno::testing::writebytes;

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // The old value is copied into a string before the change, because setenv may invalidate the
    // text getenv returned. A null value removes the variable, which is not the same as setting it
    // to an empty text.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Undoing runs backwards so that a name set twice ends with its oldest value: with HOME at /a,
    // then set to /b and /c, the saved values are /a and /b, restored as /b and then /a.
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // An entry without a value marks a variable that was not set before, so that it is removed
    // again and not left behind empty.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Folders, ProfileFolder) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* expected;
    };
    // The program's own variable wins and is taken as it stands, with no "Varno" added. An empty
    // one counts as not set. A relative XDG_CONFIG_HOME is passed over in favour of .config below
    // HOME.
    const Case cases[] = {
        {"/srv/varno-client", "/x/config", "/srv/varno-client"},
        {nullptr, "/x/config", "/x/config/Varno"},
        {"", "/x/config", "/x/config/Varno"},
        {nullptr, "relative/config", "/home/tester/.config/Varno"},
        {nullptr, nullptr, "/home/tester/.config/Varno"},
    };
    for (const auto& c : cases) {
        // Made anew in each pass, so one row's variables are undone before the next row sets its
        // own.
        Environment env;
        env.set("HOME", "/home/tester");
        env.set("VARNO_CONFIG_DIR", c.own);
        env.set("XDG_CONFIG_HOME", c.xdg);
        // The dash replaces a null pointer, which must not be streamed as text.
        EXPECT_EQ(profilefolder(), fs::path(c.expected)) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

TEST(Folders, PathTexts) {
    EXPECT_EQ(storedpath("data\\iris\\iris.data"), fs::path("data/iris/iris.data"));

    struct Case {
        const char* path;
        const char* folder;
        const char* last;
    };
    // folderof keeps the closing slash, while lastcomponent looks past it: "/d/sub/" is its own
    // folder, yet its last component is "sub". Joining the two results therefore does not rebuild
    // such a path. A bare name gets "./", so a file name can be appended to whatever folderof
    // returns.
    const Case cases[] = {
        {"/d/iris/iris.data", "/d/iris/", "iris.data"},
        {"d\\iris\\iris.data", "d/iris/", "iris.data"},
        {"/d/sub/", "/d/sub/", "sub"},
        {"/file", "/", "file"},
        {"file", "./", "file"},
        {"/", "/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderof(c.path), c.folder) << c.path;
        EXPECT_EQ(lastcomponent(c.path), c.last) << c.path;
    }
}

TEST(Folders, ParentFolder) {
    struct Case {
        const char* folder;
        int levels;
        const char* parent;
    };
    // Closing and doubled slashes do not count as levels, and level 0 merely drops the closing
    // slash. Climbing past the top gives an empty text for an absolute path and "." for a relative
    // one, however many levels are left.
    const Case cases[] = {
        {"/home/u/data", 1, "/home/u"}, {"/home/u/data/", 1, "/home/u"}, {"/home/u/data", 2, "/home"},
        {"a\\b\\c", 1, "a/b"},          {"/home//u", 1, "/home"},       {"/a/b/", 0, "/a/b"},
        {"/data", 1, ""},               {"/", 1, ""},                   {"/a", 5, ""},
        {"data", 1, "."},               {"a/b", 3, "."},
    };
    for (const auto& c : cases) EXPECT_EQ(parentfolder(c.folder, c.levels), c.parent) << c.folder << " " << c.levels;
    // The empty text for the top folder fits this way of joining: "" + "/TREES" is "/TREES", where
    // a parent of "/" would have given "//TREES".
    EXPECT_EQ(parentfolder("/home/u/data", 1) + "/TREES", "/home/u/TREES");
    EXPECT_EQ(parentfolder("/data", 1) + "/TREES", "/TREES");
}

TEST(Folders, ReadTextLine) {
    std::istringstream in("first\r\nsecond\n\r\n\nlast");
    // The loop below tests whether a line was returned, not whether it has text, so the two empty
    // lines in the middle do not end it. Both LF and CR LF are stripped, and a last line without a
    // line break still counts.
    std::vector<std::string> lines;
    while (auto line = readtextline(in)) lines.push_back(*line);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "", "last"}));

    // A line break ends a line and does not begin another: "x\n" is one line, not "x" and an empty
    // one.
    std::istringstream closed("x\n");
    EXPECT_EQ(readtextline(closed), "x");
    EXPECT_EQ(readtextline(closed), std::nullopt);
    std::istringstream empty("");
    EXPECT_EQ(readtextline(empty), std::nullopt);
}

TEST(Folders, SplitExistsWhenEitherHalfIsThere) {
    TempFolder folder;
    // Number 1 has both halves, 2 just the .tra and 3 just the .tes. Number 4 is there in lower
    // case alone, which does not count, and 5 has no file.
    writebytes(folder / "RUN1.tra", "a");
    writebytes(folder / "RUN1.tes", "b");
    writebytes(folder / "RUN2.tra", "a");
    writebytes(folder / "RUN3.tes", "b");
    writebytes(folder / "run4.tra", "a");
    const std::string dir = folder.path().string() + "/";
    EXPECT_TRUE(splitexists(dir, 1));
    // The same folder without its closing slash must give the same answer.
    EXPECT_TRUE(splitexists(folder.path().string(), 1));
    EXPECT_TRUE(splitexists(dir, 2));
    EXPECT_TRUE(splitexists(dir, 3));
    EXPECT_FALSE(splitexists(dir, 4));
    EXPECT_FALSE(splitexists(dir, 5));
}

// root/
//   data/iris/iris.data        found
//   data/wine/other.txt
//   shallow/1/2/iris.data      three levels down
//   deep/1/2/3/4/5/6/7/iris.data  beyond six levels
//   .hidden/iris.data          hidden folders are not entered
//   loop -> root               a link back to the top
//   linked -> ../outside       a link to a folder holding the file
class FindFolders : public ::testing::Test {
protected:
    // The folder "outside" lies beside root, not in it, so the link is the one way from root to
    // its file.
    void SetUp() override {
        writebytes(root() / "data/iris/iris.data", "x");
        writebytes(root() / "data/wine/other.txt", "x");
        writebytes(root() / "shallow/1/2/iris.data", "x");
        writebytes(root() / "deep/1/2/3/4/5/6/7/iris.data", "x");
        writebytes(root() / ".hidden/iris.data", "x");
        writebytes(temp / "outside/iris.data", "x");
        fs::create_directory_symlink(root(), root() / "loop");
        fs::create_directory_symlink(temp / "outside", root() / "linked");
        fs::create_directories(root() / "data/iris.data");  // a folder of that name is no file
    }
    fs::path root() const { return temp / "root"; }
    // The search reports canonical paths, so expected ones are built on the canonical root; the
    // temporary folder may itself lie behind a link.
    std::string at(const char* relative) const { return (fs::canonical(root()) / relative).generic_string(); }

    TempFolder temp;
};

TEST_F(FindFolders, BoundedSearchWithoutLinks) {
    // Levels are counted from the root to the folder holding the file: data/iris is 2 down,
    // shallow/1/2 is 3 and the deep one is 8. The default depth thus takes the first two, a depth
    // of 2 just data/iris, and a depth of 8 all three.
    EXPECT_EQ(findfolders("iris.data", {root()}), (std::vector<std::string>{at("data/iris"), at("shallow/1/2")}));
    EXPECT_EQ(findfolders("iris.data", {root()}, 2), std::vector<std::string>{at("data/iris")});
    EXPECT_EQ(findfolders("iris.data", {root()}, 8),
              (std::vector<std::string>{at("data/iris"), at("deep/1/2/3/4/5/6/7"), at("shallow/1/2")}));
    // The three roots overlap, and data/wine can be reached from each of them, but it is listed
    // once.
    EXPECT_EQ(findfolders("other.txt", {root() / "data", root(), root() / "data" / "wine"}),
              std::vector<std::string>{at("data/wine")});
}

TEST_F(FindFolders, ARootReachedAgainWithMoreLevelsIsSearchedDeeper) {
    // From root, deep/1/2 is reached with three of six levels left, but the file lies five further
    // down. Given as a root itself, the folder has all six again. A walk that skipped it as
    // already seen would miss the file.
    EXPECT_EQ(findfolders("iris.data", {root(), root() / "deep/1/2"}),
              (std::vector<std::string>{at("data/iris"), at("deep/1/2/3/4/5/6/7"), at("shallow/1/2")}));
}

TEST_F(FindFolders, ARootThroughALinkIsSearched) {
    // Links met on the way are not followed, but one named as a root is, and the result gives the
    // folder it points to.
    EXPECT_EQ(findfolders("iris.data", {root() / "linked"}),
              std::vector<std::string>{fs::canonical(temp / "outside").generic_string()});
}

TEST_F(FindFolders, NamesFoundNowhere) {
    // A name with a separator of either kind finds nothing, even "iris/iris.data", which does
    // exist below data.
    for (const char* name : {"", ".", "..", "iris/iris.data", "data\\iris.data", "missing.data"})
        EXPECT_TRUE(findfolders(name, {root()}).empty()) << name;
    // A root that is missing or is a file adds nothing and does not make the search fail.
    EXPECT_TRUE(findfolders("iris.data", {root() / "nosuch", root() / "data/wine/other.txt"}).empty());
    EXPECT_TRUE(findfolders("iris.data", {}).empty());
}

// One walk for many names finds what a walk per name finds, at every depth.
TEST_F(FindFolders, ManyNamesInOneWalk) {
    writebytes(root() / "shallow/1/2/other.txt", "x");
    writebytes(root() / "deep/1/2/3/4/5/6/other.txt", "x");
    writebytes(root() / "data/wine/wine.data", "x");
    // The empty name and "a/b" are refused when asked alone; in a set they must not disturb the
    // other names.
    const std::set<std::string> names = {"iris.data", "other.txt", "wine.data", "missing.data", "", "a/b"};
    // Depth 0 looks in the roots alone. At 6 the walk stops short of the deep other.txt, 7 levels
    // down, and at 8 it takes in both files of that branch.
    for (int depth : {0, 2, 6, 8}) {
        const std::map<std::string, std::vector<std::string>> found = findfolders(names, {root(), root() / "data"}, depth);
        for (const std::string& name : names) {
            const std::vector<std::string> alone = findfolders(name, {root(), root() / "data"}, depth);
            const auto at = found.find(name);
            EXPECT_EQ(at == found.end() ? std::vector<std::string>() : at->second, alone) << name << " " << depth;
            // A name found nowhere has no entry in the map, so a caller must look it up with find
            // and not expect an empty list.
            EXPECT_EQ(at == found.end(), alone.empty()) << name;
        }
    }
}

// Questions on the same roots share one walk; other roots or a name not
// given walk again.
TEST_F(FindFolders, ASharedSearchWalksOnce) {
    // The names given here are all sought in the first walk, so the later questions about them on
    // the same roots are answered from its result.
    Tfoldersearch search({"iris.data", "other.txt", "missing.data"});
    // Finding nothing is an answer worth keeping too: 300 fruitless questions must leave the count
    // at one walk.
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(search.folders("missing.data", {root()}).empty());
    EXPECT_EQ(search.folders("iris.data", {root()}), (std::vector<std::string>{at("data/iris"), at("shallow/1/2")}));
    EXPECT_EQ(search.folders("other.txt", {root()}), std::vector<std::string>{at("data/wine")});
    EXPECT_EQ(search.walks(), 1);
    EXPECT_EQ(search.folders("iris.data", {root() / "data"}), std::vector<std::string>{at("data/iris")});
    EXPECT_EQ(search.walks(), 2);
    // This name was not announced, so it costs a walk of its own although the roots are known. The
    // answer is then kept, and asking again below leaves the count at 3.
    EXPECT_TRUE(search.folders("wine.data", {root() / "data"}).empty());
    EXPECT_EQ(search.walks(), 3);
    EXPECT_TRUE(search.folders("wine.data", {root() / "data"}).empty());
    EXPECT_EQ(search.walks(), 3);
}

TEST(Folders, SearchRootsAreTheDataDirectoryItsAncestorsAndHome) {
    Environment env;
    env.set("HOME", "/home/tester");
    // The data folder comes first, then its ancestors from the nearest upwards, without "/". Home
    // is added at the end unless it is already among them, as it is here.
    EXPECT_EQ(searchroots("/home/tester/work\\data/"),
              (std::vector<fs::path>{"/home/tester/work/data", "/home/tester/work", "/home/tester", "/home"}));
    EXPECT_EQ(searchroots("/srv/data"), (std::vector<fs::path>{"/srv/data", "/srv", "/home/tester"}));
    // With no data folder there are no ancestors to add, and home alone remains.
    EXPECT_EQ(searchroots(""), std::vector<fs::path>{"/home/tester"});
}

TEST(Folders, CopyMoveRenameDelete) {
    TempFolder temp;
    writebytes(temp / "a/iris/iris.data", "data");
    writebytes(temp / "a/iris/sub/RUN1.tra", "tra");
    // The link has a relative target, so the copied link points at the copied iris.data beside it.
    fs::create_symlink("iris.data", temp / "a/iris/link");
    fs::create_directories(temp / "b");

    // The target is the folder to copy into, and the source keeps its name there, giving b/iris.
    ASSERT_TRUE(copyfolder(temp / "a/iris", temp / "b"));
    EXPECT_EQ(readbytes(temp / "b/iris/sub/RUN1.tra"), "tra");
    EXPECT_TRUE(fs::is_symlink(temp / "b/iris/link"));
    EXPECT_EQ(readbytes(temp / "a/iris/iris.data"), "data");
    writebytes(temp / "a/iris/iris.data", "newer");
    // A second copy onto the same name is allowed and replaces the older file, unlike a move,
    // which refuses a taken name.
    ASSERT_TRUE(copyfolder(temp / "a/iris", temp / "b"));
    EXPECT_EQ(readbytes(temp / "b/iris/iris.data"), "newer");

    // Rename takes the full new path, whereas movefolder below takes the folder to move into and
    // keeps the name.
    ASSERT_TRUE(renamefolder(temp / "b/iris", temp / "b/iris2"));
    EXPECT_FALSE(fs::exists(temp / "b/iris"));
    EXPECT_EQ(readbytes(temp / "b/iris2/sub/RUN1.tra"), "tra");

    fs::create_directories(temp / "c");
    ASSERT_TRUE(movefolder(temp / "b/iris2", temp / "c"));
    EXPECT_FALSE(fs::exists(temp / "b/iris2"));
    EXPECT_EQ(readbytes(temp / "c/iris2/iris.data"), "newer");

    ASSERT_TRUE(deletefolder(temp / "c/iris2"));
    EXPECT_FALSE(fs::exists(temp / "c/iris2"));
    EXPECT_TRUE(fs::exists(temp / "c"));
}

TEST(Folders, RefusedFolderCommandsChangeNothing) {
    TempFolder temp;
    writebytes(temp / "a/iris/iris.data", "data");
    writebytes(temp / "b/iris/kept.txt", "kept");
    writebytes(temp / "home/profile.ini", "p");
    fs::create_directory_symlink(temp / "a", temp / "alink");
    Environment env;
    // Home is pointed at a folder of this test, so the refused deletion below is tried on that and
    // not on the user's real home.
    env.set("HOME", (temp / "home").c_str());

    // All commands run before anything is checked, so the files read afterwards show the damage of
    // any one of them.
    const std::vector<std::pair<const char*, Status>> refused = [&] {
        std::vector<std::pair<const char*, Status>> r;
        r.emplace_back("move onto a taken name", movefolder(temp / "a/iris", temp / "b"));
        r.emplace_back("move into itself", movefolder(temp / "a", temp / "a/iris"));
        r.emplace_back("move a missing folder", movefolder(temp / "nosuch", temp / "b"));
        r.emplace_back("move to a missing target", movefolder(temp / "a/iris", temp / "nosuch"));
        r.emplace_back("rename onto a taken path", renamefolder(temp / "a/iris", temp / "b/iris"));
        r.emplace_back("rename into itself", renamefolder(temp / "a", temp / "a/iris/a"));
        r.emplace_back("rename to nothing", renamefolder(temp / "a", fs::path()));
        r.emplace_back("copy into itself", copyfolder(temp / "a", temp / "a/iris"));
        r.emplace_back("copy onto itself", copyfolder(temp / "a", temp / "a"));
        // The source is a link to the target itself. Comparing the path texts would not reveal
        // that; the link has to be resolved first.
        r.emplace_back("copy into itself by a link", copyfolder(temp / "alink", temp / "a"));
        r.emplace_back("delete the home folder", deletefolder(temp / "home"));
        r.emplace_back("delete a missing folder", deletefolder(temp / "nosuch"));
        r.emplace_back("delete a file", deletefolder(temp / "a/iris/iris.data"));
        r.emplace_back("delete nothing", deletefolder(fs::path()));
        return r;
    }();
    for (const auto& [what, status] : refused) {
        EXPECT_FALSE(status) << what;
        EXPECT_FALSE(status.message().empty()) << what;
    }
    EXPECT_EQ(readbytes(temp / "a/iris/iris.data"), "data");
    EXPECT_EQ(readbytes(temp / "b/iris/kept.txt"), "kept");
    EXPECT_EQ(readbytes(temp / "home/profile.ini"), "p");
    // A move, rename or copy of a into its own subfolder that had been started and given up could
    // have left this name behind.
    EXPECT_FALSE(fs::exists(temp / "a/iris/a"));
    EXPECT_FALSE(fs::exists(temp / "a/iris/iris"));

    // Deleting a link to a folder removes the link alone; the files behind it stay.
    ASSERT_TRUE(deletefolder(temp / "alink"));
    EXPECT_FALSE(fs::exists(temp / "alink"));
    EXPECT_EQ(readbytes(temp / "a/iris/iris.data"), "data");
}

// A folder copied over one that holds files of the same names replaces
// each only once its copy is whole: a copy cut short (the file-size limit
// stands in for a full disk) leaves the old file.
TEST(Folders, ACopyCutShortKeepsTheFilesItWouldReplace) {
    TempFolder temp;
    writebytes(temp / "a/iris/big", std::string(200000, 'b'));
    writebytes(temp / "b/iris/big", "old");
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that copyfolder can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Just the soft limit is lowered, since a process without privileges could not raise a lowered
    // hard limit again. At 100000 bytes the copy of 200000 breaks off halfway.
    rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later because the limit holds for the whole process,
    // including any file the test's own output goes to.
    const Status copied = copyfolder(temp / "a/iris", temp / "b");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(copied.ok());
    EXPECT_EQ(readbytes(temp / "b/iris/big"), "old");
    // One file left means that the unfinished copy was cleared away as well, not merely kept from
    // replacing the old one.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(temp / "b/iris")) entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u);
}

TEST(Folders, MakeFolder) {
    TempFolder temp;
    // Missing parents are made too, and a folder that is already there counts as success. A file
    // in the place of a parent is a failure.
    ASSERT_TRUE(makefolder(temp / "x/y/z"));
    EXPECT_TRUE(fs::is_directory(temp / "x/y/z"));
    ASSERT_TRUE(makefolder(temp / "x/y/z"));
    writebytes(temp / "file", "f");
    EXPECT_FALSE(makefolder(temp / "file/sub"));
}

}  // namespace
}  // namespace varno
