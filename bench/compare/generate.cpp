/*
 * Generates two synthetic datasets with fixed seeds and stores them as files that a run can load.
 * The two writers build text lines and a column description in memory, then hand both to one
 * shared routine. That routine writes the data file and catalogue section first, then reads the
 * data back through the catalogue to derive the definition file and the stored split, so its steps
 * depend on their order. Paths come from a single helper, which lets a caller learn where the
 * continuous set lies without writing it.
 */
#include "bench/compare/generate.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "core/data/dataset.h"
#include "core/data/definitionfile.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "platform/random.h"

namespace varno::compare {
namespace fs = std::filesystem;
namespace {

// Seeds the split separately from the values, so the same data file is halved the same way each
// time it is generated.
constexpr int kSplitseed = 4711;

// A value near the standard normal: the sum of four uniform draws, centred
// and scaled to unit spread.
double normal(TRandom& random) {
    // A uniform draw has mean 1/2 and variance 1/12, so four sum to mean 2 and variance 1/3, and
    // sqrt(3) brings the spread to 1. Results stay within about 3.46 of zero, with no longer
    // tails.
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) sum += random.draw(1000000) / 1000000.0;
    return (sum - 2.0) * std::sqrt(3.0);
}

struct Tcolumns {
    // The class must come last: the feature count is this size less one.
    std::vector<std::string> kinds;   // the catalogue word of each column, the class last
    std::vector<std::string> classes;
};

constexpr int kContinuousfeatures = 100;
const char* const kContinuousname = "generated-continuous";

// Where a dataset's files go.
Tgenerated filesof(const fs::path& datadir, const std::string& name, int instances, int features) {
    Tgenerated made;
    made.name = name;
    made.datafile = datadir / name / (name + ".data");
    // The 1 picks the first stored run's pair of files. Nothing here touches the disk, and
    // instances is recorded as given, not counted from a file.
    std::tie(made.trainfile, made.testfile) = storedsplitfiles(datadir / name, 1);
    made.instances = instances;
    made.features = features;
    return made;
}

// Writes the catalogue section, the data file, the definition file and the
// stored split of one dataset.
Tgenerated writedataset(const fs::path& datadir, const std::string& name, const Tcolumns& columns,
                        const std::vector<std::string>& lines) {
    const fs::path folder = datadir / name;
    fs::create_directories(folder);
    const Tgenerated made =
        filesof(datadir, name, static_cast<int>(lines.size()), static_cast<int>(columns.kinds.size()) - 1);
    {
        // The inner scope closes the stream, flushing the last buffered lines before the reader
        // opens the same file below.
        std::ofstream out(made.datafile, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
        if (!out) throw std::runtime_error("cannot write " + made.datafile.string());
    }

    const fs::path cataloguefile = datadir / kCataloguename;
    TIniFile catalogue(cataloguefile);
    // A catalogue that does not exist yet is a normal start, but one that exists and fails to load
    // stops the work rather than being overwritten. Loading first keeps the other dataset's
    // section.
    if (fs::exists(cataloguefile) && !catalogue.load(cataloguefile))
        throw std::runtime_error("cannot read " + cataloguefile.string());
    // Clears the old section so that no Feature entries remain from an earlier layout with more
    // columns.
    catalogue.erasesection(name);
    std::string classvalue, available;
    for (const std::string& c : columns.classes) classvalue += c + ";";
    // Columns are numbered from 1 and the class is included: three columns give "1 2 3 ", and the
    // classes yes and no give "yes;no;".
    for (std::size_t i = 1; i <= columns.kinds.size(); ++i) available += formatint(static_cast<int>(i)) + " ";
    const std::vector<std::pair<std::string, std::string>> entries = [&] {
        std::vector<std::pair<std::string, std::string>> e{
            {"Separator", ","}, {"Class", classvalue}, {"File", made.datafile.filename().string()},
            {"Filetype", "Text"}, {"Directory", name}};
        for (std::size_t i = 0; i < columns.kinds.size(); ++i)
            e.emplace_back("Feature" + formatint(static_cast<int>(i + 1)), columns.kinds[i]);
        e.emplace_back("Available", available);
        return e;
    }();
    for (const auto& [key, value] : entries)
        if (!catalogue.writestring(name, key, value)) throw std::runtime_error("cannot write " + cataloguefile.string());
    if (!catalogue.save()) throw std::runtime_error("cannot write " + cataloguefile.string());

    fs::path dir = datadir;
    const TData data = TData::Create(catalogue, name, dir, {datadir});
    TDatareader reader;
    Pnode set;
    if (!reader.loaddatafile(set, data.datafile, data)) throw std::runtime_error("cannot read " + name);
    // The definition is written while set still holds all the instances; after the half split,
    // part of them are in test.
    if (!writedefinition(folder / kDefinitionname, *set, data))
        throw std::runtime_error("cannot define " + name);
    TRandom random(kSplitseed);
    Pnode test;
    reader.halfsplit(*set, test, random);
    // The call takes just the two paths, so the split comes from what the reader holds. It has to
    // be the same reader, after its halfsplit.
    if (!reader.writesplitfiles(made.trainfile, made.testfile))
        throw std::runtime_error("cannot store the split of " + name);
    return made;
}

}  // namespace

Tgenerated continuousfiles(const fs::path& datadir, int instances) {
    return filesof(datadir, kContinuousname, instances, kContinuousfeatures);
}

Tgenerated writecontinuous(const fs::path& datadir, int instances) {
    constexpr int kFeatures = kContinuousfeatures;
    // Values, label noise and redraws share this one sequence, so adding, dropping or reordering a
    // draw changes everything generated after it.
    TRandom random(1234);
    Tcolumns columns;
    columns.kinds.assign(kFeatures, "Real");
    columns.kinds.emplace_back("ClassDef");
    columns.classes = {"yes", "no"};
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(instances));
    std::vector<double> x(kFeatures);
    for (int i = 0; i < instances; ++i) {
        std::string line;
        for (int k = 0; k < kFeatures; ++k) {
            // Column k is centred on 0, 10 or 20 with a spread of 1 to 7. For k = 8 that is a
            // centre of 20 and a spread of 2. The score below uses this full value, while the file
            // gets 6 significant digits.
            x[static_cast<std::size_t>(k)] = normal(random) * (1.0 + k % 7) + (k % 3) * 10.0;
            line += formatgeneral(x[static_cast<std::size_t>(k)], 6) + ",";
        }
        // A few features decide, with interactions, and one label in ten is drawn at random.
        const double score = (x[0] - 0.0) + 0.5 * (x[1] - 10.0) * (x[2] - 20.0) / 3.0 - 0.4 * x[3] +
                             0.3 * std::fabs(x[4] - 10.0) - 1.2;
        int c = score > 0.0 ? 0 : 1;
        // The redraw can hit the label already set, so about one label in twenty really changes.
        // With the features at their centres the score is -1.2, which gives "no".
        if (random.draw(10) == 0) c = random.draw(2);
        line += columns.classes[static_cast<std::size_t>(c)];
        lines.push_back(std::move(line));
    }
    return writedataset(datadir, kContinuousname, columns, lines);
}

Tgenerated writemixed(const fs::path& datadir, int instances) {
    static const char* const kWords[] = {"red", "green", "blue", "cyan", "black", "white", "amber", "olive"};
    constexpr int kStrings = 10, kIntegers = 20, kReals = 20;
    TRandom random(5678);
    Tcolumns columns;
    for (int k = 0; k < kStrings; ++k) columns.kinds.emplace_back("String");
    for (int k = 0; k < kIntegers; ++k) columns.kinds.emplace_back("Integer");
    for (int k = 0; k < kReals; ++k) columns.kinds.emplace_back("Real");
    columns.kinds.emplace_back("ClassDef");
    columns.classes = {"north", "east", "south", "west"};
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(instances));
    for (int i = 0; i < instances; ++i) {
        std::string line;
        int word0 = 0, word1 = 0;
        std::int32_t int0 = 0;
        double real0 = 0.0, real1 = 0.0;
        for (int k = 0; k < kStrings; ++k) {
            // The number of words runs from 2 to 8 and then starts again at 2 for k = 7. Its
            // largest value equals the length of kWords, so a higher modulus would index past the
            // end.
            const int w = random.draw(2 + k % 7);
            if (k == 0) word0 = w;
            if (k == 1) word1 = w;
            line += std::string(kWords[w]) + ",";
        }
        for (int k = 0; k < kIntegers; ++k) {
            const std::int32_t v = random.draw(k % 2 == 0 ? 100 : 5000);
            if (k == 0) int0 = v;
            line += formatint(v) + ",";
        }
        for (int k = 0; k < kReals; ++k) {
            const double v = normal(random) * (1.0 + k % 5);
            if (k == 0) real0 = v;
            if (k == 1) real1 = v;
            line += formatgeneral(v, 6) + ",";
        }
        // Two independent tests form the class number 0 to 3: word "green" with integer 70 gives 1
        // + 2 = 3, "west".
        int c = (word0 == 1 ? 1 : 0) + (int0 > 50 ? 2 : 0);
        // Mirrors the class, swapping north with west and east with south, so the reals matter
        // only in combination with the second word. The "west" above becomes "north".
        if (real0 + 0.5 * real1 > 1.5 && word1 != 0) c = 3 - c;
        if (random.draw(8) == 0) c = random.draw(4);
        line += columns.classes[static_cast<std::size_t>(c)];
        lines.push_back(std::move(line));
    }
    return writedataset(datadir, "generated-mixed", columns, lines);
}

}  // namespace varno::compare
