/*
 * Tests TIniFile, which parses a profile text, answers questions by section and key, and writes
 * changes back with CR LF line ends. Several tests start from one small catalogue, change it in
 * memory and compare the whole text, so comments, blank lines and order are checked along with the
 * values. The save tests compare the bytes on disk; save uses the path given to the constructor or
 * to load.
 */
#include "platform/inifile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace varno {
namespace {

using varno::testing::readbytes;
using varno::testing::TempFolder;
using varno::testing::writebytes;

const char* const kCatalogue =
    "; datasets\n"
    "[Iris]\r\n"
    "Separator=,\r\n"
    "Class=Iris-setosa;Iris-versicolor;Iris-virginica;\r\n"
    "File = iris.data\n"
    "Formula=a=b;c\r\n"
    "\r\n"
    "[Wine]\n"
    "; features\n"
    "Feature1=Real\n"
    "Directory=wine\n";

TIniFile catalogue() {
    TIniFile ini;
    ini.parse(kCatalogue);
    return ini;
}

TEST(IniFile, ReadsSectionsAndKeysWithoutLetterCase) {
    const TIniFile ini = catalogue();
    // Names come back as the file spells them, although looking them up ignores letter case.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Iris", "Wine"}));
    EXPECT_EQ(ini.keys("IRIS"), (std::vector<std::string>{"Separator", "Class", "File", "Formula"}));
    EXPECT_EQ(ini.readstring("iris", "CLASS"), "Iris-setosa;Iris-versicolor;Iris-virginica;");
    // The first "=" parts key from value, so later ones belong to the value.
    EXPECT_EQ(ini.readstring("Iris", "Formula"), "a=b;c");
    // Blanks around the key are dropped, but the value starts right after the "=", so its leading
    // blank stays.
    EXPECT_EQ(ini.readstring("Iris", "file"), " iris.data");
    EXPECT_EQ(ini.readstring("wine", "directory"), "wine");
    EXPECT_EQ(ini.readstring("Wine", "Missing"), "");
    EXPECT_EQ(ini.readstring("Wine", "Missing", "fallback"), "fallback");
    EXPECT_EQ(ini.readstring("Nosuch", "File", "x"), "x");
    EXPECT_TRUE(ini.hassection("WINE"));
    EXPECT_FALSE(ini.haskey("Wine", "features"));
    EXPECT_TRUE(ini.keys("Nosuch").empty());
}

TEST(IniFile, IntegersAndBooleans) {
    TIniFile ini;
    ini.parse("[OPTIONS]\nSplitno=12\nBad=12x\nFlag=0\nOn=1\n");
    EXPECT_EQ(ini.readinteger("options", "SPLITNO", 3), 12);
    // The whole value must be a number: "12x" gives the default 3, not 12.
    EXPECT_EQ(ini.readinteger("options", "Bad", 3), 3);
    EXPECT_EQ(ini.readinteger("options", "Missing", -1), -1);
    EXPECT_FALSE(ini.readbool("options", "Flag", true));
    EXPECT_TRUE(ini.readbool("options", "On", false));
    EXPECT_TRUE(ini.readbool("options", "Missing", true));
    ASSERT_TRUE(ini.writeinteger("Options", "Splitno", -4));
    ASSERT_TRUE(ini.writebool("Options", "Flag", true));
    EXPECT_EQ(ini.readstring("options", "splitno"), "-4");
    EXPECT_EQ(ini.readstring("options", "flag"), "1");
}

TEST(IniFile, RewritesInPlaceAndAppendsNewKeysAndSections) {
    TIniFile ini = catalogue();
    // The key keeps the file's spelling, "Class", although it is written here as "class". A new
    // key goes after the section's last line with text, before the blank line that parts it from
    // the next section. A new section goes to the end with a blank line before it.
    ASSERT_TRUE(ini.writestring("IRIS", "class", "a;b;"));
    ASSERT_TRUE(ini.writestring("Iris", "Available", "1 2 3 4 5"));
    ASSERT_TRUE(ini.writestring("Wine", "Feature2", "Integer"));
    ASSERT_TRUE(ini.writestring("OPTIONS\\TREE", "Splitno", "1"));
    EXPECT_EQ(ini.text(),
              "; datasets\r\n"
              "[Iris]\r\n"
              "Separator=,\r\n"
              "Class=a;b;\r\n"
              "File = iris.data\r\n"
              "Formula=a=b;c\r\n"
              "Available=1 2 3 4 5\r\n"
              "\r\n"
              "[Wine]\r\n"
              "; features\r\n"
              "Feature1=Real\r\n"
              "Directory=wine\r\n"
              "Feature2=Integer\r\n"
              "\r\n"
              "[OPTIONS\\TREE]\r\n"
              "Splitno=1\r\n");
    EXPECT_EQ(ini.keys("Iris"), (std::vector<std::string>{"Separator", "Class", "File", "Formula", "Available"}));
}

TEST(IniFile, ErasesSectionsAndKeys) {
    TIniFile ini = catalogue();
    ini.erasesection("iris");
    ini.erasekey("WINE", "feature1");
    ini.erasekey("Wine", "Nosuch");
    ini.erasesection("Nosuch");
    // Erasing Iris also takes the blank line up to the next header, while the comment above the
    // section stays. Erasing names that are not there changes nothing.
    EXPECT_EQ(ini.text(), "; datasets\r\n[Wine]\r\n; features\r\nDirectory=wine\r\n");
    EXPECT_EQ(ini.sections(), std::vector<std::string>{"Wine"});
}

TEST(IniFile, ASectionNamedTwiceReadsAsOne) {
    TIniFile ini;
    ini.parse("[A]\nx=1\n[b]\ny=2\n[a]\nz=3\nx=4\n");
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"x", "z", "x"}));
    // The first of several equal keys is the one read, though keys lists both.
    EXPECT_EQ(ini.readstring("a", "x"), "1");
    // Both lines must go; were just x=1 erased, the x=4 further down would take its place.
    ini.erasekey("a", "X");
    EXPECT_FALSE(ini.haskey("a", "x"));
}

TEST(IniFile, RefusesNamesThatWouldReadBackDifferently) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would be misread on loading: a line break starts a new line, a leading ";"
    // makes a comment, "[" a header, an "=" in a key cuts it short, and blanks around a key are
    // dropped.
    const Case cases[] = {
        {"a]b", "k", "v"}, {"a=b", "k", "v"}, {"a\nb", "k", "v"}, {"a\rb", "k", "v"}, {";a", "k", "v"},
        {"", "k", "v"},    {"s", "a=b", "v"}, {"s", "a\nb", "v"}, {"s", "", "v"},     {"s", ";k", "v"},
        {"s", "[k", "v"},  {"s", " k", "v"},  {"s", "k\t", "v"},  {"s", "k", "x\ny"}, {"s", "k", "x\r"},
    };
    for (const auto& c : cases) {
        TIniFile ini = catalogue();
        const Status status = ini.writestring(c.section, c.key, c.value);
        EXPECT_FALSE(status) << c.section << " / " << c.key;
        EXPECT_FALSE(status.message().empty());
        // A refused write must leave the text as it was, with no section or key half added.
        EXPECT_EQ(ini.text(), catalogue().text()) << c.section << " / " << c.key;
    }
    TIniFile ini;
    // The same characters are allowed where they cannot be misread: inside a name, and anywhere in
    // a value, whose outer blanks are kept.
    EXPECT_TRUE(ini.writestring("a;b [x", "k;1", " ;=[]; "));
    EXPECT_EQ(ini.readstring("A;B [X", "K;1"), " ;=[]; ");
}

TEST(IniFile, SavesWithCrLfAndLoadsBack) {
    TempFolder folder;
    TIniFile ini(folder / "Idtree.ini");
    ASSERT_TRUE(ini.writestring("Iris", "Class", "a;b;"));
    ASSERT_TRUE(ini.writestring("Iris", "File", "iris.data"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readbytes(folder / "Idtree.ini"), "[Iris]\r\nClass=a;b;\r\nFile=iris.data\r\n");

    TIniFile reread;
    ASSERT_TRUE(reread.load(folder / "Idtree.ini"));
    EXPECT_EQ(reread.entries("iris"),
              (std::vector<std::pair<std::string, std::string>>{{"Class", "a;b;"}, {"File", "iris.data"}}));
    ASSERT_TRUE(reread.writestring("iris", "class", "c"));
    ASSERT_TRUE(reread.save());
    EXPECT_EQ(readbytes(folder / "Idtree.ini"), "[Iris]\r\nClass=c\r\nFile=iris.data\r\n");
}

// What a profile writes reads back into the same text: byte-order marks
// before the first line, one or several, are not part of it.
TEST(IniFile, ByteOrderMarksBeforeTheFirstLineAreDropped) {
    for (const std::string marks : {"", "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF"}) {
        TIniFile ini;
        ini.parse(marks + "e\nany\n[a]\nk=v\n");
        // Every leading mark is dropped, since one left over would become part of the first line.
        // Lines before the first section are kept, even without an "=".
        EXPECT_EQ(ini.text(), "e\r\nany\r\n[a]\r\nk=v\r\n") << marks.size();
        TIniFile again;
        again.parse(ini.text());
        EXPECT_EQ(again.text(), ini.text());
    }
}

TEST(IniFile, MissingFileIsEmptyAndUnreadableOneIsAnError) {
    TempFolder folder;
    TIniFile ini = catalogue();
    // A missing file is no error: the old content is dropped, and the path is kept for a later
    // save.
    ASSERT_TRUE(ini.load(folder / "missing.ini"));
    EXPECT_TRUE(ini.sections().empty());
    EXPECT_EQ(ini.path(), folder / "missing.ini");

    TIniFile held = catalogue();
    std::filesystem::create_directory(folder / "folder.ini");
    // A folder cannot be read as a file, so loading fails, and the content held before stays.
    const Status status = held.load(folder / "folder.ini");
    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find("folder.ini"), std::string::npos);
    EXPECT_EQ(held.text(), catalogue().text());
}

TEST(IniFile, SaveReportsAFolderThatIsNotThere) {
    TempFolder folder;
    TIniFile ini(folder / "missing" / "Varno.ini");
    ASSERT_TRUE(ini.writestring("OPTIONS", "A", "1"));
    // Saving does not create the missing folder, and an object without a path cannot be saved at
    // all.
    const Status status = ini.save();
    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find("Varno.ini"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_FALSE(TIniFile().save());
}

}  // namespace
}  // namespace varno
