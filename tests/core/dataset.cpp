/*
 * Checks how a section of the catalogue becomes a TData: classes, separator, used columns and
 * feature kinds, the place of the data file, and what the definition file data.def adds. Tests
 * hand the section's keys to create(), which parses them and calls TData::Create, then look at the
 * result and at the boxes Scriptedprompter kept. Two flags tell how far a build came: catalogued
 * when the section's columns could be used, defined when data.def was read as well. The data
 * directory is shared state, since Create changes it when an offered folder is accepted, and the
 * Offer tests follow that path.
 */
#include "core/data/dataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/data/catalogue.h"
#include "core/run/prompter.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writebytes;
using Texts = std::vector<std::string>;

// Answers OK/Cancel boxes from a script (Cancel once it runs out) and keeps
// every text shown.
class Scriptedprompter : public Prompter {
public:
    void message(const std::string& text) override { messages.push_back(text); }
    bool confirm(const std::string& text) override {
        // The text is kept before the answer is looked up, so a cancelled offer is recorded too.
        offers.push_back(text);
        if (answers.empty()) return false;
        const bool ok = answers.front();
        answers.pop_front();
        return ok;
    }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }

    std::deque<bool> answers;
    Texts messages;
    Texts offers;
};

class Dataset : public ::testing::Test {
protected:
    // setprompter returns the prompter it replaces. TearDown puts that one back, because boxes
    // goes away with the fixture and a pointer left to it would dangle.
    void SetUp() override { previous = setprompter(&boxes); }
    void TearDown() override { setprompter(previous); }

    TData create(const std::string& section, const std::string& name = "d") {
        // The header line is added here, so section holds keys only. datadir is the fixture's own
        // member and may come back changed; the list after it names the folders searched when the
        // data file is not in its place.
        catalogue.parse("[" + name + "]\n" + section);
        return TData::Create(catalogue, name, datadir, {temp.path()});
    }

    TempFolder temp;
    // Initialized from temp, so temp has to stay declared above it.
    fs::path datadir = temp / "data";
    TIniFile catalogue;
    Scriptedprompter boxes;
    Prompter* previous = nullptr;
};

TEST(Featuretype, KindWordsCompareExactly) {
    struct Case {
        std::string word;
        Tfeaturekind kind;
    };
    // A word other than the exact names falls to ClassDef without an error: "real" in lower case
    // or "Real " with a blank after it makes a class column.
    const Case cases[] = {{"String", String}, {"Real", Real},         {"Integer", Integer}, {"ClassDef", ClassDef},
                          {"real", ClassDef}, {"", ClassDef},         {"Real ", ClassDef},  {"STRING", ClassDef}};
    for (const Case& c : cases) EXPECT_EQ(featuretype(c.word), c.kind) << c.word;
}

TEST_F(Dataset, EmptyNameGivesAnEmptyDefinition) {
    // The catalogue does hold a section under the empty name, with usable keys, and still nothing
    // is taken from it and no box appears.
    const TData d = create("Class=a;\nAvailable=1 \nFeature1=Real\n", "");
    EXPECT_EQ(d.classcount, 0);
    EXPECT_EQ(d.featurecount, 0);
    EXPECT_TRUE(d.datafile.empty());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(Dataset, ClassValue) {
    struct Case {
        std::string value;
        Texts classes;
    };
    // A semicolon at the end adds no class, but an empty text between two of them is kept as one:
    // "a;;b" has three classes. Names are lowered and keep their inner blanks.
    const Case cases[] = {
        {"Yes;No;", {"yes", "no"}},
        {"Yes;No", {"yes", "no"}},
        {"a;;b", {"a", "", "b"}},
        {"Big One;", {"big one"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const TData d = create("Class=" + c.value + "\n");
        EXPECT_EQ(d.classes, c.classes) << c.value;
        EXPECT_EQ(d.classcount, static_cast<int>(c.classes.size()));
        // Class sizes are indexed by class number from 1, so there is one slot more than there are
        // classes.
        EXPECT_EQ(d.classsizes.size(), c.classes.size() + 1);
    }
}

TEST_F(Dataset, SeparatorIsTheFirstCharacterOrABlank) {
    EXPECT_EQ(create("Separator=;,\n").separator, ';');
    EXPECT_EQ(create("Separator=\n").separator, ' ');
    EXPECT_EQ(create("Class=a;\n").separator, ' ');
}

TEST_F(Dataset, AvailableColumns) {
    const std::string keys = "Feature1=Real\nFeature2=String\nFeature3=Integer\nFeature4=ClassDef\n";
    struct Case {
        std::string available;
        std::vector<std::int32_t> columns;
    };
    const Case cases[] = {
        {"1 2 4 ", {0, 1, 2, 4}},
        {"1 2 4", {0, 1, 2, 4}},
        {"4 1 2 ", {0, 1, 2, 4}},  // read sorted
        {"2 4 1 2 ", {0, 1, 2, 4}},  // a column is used once
        {"3", {0, 3}},
        {"", {0}},
    };
    for (const Case& c : cases) {
        boxes.messages.clear();
        const TData d = create(keys + "Available=" + c.available + "\n");
        EXPECT_TRUE(d.catalogued) << c.available;
        EXPECT_EQ(d.columns, c.columns) << c.available;
        EXPECT_EQ(d.featurecount, static_cast<int>(c.columns.size()) - 1);
        ASSERT_EQ(d.featuredefs.size(), c.columns.size());
        for (std::size_t k = 1; k < c.columns.size(); ++k) {
            const auto column = static_cast<std::size_t>(c.columns[k]);
            // This table is indexed by column and not by feature: for "3" feature 1 is column 3,
            // an Integer. Its entry 0 is a filler, as the columns compared here start at 1.
            const Tfeaturekind want[] = {ClassDef, Real, String, Integer, ClassDef};
            EXPECT_EQ(d.featuredefs[k].kind, want[column]) << c.available << " feature " << k;
        }
        // Only the missing definition file is told.
        ASSERT_EQ(boxes.messages.size(), 1u) << c.available;
        // With a start of 0, rfind can match only at the beginning, so a result of 0 means the
        // text starts with the error number.
        EXPECT_EQ(boxes.messages[0].rfind("Error 1003", 0), 0u);
    }
}

TEST_F(Dataset, AvailableOutsideTheColumnsLeavesTheDatasetWithoutFeatures) {
    const std::string keys = "Class=yes;no;\nFeature1=Real\nFeature2=String\nFeature3=ClassDef\n";
    // Columns must be whole numbers from 1 to the highest Feature key, parted by single blanks. "0
    // 1 " and "-1 " lie below the range and "1 4 " above it, as the last key is 3. "1  2 " and "
    // 1" have a blank too many, 99999999999 does not fit 32 bits, and "x" and "2.0" are no whole
    // numbers.
    const std::string values[] = {"0 1 ", "1 4 ", "1  2 ", " 1", "1 x ", "-1 ", "1 99999999999 ", "1 2.0 "};
    for (const std::string& available : values) {
        boxes.messages.clear();
        const TData d = create(keys + "Available=" + available + "\n");
        EXPECT_FALSE(d.catalogued) << available;
        EXPECT_FALSE(d.defined);
        EXPECT_EQ(d.featurecount, 0);
        // What is left in both vectors is the filler at 0, so a loop over features from 1 finds
        // none.
        EXPECT_EQ(d.featuredefs.size(), 1u);
        EXPECT_EQ(d.columns.size(), 1u);
        EXPECT_EQ(d.classfeature, 0);
        EXPECT_EQ(d.classes, (Texts{"yes", "no"}));  // what the section gives is kept
        ASSERT_EQ(boxes.messages.size(), 1u) << available;
        EXPECT_NE(boxes.messages[0].find("d data set"), std::string::npos) << boxes.messages[0];
        EXPECT_NE(boxes.messages[0].find("Available"), std::string::npos) << boxes.messages[0];
    }
}

// A column number as high as a key can name costs no more than a low one:
// only the used columns are held.
TEST_F(Dataset, AHighColumnNumberHoldsOnlyTheUsedColumns) {
    const TData d = create("Feature2147483647=ClassDef\nFeature1=Real\nAvailable=1 2147483647\n");
    ASSERT_TRUE(d.catalogued);
    EXPECT_EQ(d.columns, (std::vector<std::int32_t>{0, 1, 2147483647}));
    EXPECT_EQ(d.featurecount, 2);
    // The class feature is told by its place among the used columns, 2, and not by its column
    // number.
    EXPECT_EQ(d.classfeature, 2);
    // Capacity is checked besides the contents because a vector once grown to the column number
    // and then shrunk would still hold that memory.
    EXPECT_LT(d.columns.capacity(), 16u);
}

// Split files and definition files are written in the dataset's folder, so a
// Directory or File value leading out of the data directory refuses the
// section before any file is looked for or offered.
TEST_F(Dataset, DirectoryOrFileLeadingOutOfTheDataDirectoryIsRefused) {
    // The files outside do exist and the definition is complete, so it is the path that gets the
    // section refused and not a missing file.
    writebytes(temp / "outside" / "weather.data", "x");
    writebytes(temp / "outside" / "data.def", "14\r\n9\r\n5\r\nsunny;\r\n64;85\r\n65;96\r\nyes;no;\r\n");
    const std::string keys = "Class=yes;no;\nFeature1=String\nFeature2=Real\nFeature3=ClassDef\nAvailable=1 2 3 \n";
    struct Case {
        std::string directory;
        std::string file;
        std::string refused;
    };
    // The data directory is temp/data, so the first two directories both end at temp/outside;
    // backslashes part folders just as slashes do. In the fourth case the Directory is good and
    // the File climbs out of it by two steps. The length 8 in the last case keeps the NUL at the
    // end of the name.
    const Case cases[] = {
        {"..\\outside", "weather.data", "Directory value \"..\\outside\""},
        {"weather/../../outside", "weather.data", "Directory value \"weather/../../outside\""},
        {"..", "outside/weather.data", "Directory value \"..\""},
        {"weather", "..\\..\\outside\\weather.data", "File value \"..\\..\\outside\\weather.data\""},
        {std::string("weather\0", 8), "weather.data", "Directory value"},
    };
    for (const Case& c : cases) {
        boxes.messages.clear();
        // An OK waits in the script, so an offer made by mistake would be accepted and show up as
        // a changed datadir.
        boxes.answers = {true};
        const fs::path before = datadir;
        const TData d = create(keys + "Directory=" + c.directory + "\nFile=" + c.file + "\n", "weather");
        EXPECT_FALSE(d.catalogued) << c.directory;
        EXPECT_FALSE(d.defined);
        EXPECT_EQ(d.featurecount, 0);
        EXPECT_TRUE(d.datafile.empty());
        EXPECT_TRUE(boxes.offers.empty());
        EXPECT_EQ(datadir, before);
        ASSERT_EQ(boxes.messages.size(), 1u) << c.directory;
        EXPECT_EQ(boxes.messages[0].rfind("The catalogue section of the weather data set can not be read: the " +
                                              c.refused,
                                          0),
                  0u)
            << boxes.messages[0];
        EXPECT_NE(boxes.messages[0].find("leads out of the data directory"), std::string::npos);
    }
}

// A File value that begins with a separator or names a folder lies in the
// dataset's folder all the same.
TEST_F(Dataset, TheFileValueIsTakenBelowTheDatasetFolder) {
    writebytes(datadir / "weather" / "weather.data", "x");
    writebytes(datadir / "weather" / "sub" / "weather.data", "x");
    const std::string keys = "Class=yes;no;\nFeature1=ClassDef\nAvailable=1 \nDirectory=weather\n";
    EXPECT_EQ(create(keys + "File=/weather.data\n", "weather").datafile, datadir / "weather" / "weather.data");
    EXPECT_EQ(create(keys + "File=\\weather.data\n", "weather").datafile, datadir / "weather" / "weather.data");
    const TData sub = create(keys + "File=sub\\weather.data\n", "weather");
    EXPECT_EQ(sub.datafile, datadir / "weather" / "sub" / "weather.data");
    // The folder follows the File value into sub and ends in a slash. Paths with and without that
    // slash compare as different, so it is part of what is checked.
    EXPECT_EQ(sub.datafiledir, fs::path((datadir / "weather" / "sub").string() + "/"));
    EXPECT_TRUE(boxes.offers.empty());
}

TEST_F(Dataset, FeatureKindsAndCounts) {
    // Column 3 has no key and is still accepted, because the bound for Available is the highest
    // key, here 8. A missing key below that bound gives a class column instead of refusing the
    // section.
    const TData d = create(
        "Feature1=real\nFeature2=\nFeature4=String\nFeature5=Integer\nFeature6=Real\nFeature7=ClassDef\n"
        "Feature8=String\nAvailable=1 2 3 4 5 6 7 8 \n");
    // Lower-case "real", an empty value and a missing key (column 3) give the class kind.
    const Tfeaturekind want[] = {ClassDef, ClassDef, ClassDef, ClassDef, String, Integer, Real, ClassDef, String};
    ASSERT_EQ(d.featurecount, 8);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(d.featuredefs[static_cast<std::size_t>(k)].kind, want[k]) << k;
    EXPECT_EQ(d.classfeature, 7);  // the last class column
    // Columns 1, 2, 3 and 7 are of the class kind. The numeric count further down is the Integer
    // of column 5 and the Real of column 6 together.
    EXPECT_EQ(d.classdefcount, 4);
    EXPECT_EQ(d.stringcount, 2);
    EXPECT_EQ(d.integercount, 1);
    EXPECT_EQ(d.realcount, 1);
    EXPECT_EQ(d.numericcount, 2);
}

TEST_F(Dataset, TwoClassDefFeatures) {
    const TData d = create("Feature1=ClassDef\nFeature2=Real\nFeature3=ClassDef\nAvailable=1 2 3 \n");
    // Both class columns are counted, but the later one becomes the class feature.
    EXPECT_EQ(d.classfeature, 3);
    EXPECT_EQ(d.classdefcount, 2);
}

// The keys without a header: create() adds it, and the tests that write a whole catalogue put it
// in front themselves.
const std::string kWeather =
    "Separator=,\nClass=Yes;No;\nFile=weather.data\nFiletype=Text\nDirectory=weather\n"
    "Feature1=String\nFeature2=Real\nFeature3=Integer\nFeature4=ClassDef\nAvailable=1 2 3 4 \n";

TEST_F(Dataset, ReadsTheSectionAndTheDefinitionFile) {
    writebytes(datadir / "weather" / "weather.data", "sunny,85,85,no\n");
    // The lines are the instance count, one size for each class (9 for yes, 5 for no), then one
    // line per feature: the values of a String, low and high of a Real or an Integer, and the
    // class values. The comma in "85,5" is a decimal separator and reads as 85.5.
    writebytes(datadir / "weather" / "data.def", "14\r\n9\r\n5\r\nsunny;overcast;rainy;\r\n64;85,5\r\n65;96\r\nyes;no;\r\n");
    const TData d = create(kWeather, "weather");
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(boxes.offers.empty());
    EXPECT_TRUE(d.catalogued);
    EXPECT_TRUE(d.defined);
    EXPECT_EQ(d.name, "weather");
    EXPECT_EQ(d.separator, ',');
    EXPECT_EQ(d.directory, "weather");
    EXPECT_EQ(d.datafile, datadir / "weather" / "weather.data");
    EXPECT_EQ(d.datafiledir, fs::path((datadir / "weather").string() + "/"));
    EXPECT_EQ(d.instancecount, 14);
    EXPECT_EQ(d.classsizes, (std::vector<std::int32_t>{0, 9, 5}));
    EXPECT_EQ(d.featuredefs[1].values, (Texts{"sunny", "overcast", "rainy"}));
    EXPECT_EQ(d.featuredefs[2].high, 85.5);
    EXPECT_EQ(d.featuredefs[3].low, 65.0);
    // The 5 equals the three values of feature 1 plus the two number features.
    EXPECT_EQ(d.inputcount, 5);
    EXPECT_EQ(d.datafile, datadir / "weather" / "weather.data");
}

TEST_F(Dataset, DefinitionFileFaultsAreToldAndLeaveTheCatalogueView) {
    writebytes(datadir / "weather" / "weather.data", "x");
    // weather.data is in its place, so no folder is offered and the absent data.def is all there
    // is to tell.
    const TData missing = create(kWeather, "weather");
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0],
              "Error 1003: Data definition file can not be found. Press save data button for weather data set.");
    EXPECT_TRUE(missing.catalogued);
    EXPECT_FALSE(missing.defined);
    EXPECT_EQ(missing.featurecount, 4);
    EXPECT_EQ(missing.instancecount, 0);

    // The file breaks off after the Real's range, with the Integer and class lines lacking. The
    // lines before that are good, yet none is kept: sunny, the 14 and the class sizes are all
    // dropped, and only the zeros sized by the section's two classes remain.
    writebytes(datadir / "weather" / "data.def", "14\r\n9\r\n5\r\nsunny;\r\n64;85\r\n");
    const TData corrupt = create(kWeather, "weather");
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1].rfind("Error 1004: Data definition file is corrupt. ", 0), 0u);
    EXPECT_FALSE(corrupt.defined);
    EXPECT_EQ(corrupt.instancecount, 0);
    EXPECT_EQ(corrupt.classsizes, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_TRUE(corrupt.featuredefs[1].values.empty());
}

TEST_F(Dataset, EveryDatasetOfTheCatalogueIsBuiltPastAFaultyOne) {
    writebytes(datadir / "weather" / "weather.data", "x");
    writebytes(datadir / "weather" / "data.def", "14\r\n9\r\n5\r\nsunny;\r\n64;85\r\n65;96\r\nyes;no;\r\n");
    // Column 7 lies past the only key of broken, so that section is refused with one box. weather
    // is built next from the same catalogue and adds no box of its own.
    catalogue.parse("[broken]\nFeature1=Real\nAvailable=1 7 \n[weather]\n" + kWeather);
    std::vector<TData> all;
    for (const std::string& name : datasetnames(catalogue))
        all.push_back(TData::Create(catalogue, name, datadir, {temp.path()}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].catalogued);
    EXPECT_TRUE(all[1].defined);
    EXPECT_EQ(boxes.messages.size(), 1u);
}

TEST_F(Dataset, CreateFromTheCatalogueFile) {
    writebytes(temp / "Idtree.ini", "[weather]\r\n" + kWeather);
    writebytes(datadir / "weather" / "weather.data", "x");
    writebytes(datadir / "weather" / "data.def", "14\r\n9\r\n5\r\nsunny;\r\n64;85\r\n65;96\r\nyes;no;\r\n");
    const TData d = TData::Create(temp / "Idtree.ini", "weather", datadir, {temp.path()});
    EXPECT_TRUE(d.defined);

    // A folder stands in for the catalogue file here and can not be read as one. The result still
    // carries the name that was asked for, and a single box tells the failure.
    const TData unreadable = TData::Create(temp.path(), "weather", datadir, {temp.path()});
    EXPECT_EQ(unreadable.name, "weather");
    EXPECT_FALSE(unreadable.catalogued);
    EXPECT_EQ(boxes.messages.size(), 1u);
}

class Offer : public Dataset {
protected:
    // The data file lies in two data directories; a third folder holds a file
    // of the same name that is not the dataset's folder.
    void SetUp() override {
        // The base SetUp puts the scripted prompter in place; without this call the offers would
        // go to whichever prompter was set before.
        Dataset::SetUp();
        writebytes(temp / "first" / "weather" / "weather.data", "x");
        writebytes(temp / "second" / "weather" / "weather.data", "x");
        // A definition of no instances, with empty lines for the String and class values. Of the
        // two data directories only second has one, so defined also shows where data.def was read
        // from.
        writebytes(temp / "second" / "weather" / "data.def", "0\r\n0\r\n0\r\n\r\n1;2\r\n1;2\r\n\r\n");
        writebytes(temp / "stray" / "other" / "weather.data", "x");
    }
    // temp belongs to the base class, so it exists before these members are initialized from it.
    const std::string first = "Data directory is:" + (temp / "first").string();
    const std::string second = "Data directory is:" + (temp / "second").string();
};

TEST_F(Offer, OkTakesTheFolderShown) {
    boxes.answers = {true};
    const TData d = create(kWeather, "weather");
    // An OK ends the search for a folder: second also fits but is not shown.
    EXPECT_EQ(boxes.offers, (Texts{first}));
    EXPECT_EQ(datadir, temp / "first");
    EXPECT_EQ(d.datafile, temp / "first" / "weather" / "weather.data");
    EXPECT_FALSE(d.defined);  // data.def is read from the data directory taken
}

TEST_F(Offer, CancelShowsTheNextFolder) {
    boxes.answers = {false, true};
    const TData d = create(kWeather, "weather");
    // The copy in stray/other has the right file name but is not offered, because its folder does
    // not match the section's Directory, weather. What is taken as data directory is the folder
    // above weather.
    EXPECT_EQ(boxes.offers, (Texts{first, second}));
    EXPECT_EQ(datadir, temp / "second");
    EXPECT_EQ(d.datafile, temp / "second" / "weather" / "weather.data");
    EXPECT_EQ(d.datafiledir, fs::path((temp / "second" / "weather").string() + "/"));
    EXPECT_TRUE(d.defined);
}

TEST_F(Offer, CancelOnEveryFolderKeepsTheDataDirectory) {
    boxes.answers = {false, false};
    const TData d = create(kWeather, "weather");
    EXPECT_EQ(boxes.offers, (Texts{first, second}));
    EXPECT_EQ(datadir, temp / "data");
    // With the offers declined, the data file keeps the path the catalogue gives, although no file
    // lies there.
    EXPECT_EQ(d.datafile, temp / "data" / "weather" / "weather.data");
}

TEST_F(Offer, NothingIsOfferedWhenTheFileIsWhereTheCatalogueSays) {
    writebytes(datadir / "weather" / "weather.data", "x");
    create(kWeather, "weather");
    EXPECT_TRUE(boxes.offers.empty());
}

TEST_F(Offer, NothingIsOfferedForAnEmptyFileValue) {
    // The folder fits the Directory value and does hold a file, but an empty File value names
    // nothing to look for.
    writebytes(temp / "first" / "weather" / "x", "x");
    create("Directory=weather\nFile=\n", "weather");
    EXPECT_TRUE(boxes.offers.empty());
    EXPECT_EQ(datadir, temp / "data");
}

TEST_F(Offer, ADeeperDirectoryOffersItsOwnDataDirectory) {
    writebytes(temp / "deep" / "uci" / "weather" / "weather.data", "x");
    boxes.answers = {true};
    create("File=weather.data\nDirectory=uci\\weather\n", "weather");
    // The data directory is what stands above the whole Directory value: deep, not deep/uci. The
    // files in first and second have the right name but lie in no uci folder, so they are not
    // offered.
    EXPECT_EQ(boxes.offers, (Texts{"Data directory is:" + (temp / "deep").string()}));
    EXPECT_EQ(datadir, temp / "deep");
}

// Datasets made one after the other share one walk of the folders, and find
// what a walk of their own finds: 300 whose files are nowhere, one whose file
// lies in another data directory.
TEST_F(Offer, DatasetsShareOneSearch) {
    std::string text = "[weather]\nFile=weather.data\nDirectory=weather\n";
    std::set<std::string> files = {"weather.data"};
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        text += "[gone" + n + "]\nFile=gone" + n + ".data\nDirectory=gone" + n + "\n";
        files.insert("gone" + n + ".data");
    }
    catalogue.parse(text);
    // The search is given the names of all the files at the start, because a single walk has to
    // look for them together.
    Tfoldersearch search(files);
    for (int i = 0; i < 300; ++i) {
        const TData d = TData::Create(catalogue, "gone" + std::to_string(i), datadir, {temp.path()}, &search);
        EXPECT_EQ(d.datafile, datadir / ("gone" + std::to_string(i)) / ("gone" + std::to_string(i) + ".data"));
    }
    EXPECT_TRUE(boxes.offers.empty());
    boxes.answers = {false, true};
    // weather is built after the 300 that find nothing, from the same search, and must still be
    // offered both folders in order. The count below shows that 301 datasets cost one walk.
    TData::Create(catalogue, "weather", datadir, {temp.path()}, &search);
    EXPECT_EQ(boxes.offers, (Texts{first, second}));
    EXPECT_EQ(datadir, temp / "second");
    EXPECT_EQ(search.walks(), 1);
}

TEST_F(Dataset, ClassIndex) {
    const TData d = create("Class=Yes;no;Maybe So;\n");
    struct Case {
        std::string text;
        int index;
    };
    // Case is ignored but the text must match whole, so "maybe" and "yes " with its blank are no
    // classes. Numbers start at 1, and -1 means no match.
    const Case cases[] = {{"YES", 1}, {"yes", 1}, {"No", 2}, {"maybe so", 3}, {"maybe", -1}, {"", -1}, {"yes ", -1}};
    for (const Case& c : cases) EXPECT_EQ(d.classindex(c.text), c.index) << c.text;
}

TEST_F(Dataset, MajorityClass) {
    TData d = create("Class=a;b;c;\nFeature1=Real\nFeature2=ClassDef\nAvailable=1 2 \n");
    auto setof = [](const Texts& classes) {
        Pnode set = newset();
        for (const std::string& c : classes) {
            Telement e;
            // Entry 0 is the filler; the Real is feature 1 and the class is feature 2, which
            // agrees with the classfeature that the section above gives.
            e.features = {{}, {Real, "1", 1.0, 0}, {ClassDef, c, 0.0, 0}};
            addinstance(*set, std::move(e));
        }
        return set;
    };
    struct Case {
        Texts classes;
        int majority;
    };
    // The result packs two things: the class number times ten, plus 1 when counted instances of
    // another class are present. Three b and one a give 2 * 10 + 1 = 21, three c alone give 30. In
    // the fourth case only a is known, so nothing is counted against it and the result is 10; an
    // empty set also gives 10.
    const Case cases[] = {
        {{"b", "a", "b", "B"}, 21},
        {{"c", "c", "C"}, 30},
        {{"a", "b"}, 11},            // a tie goes to the first class
        {{"a", "nothing", "x"}, 10},  // unknown classes are counted nowhere
        {{}, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(d.majorityclass(*setof(c.classes)), c.majority) << c.classes.size();

    d.classfeature = 0;
    // Without a class feature no instance can be counted, so two b give the same 10 as an empty
    // set.
    EXPECT_EQ(d.majorityclass(*setof({"b", "b"})), 10);
    const TData noclasses = create("Feature1=ClassDef\nAvailable=1 \n");
    // With no classes in the section there is no number to give, and the result is 0 even though a
    // class feature exists.
    EXPECT_EQ(noclasses.majorityclass(*setof({"b"})), 0);
}

}  // namespace
}  // namespace varno
