// Saving a dataset from the page's fields: the definition its lines
// describe, the catalogue section and data.def written from its data file.
#include "workbench/engine/datasetsave.h"

#include <gtest/gtest.h>

#include "core/data/datafile.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

using testing::readbytes;
using testing::RecordingPrompter;
using testing::TempFolder;
using testing::writebytes;

// The page's fields for a dataset with three columns, the second one not checked. Tests copy this
// and change single fields.
Tcataloguesection weather() {
    Tcataloguesection s;
    s.separator = ",";
    s.classes = "Yes;No;";
    s.file = "weather.data";
    s.filetype = "Text";
    s.directory = "weather";
    s.featurelines = {"Feature1=Real", "Feature2=String", "Feature3=ClassDef"};
    // Runs parallel to featurelines, one flag per line, so a test that changes one has to change
    // the other.
    s.checked = {true, false, true};
    return s;
}

class Save : public ::testing::Test {
protected:
    void SetUp() override {
        setdecimalseparator('.');
        // Ties the catalogue to a path in this test's own folder; savedataset writes the file
        // there.
        catalogue = TIniFile(folder / "Idtree.ini");
    }
    std::filesystem::path datadir() const { return folder / "Data"; }
    std::filesystem::path definitionfile() const { return datadir() / "weather" / "data.def"; }

    TempFolder folder;
    TIniFile catalogue;
    TDatareader reader;
    // Not handed to savedataset, yet the messages shown during a save are collected here.
    RecordingPrompter prompter;
};

TEST_F(Save, TheCheckedLinesAreTheFeatures) {
    // No data file exists at this point: the definition comes from the fields alone.
    const TData d = pagedefinition("weather", weather(), folder.path());
    EXPECT_EQ(d.featurecount, 2);
    ASSERT_EQ(d.featuredefs.size(), 3u);
    EXPECT_EQ(d.featuredefs[1].kind, Real);
    EXPECT_EQ(d.featuredefs[2].kind, ClassDef);
    // Leaving out the unchecked column renumbers the features while columns remembers where they
    // came from: feature 2 is read from column 3. Entry 0 fills the place before the first
    // feature.
    EXPECT_EQ(d.columns, (std::vector<std::int32_t>{0, 1, 3}));
    EXPECT_EQ(d.classfeature, 2);
    EXPECT_EQ(d.realcount, 1);
    EXPECT_EQ(d.classdefcount, 1);
    EXPECT_EQ(d.separator, ',');
    // Class names are put in lower case, so "Yes" and "yes" in the data count as the same class.
    EXPECT_EQ(d.classes, (std::vector<std::string>{"yes", "no"}));
    EXPECT_EQ(d.datafile, folder / "weather" / "weather.data");

    Tcataloguesection blank = weather();
    // An empty separator field stands for a space. With two class features checked, both are
    // counted, and the later one, feature 2, becomes the class feature.
    blank.separator.clear();
    blank.featurelines = {"Feature1=ClassDef", "Feature2=ClassDef", "Feature3=Integer"};
    blank.checked = {true, true, true};
    const TData two = pagedefinition("weather", blank, folder.path());
    EXPECT_EQ(two.separator, ' ');
    EXPECT_EQ(two.classfeature, 2);
    EXPECT_EQ(two.classdefcount, 2);
    EXPECT_EQ(two.integercount, 1);
}

TEST_F(Save, WritesTheSectionInItsKeyOrderAndDataDefFromTheDataFile) {
    // The blank line is no instance, so three remain: yes twice, in two spellings, and no once.
    // The Real column holds 2.5, 0.5 and 7.
    writebytes(datadir() / "weather" / "weather.data", "2.5,Sunny,yes\r\n\r\n0.5,rain,Yes\r\n7,sunny,no\r\n");
    ASSERT_EQ(savedataset(catalogue, reader, "weather", weather(), datadir()), Tsaved::saved);
    // All three feature lines are written, the unchecked one too; Available carries the checked
    // numbers, each followed by a space.
    EXPECT_EQ(readbytes(folder / "Idtree.ini"),
              "[weather]\r\nSeparator=,\r\nClass=Yes;No;\r\nFile=weather.data\r\nFiletype=Text\r\n"
              "Directory=weather\r\nFeature1=Real\r\nFeature2=String\r\nFeature3=ClassDef\r\nAvailable=1 3 \r\n");
    // Three instances, then 2 of yes and 1 of no, the range 0.5 to 7 and the class names. The
    // unchecked String column leaves no trace.
    EXPECT_EQ(readbytes(definitionfile()), "3\r\n2\r\n1\r\n0.5;7\r\nyes;no;\r\n");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Save, AFileWithoutInstancesKeepsTheStartValuesOfARange) {
    // The file can be read but holds no instance, which is a successful save and not a failure.
    writebytes(datadir() / "weather" / "weather.data", "\r\n");
    Tcataloguesection s = weather();
    s.featurelines = {"Feature1=Integer", "Feature2=ClassDef"};
    s.checked = {true, true};
    ASSERT_EQ(savedataset(catalogue, reader, "weather", s, datadir()), Tsaved::saved);
    // The low bound starts at the largest value and the high bound at the smallest, so that a
    // first value would replace both. With no value read they are written as they are.
    EXPECT_EQ(readbytes(definitionfile()), "0\r\n0\r\n0\r\n2147483647;-2147483647\r\n\r\n");
}

TEST_F(Save, AnUnreadableDataFileKeepsDataDefButWritesTheSection) {
    // Only the earlier definition is put in place, not the data file, so the reading has to fail.
    writebytes(definitionfile(), "old\r\n");
    EXPECT_EQ(savedataset(catalogue, reader, "weather", weather(), datadir()), Tsaved::definitionkept);
    EXPECT_EQ(readbytes(definitionfile()), "old\r\n");
    EXPECT_TRUE(catalogue.hassection("weather"));
    // The section must have reached the disk as well as the catalogue in memory.
    EXPECT_TRUE(TIniFile().load(folder / "Idtree.ini"));
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.front(), kFilenotfound);

    // A number that does not read fails the reading whole.
    writebytes(datadir() / "weather" / "weather.data", "2.5,a,yes\r\nx,b,no\r\n");
    // The first row is good and the second has "x" in the Real column. No definition may be made
    // from the good row alone, so the old file stays.
    EXPECT_EQ(savedataset(catalogue, reader, "weather", weather(), datadir()), Tsaved::definitionkept);
    EXPECT_EQ(readbytes(definitionfile()), "old\r\n");
}

TEST_F(Save, ARefusedSectionWritesNothing) {
    // Another section is already on disk, so a refused save can be seen to leave the file byte for
    // byte as it was.
    writebytes(folder / "Idtree.ini", "[other]\r\nClass=a;\r\n");
    ASSERT_TRUE(catalogue.load(folder / "Idtree.ini"));
    Tcataloguesection s = weather();
    // "Class" is the key under which the section stores its class names, so a feature line with
    // that key would collide with it.
    s.featurelines.push_back("Class=Real");
    s.checked.push_back(true);
    EXPECT_EQ(savedataset(catalogue, reader, "weather", s, datadir()), Tsaved::sectionrefused);
    EXPECT_FALSE(catalogue.hassection("weather"));
    EXPECT_EQ(readbytes(folder / "Idtree.ini"), "[other]\r\nClass=a;\r\n");
    EXPECT_FALSE(std::filesystem::exists(definitionfile()));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// data.def is written in the folder the Directory value names: one that
// climbs out of the data directory would put it beside any file out there.
TEST_F(Save, AFolderOrFileLeadingOutOfTheDataDirectoryWritesNothing) {
    // The same readable data lies both outside and inside the data directory, so the refusals
    // below cannot come from a missing file.
    const std::string data = "2.5,Sunny,yes\r\n7,sunny,no\r\n";
    writebytes(folder / "outside" / "weather.data", data);
    writebytes(datadir() / "weather" / "weather.data", data);
    // The first case climbs out by the folder, the second by the file name while the folder itself
    // is harmless.
    for (const auto& [directory, file] : {std::pair<std::string, std::string>{"..\\outside", "weather.data"},
                                          {"weather", "..\\..\\outside\\weather.data"}}) {
        // Each round must show exactly one message of its own.
        prompter.messages.clear();
        Tcataloguesection s = weather();
        s.directory = directory;
        s.file = file;
        EXPECT_EQ(savedataset(catalogue, reader, "weather", s, datadir()), Tsaved::sectionrefused) << directory;
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_NE(prompter.messages.front().find("leads out of the data directory"), std::string::npos);
        EXPECT_FALSE(catalogue.hassection("weather"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Idtree.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder / "outside" / "data.def"));
    EXPECT_FALSE(std::filesystem::exists(definitionfile()));

    // A File value beginning with a separator is read in the dataset's
    // folder, as the catalogue's readers take it.
    Tcataloguesection rooted = weather();
    // Joining paths with / lets a right side that starts at the root replace the folder before it,
    // so the leading separator has to go before the join.
    rooted.file = "/weather.data";
    EXPECT_EQ(pagedefinition("weather", rooted, datadir()).datafile, datadir() / "weather" / "weather.data");
    EXPECT_EQ(savedataset(catalogue, reader, "weather", rooted, datadir()), Tsaved::saved);
    // The data written above has two instances, and the first line of data.def is their number.
    EXPECT_EQ(readbytes(definitionfile()).substr(0, 3), "2\r\n");
}

TEST_F(Save, RemovedFeatureLinesTakeTheirKeysAlong) {
    writebytes(datadir() / "weather" / "weather.data", "1,a,yes\r\n");
    Tcataloguesection s = weather();
    s.featurelines = {"Feature1=Real", "Feature2=String", "Feature3=String", "Feature4=ClassDef"};
    s.checked = {true, false, false, true};
    ASSERT_EQ(savedataset(catalogue, reader, "weather", s, datadir()), Tsaved::saved);
    // The second save has one feature line fewer. If the key Feature4 stayed behind, reading the
    // section back would return a line the page no longer has.
    s.featurelines = {"Feature1=Real", "Feature2=String", "Feature3=ClassDef"};
    s.checked = {true, false, true};
    ASSERT_EQ(savedataset(catalogue, reader, "weather", s, datadir()), Tsaved::saved);
    EXPECT_FALSE(catalogue.haskey("weather", "Feature4"));
    EXPECT_EQ(readsection(catalogue, "weather").featurelines, s.featurelines);
}

}  // namespace
}  // namespace varno
