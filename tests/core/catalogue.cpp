/*
 * Checks how the dataset sections of a TIniFile profile are split into texts, read, written and
 * deleted, and which stored paths are accepted as staying below their folder. Tests that need
 * existing sections parse a literal text with profile(), call the function and compare the result.
 * The writing tests compare text() as a whole, so key order, blank lines and line ends count too.
 * threecolumns() supplies a valid section that these tests change field by field. Each test builds
 * its own TIniFile, so none depends on another having run.
 */
#include "core/data/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/inifile.h"

namespace varno {
namespace {

using Texts = std::vector<std::string>;

TIniFile profile(std::string_view text) {
    TIniFile ini;
    ini.parse(text);
    return ini;
}

TEST(Catalogue, ClassNames) {
    struct Case {
        std::string value;
        Texts want;
    };
    // A semicolon ends a name rather than separating two, so "Yes;No;" and "Yes;No" both give two
    // names. An empty piece is kept when a semicolon closes it: ";" gives one empty name, while
    // the empty text gives none.
    const Case cases[] = {
        {"Yes;No;", {"yes", "no"}},
        {"Yes;No", {"yes", "no"}},
        {"a;;b;", {"a", "", "b"}},
        {"Iris Setosa;IRIS-virginica;", {"iris setosa", "iris-virginica"}},
        {"\xC4pfel;", {"\xC4pfel"}},  // only A-Z change case
        {"", {}},
        {";", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(classnames(c.value), c.want) << c.value;
}

TEST(Catalogue, AvailablePieces) {
    struct Case {
        std::string value;
        Texts want;
    };
    // The space works as the semicolon does for class names: the trailing one adds no piece, but
    // two in a row leave an empty piece between "1" and "2". Digits stay together, so "12" is one
    // piece.
    const Case cases[] = {
        {"1 2 4 ", {"1", "2", "4"}},
        {"1 2 4", {"1", "2", "4"}},
        {"1  2 ", {"1", "", "2"}},
        {"", {}},
        {"12", {"12"}},
    };
    for (const Case& c : cases) EXPECT_EQ(availablepieces(c.value), c.want) << c.value;
}

TEST(Catalogue, ColumnsAreTheHighestFeatureKey) {
    const TIniFile ini = profile(
        "[a]\nFeature1=Real\nFeature3=String\nfeature12=Integer\nFeature07=Real\nFeature=Real\nFeatureX=Real\n"
        "Featured2000=Real\nClass=x;\n[b]\nClass=x;\n");
    // The result is the highest number, not the count of keys, and letter case is ignored:
    // feature12 wins. Keys with no number after "Feature" do not count, and Featured2000 would
    // give 2000 if a matching start were enough. A missing section gives 0 just like one without
    // features.
    EXPECT_EQ(cataloguecolumns(ini, "a"), 12);
    EXPECT_EQ(cataloguecolumns(ini, "b"), 0);
    EXPECT_EQ(cataloguecolumns(ini, "missing"), 0);
}

TEST(Catalogue, DatasetNamesAreSortedIgnoringCase) {
    const TIniFile ini = profile("[zoo]\n[Iris]\n[glass]\n[abalone]\n");
    // A plain byte comparison would put "Iris" first, since capitals sort before small letters.
    EXPECT_EQ(datasetnames(ini), (Texts{"abalone", "glass", "Iris", "zoo"}));
    EXPECT_TRUE(datasetnames(TIniFile()).empty());
}

TEST(Catalogue, DatasetFolderLiesBelowTheDataDirectory) {
    EXPECT_EQ(datasetfolder("/data", "iris"), std::filesystem::path("/data/iris"));
    EXPECT_EQ(datasetfolder("/data", "uci\\iris"), std::filesystem::path("/data/uci/iris"));
    // The leading separator has to go before the parts are joined: std::filesystem's operator/
    // lets an absolute right side replace "/data".
    EXPECT_EQ(datasetfolder("/data", "\\iris"), std::filesystem::path("/data/iris"));
    EXPECT_EQ(datasetfolder("/data", ""), std::filesystem::path("/data"));
}

TEST(Catalogue, StoredValuesThatLeadOutOfTheirFolder) {
    // Dots are harmless unless they form a whole component "..", so "..iris", "a.." and "..."
    // pass.
    for (const char* inside : {"", "iris", "uci\\iris", "\\iris", "/iris", "./iris", "iris\\.", "..iris", "a..",
                               "iris/...", "iris.data"})
        EXPECT_TRUE(staysbelow(inside)) << inside;
    // One ".." component is enough for refusal, even where the path would end inside again, as
    // "a/../b" does. Both kinds of slash separate components.
    for (const char* outside : {"..", "..\\outside", "../outside", "iris/../..", "iris\\..", "a/../b", "\\..",
                                "iris/../"})
        EXPECT_FALSE(staysbelow(outside)) << outside;
    // The explicit length keeps the zero byte and the "x" after it; without it the string would
    // end at "iris", which is accepted.
    EXPECT_FALSE(staysbelow(std::string("iris\0x", 6)));
}

// checked runs parallel to featurelines: entry i stands for column i + 1, so true, false, true is
// stored as "1 3 ".
Tcataloguesection threecolumns() {
    Tcataloguesection s;
    s.separator = ",";
    s.classes = "yes;no;";
    s.file = "weather.data";
    s.filetype = "Text";
    s.directory = "weather";
    s.featurelines = {"Feature1=Real", "Feature2=String", "Feature3=ClassDef"};
    s.checked = {true, false, true};
    return s;
}

TEST(Catalogue, NewSectionIsWrittenInTheFieldOrder) {
    TIniFile ini;
    ASSERT_TRUE(writesection(ini, "weather", threecolumns()));
    EXPECT_EQ(ini.text(),
              "[weather]\r\nSeparator=,\r\nClass=yes;no;\r\nFile=weather.data\r\nFiletype=Text\r\n"
              "Directory=weather\r\nFeature1=Real\r\nFeature2=String\r\nFeature3=ClassDef\r\nAvailable=1 3 \r\n");
}

TEST(Catalogue, SavingAgainKeepsPlacesAndAppendsNewKeys) {
    TIniFile ini = profile("[other]\nClass=a;\n\n[weather]\nDirectory=old\nFeature2=Real\nSeparator=;\n"
                           "Comment=kept\n\n[zoo]\nClass=b;\n");
    Tcataloguesection s = threecolumns();
    ASSERT_TRUE(writesection(ini, "Weather", s));
    // Keys already there keep their lines and only change value, the unknown Comment stays, and
    // missing keys go to the end of the section, ahead of the blank line. The name "Weather" finds
    // [weather], whose heading keeps its spelling.
    EXPECT_EQ(ini.text(),
              "[other]\r\nClass=a;\r\n\r\n[weather]\r\nDirectory=weather\r\nFeature2=String\r\nSeparator=,\r\n"
              "Comment=kept\r\nClass=yes;no;\r\nFile=weather.data\r\nFiletype=Text\r\nFeature1=Real\r\n"
              "Feature3=ClassDef\r\nAvailable=1 3 \r\n\r\n[zoo]\r\nClass=b;\r\n");

    s.featurelines.push_back("Feature4=Integer");
    s.checked.push_back(true);
    ASSERT_TRUE(writesection(ini, "weather", s));
    const std::vector<std::string> keys = ini.keys("weather");
    // Available already has a place from the first save, so the new Feature4 is appended behind
    // it.
    EXPECT_EQ(keys, (Texts{"Directory", "Feature2", "Separator", "Comment", "Class", "File", "Filetype",
                           "Feature1", "Feature3", "Available", "Feature4"}));
    EXPECT_EQ(ini.readstring("weather", "Available"), "1 3 4 ");
}

TEST(Catalogue, FeatureLineTakesKeyBeforeFirstAndValueAfterLastEquals) {
    TIniFile ini;
    Tcataloguesection s = threecolumns();
    s.featurelines = {"Feature1=x=Real"};
    s.checked = {true};
    ASSERT_TRUE(writesection(ini, "d", s));
    EXPECT_EQ(ini.readstring("d", "Feature1"), "Real");
}

TEST(Catalogue, RefusedSectionsLeaveTheProfileUnchanged) {
    const std::string before = "[weather]\r\nClass=old;\r\n";
    struct Case {
        std::string name;
        Texts featurelines;
        std::string directory = "weather";
        std::string file = "weather.data";
    };
    // Each row breaks one rule: a name that would spoil the heading line, a feature line without
    // "=", with a key that is Class in other letters or with an empty key, and a directory or file
    // that leads out or holds a zero byte.
    const Case cases[] = {
        {"bad]name", {"Feature1=Real"}},
        {";comment", {"Feature1=Real"}},
        {"weather", {"Feature1=Real", "Feature2"}},
        {"weather", {"Feature1=Real", "class=String"}},
        {"weather", {"Feature1=Real", "=Real"}},
        {"weather", {"Feature1=Real"}, "..\\..\\outside"},
        {"weather", {"Feature1=Real"}, "weather/.."},
        {"weather", {"Feature1=Real"}, "weather", "../weather.data"},
        {"weather", {"Feature1=Real"}, "weather", std::string("weather\0.data", 13)},
    };
    for (const Case& c : cases) {
        TIniFile ini = profile(before);
        Tcataloguesection s = threecolumns();
        s.featurelines = c.featurelines;
        // Equal lengths keep a mismatch between checked and featurelines from being the cause of
        // the refusal.
        s.checked.assign(c.featurelines.size(), true);
        s.directory = c.directory;
        s.file = c.file;
        const Status result = writesection(ini, c.name, s);
        EXPECT_FALSE(result) << c.name << " " << c.directory << " " << c.file;
        EXPECT_FALSE(result.message().empty());
        // In some rows a valid Feature1 precedes the bad line, so everything must be checked
        // before the first key is written.
        EXPECT_EQ(ini.text(), before) << c.name << " " << c.directory << " " << c.file;
    }
    Tcataloguesection out = threecolumns();
    out.directory = "..\\outside";
    TIniFile ini = profile(before);
    EXPECT_EQ(writesection(ini, "weather", out).message(),
              "The Directory value \"..\\outside\" leads out of the data directory");
}

TEST(Catalogue, ReadSectionForThePage) {
    const TIniFile ini = profile(
        "[weather]\nSeparator=,\nClass=Yes;No;\nFile=w.data\nFiletype=Text\nDirectory=weather\n"
        "Feature1=Real\nFeature2=String\nFeature3=ClassDef\nAvailable=3 1 9 x  \n; a comment\n");
    const Tcataloguesection s = readsection(ini, "weather");
    EXPECT_EQ(s.separator, ",");
    EXPECT_EQ(s.classes, "Yes;No;");
    EXPECT_EQ(s.file, "w.data");
    EXPECT_EQ(s.filetype, "Text");
    EXPECT_EQ(s.directory, "weather");
    EXPECT_EQ(s.featurelines, (Texts{"Feature1=Real", "Feature2=String", "Feature3=ClassDef"}));
    // Available may be in any order: "3 1" ticks columns 1 and 3, while 9, beyond the three
    // columns, "x" and the extra space are ignored. Writing the section again therefore gives "1 3
    // ".
    EXPECT_EQ(s.checked, (std::vector<bool>{true, false, true}));

    TIniFile again;
    ASSERT_TRUE(writesection(again, "weather", s));
    EXPECT_EQ(again.readstring("weather", "Available"), "1 3 ");
}

TEST(Catalogue, DeleteErasesTheWholeSection) {
    TIniFile ini = profile("[a]\nClass=x;\n[b]\nClass=y;\n");
    // The section is found whatever its letter case, and deleting one that does not exist changes
    // nothing.
    deletesection(ini, "A");
    EXPECT_EQ(ini.sections(), (Texts{"b"}));
    deletesection(ini, "missing");
    EXPECT_EQ(ini.sections(), (Texts{"b"}));
}

}  // namespace
}  // namespace varno
