// The demo catalogue and its datasets: every dataset defines whole, its data
// file reads into the counts its "data.def" holds, and that "data.def" is what
// the reader and the definition writer make of the data file today.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "core/data/dataset.h"
#include "core/data/definitionfile.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

// VARNO_SOURCE_DIR must be defined as a string when compiling; the tests then read the demo folder
// in place, so nothing here may write to it.
const std::filesystem::path kDemo = std::filesystem::path(VARNO_SOURCE_DIR) / "demo";

// The expected values of one dataset. classsizes runs parallel to classes and has no slot 0,
// unlike TData. kinds is the set of kinds allowed for features other than the class, not one entry
// per feature.
struct Demoset {
    std::string name;
    int features;
    int classfeature;
    std::vector<std::string> classes;
    std::vector<int> classsizes;
    std::vector<Tfeaturekind> kinds;   // String, Real, Integer counts checked through these
};

// The order matters, because the names are compared with the catalogue's as a sequence. features
// includes the class: iris has 5, the fifth being the class.
const std::vector<Demoset>& demosets() {
    static const std::vector<Demoset> sets = {
        {"breast-cancer", 10, 10, {"no-recurrence-events", "recurrence-events"}, {201, 85}, {String}},
        {"credit-g", 21, 21, {"good", "bad"}, {700, 300}, {String, Integer}},
        {"iris", 5, 5, {"iris-setosa", "iris-versicolor", "iris-virginica"}, {50, 50, 50}, {Real}},
        {"vote", 17, 17, {"democrat", "republican"}, {267, 168}, {String}},
        {"wine", 14, 14, {"class_0", "class_1", "class_2"}, {59, 71, 48}, {Real, Integer}},
    };
    return sets;
}

TIniFile democatalogue() {
    TIniFile catalogue;
    // The ASSERT macros return without a value and so cannot be used in a function that returns
    // one; after a failed load the tests go on with whatever the catalogue holds.
    EXPECT_TRUE(catalogue.load(kDemo / kCataloguename));
    return catalogue;
}

TEST(Demo, TheCatalogueListsEveryDemoDataset) {
    std::vector<std::string> names;
    for (const Demoset& d : demosets()) names.push_back(d.name);
    EXPECT_EQ(datasetnames(democatalogue()), names);
}

TEST(Demo, EveryDatasetDefinesWholeAndReadsIntoItsCounts) {
    const TIniFile catalogue = democatalogue();
    for (const Demoset& d : demosets()) {
        // A fresh copy for each dataset, passed to Create and compared afterwards: with the data
        // at hand, the folder must come back unchanged.
        std::filesystem::path datadir = kDemo;
        const TData data = TData::Create(catalogue, d.name, datadir, {kDemo});
        EXPECT_EQ(datadir, kDemo);
        ASSERT_TRUE(data.catalogued && data.defined) << d.name;
        EXPECT_EQ(data.featurecount, d.features) << d.name;
        EXPECT_EQ(data.classfeature, d.classfeature) << d.name;
        EXPECT_EQ(data.classes, d.classes) << d.name;
        // Puts the unused slot 0 in front, so iris is compared as 0, 50, 50, 50.
        std::vector<std::int32_t> sizes = {0};
        sizes.insert(sizes.end(), d.classsizes.begin(), d.classsizes.end());
        EXPECT_EQ(data.classsizes, sizes) << d.name;

        TDatareader reader;
        Pnode set;
        // Fatal on failure, since the loop below dereferences set.
        ASSERT_TRUE(reader.loaddatafile(set, data.datafile, data)) << d.name;
        EXPECT_EQ(reader.instancecount(), data.instancecount) << d.name;
        // Recounts the classes from the rows themselves, so the sizes in data.def are checked
        // against the data and not just against the table above.
        std::vector<int> counted(d.classes.size() + 1, 0);
        for (const Telement& e : set->instances) {
            const int c = data.classindex(e.features[static_cast<std::size_t>(data.classfeature)].text);
            // An index below 1 is not one of the classes; stopping here also keeps a negative one
            // from being used as a subscript.
            ASSERT_GE(c, 1) << d.name;
            ++counted[static_cast<std::size_t>(c)];
            for (int k = 1; k <= data.featurecount; ++k) {
                const Tfeaturekind kind = data.featuredefs[static_cast<std::size_t>(k)].kind;
                // The class kind is not listed in kinds, and its text was already checked through
                // classindex.
                if (kind == ClassDef) continue;
                EXPECT_NE(std::find(d.kinds.begin(), d.kinds.end(), kind), d.kinds.end()) << d.name << " " << k;
                // Missing texts are filled: a String value is one of the listed ones.
                if (kind == String) {
                    const auto& values = data.featuredefs[static_cast<std::size_t>(k)].values;
                    EXPECT_NE(std::find(values.begin(), values.end(), e.features[static_cast<std::size_t>(k)].text),
                              values.end())
                        << d.name << " " << k;
                }
            }
        }
        // Slot 0 is left out to match the table's layout.
        EXPECT_EQ(std::vector<int>(counted.begin() + 1, counted.end()), d.classsizes) << d.name;
    }
}

TEST(Demo, EveryDefinitionFileIsWhatTheDataFileGivesToday) {
    // This test has no fixture to set the separator, and a comma would change the bytes of each
    // Real range.
    setdecimalseparator('.');
    const TIniFile catalogue = democatalogue();
    for (const Demoset& d : demosets()) {
        // A new folder per dataset keeps the demo's own data.def out of reach, so the file
        // compared below can only come from the writer.
        testing::TempFolder folder;
        std::filesystem::path datadir = folder.path();
        const std::string file = catalogue.readstring(d.name, "File");
        const std::string directory = catalogue.readstring(d.name, "Directory");
        // copy_file does not create missing folders.
        std::filesystem::create_directories(datasetfolder(datadir, directory));
        std::filesystem::copy_file(datasetfolder(kDemo, directory) / file, datasetfolder(datadir, directory) / file);

        // Without a "data.def" yet, only the catalogue's part is defined.
        const TData data = TData::Create(catalogue, d.name, datadir, {folder.path()});
        // The reader works here from the catalogue's part alone, which is how a first data.def can
        // be made at all.
        TDatareader reader;
        Pnode set;
        ASSERT_TRUE(reader.loaddatafile(set, data.datafile, data)) << d.name;
        const std::filesystem::path written = datasetfolder(datadir, directory) / kDefinitionname;
        ASSERT_TRUE(writedefinition(written, *set, data)) << d.name;
        // Compares bytes, so a change in number format, value order or line ends fails here even
        // if the file would still read the same. The demo files then have to be regenerated along
        // with the change.
        EXPECT_EQ(testing::readbytes(written), testing::readbytes(datasetfolder(kDemo, directory) / kDefinitionname))
            << d.name << ": run scripts/define-demo";
    }
}

}  // namespace
}  // namespace varno
