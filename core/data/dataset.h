#pragma once
// The definition of one dataset: where its data file lies, how its lines are
// separated, which columns are used, the kind of each used feature, the class
// names and sizes, and the range or value list of each feature. Built from the
// dataset's catalogue section and its "data.def".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/nodes.h"

namespace varno {

class TIniFile;

struct Tfeaturedef {
    Tfeaturekind kind = ClassDef;
    double low = 0.0;
    double high = 0.0;
    std::vector<std::string> values;   // listed values of a String feature, from 0

    bool operator==(const Tfeaturedef&) const = default;
};

// The kind of a catalogue word, compared exactly: "String", "Real" and
// "Integer"; any other word, the empty one included, is the class column.
Tfeaturekind featuretype(std::string_view word);

class Tfoldersearch;

class TData {
public:
    // The definition of the named dataset from its section of the catalogue and
    // the "data.def" under datadir. When the data file is missing the user is
    // offered the folders where it lies; an accepted folder's parent replaces
    // datadir. A section that cannot be read whole leaves the definition
    // without features (catalogued false), a definition file that is missing or
    // corrupt leaves it without counts, ranges and value lists (defined false);
    // either is told through the prompter and never thrown, so a caller going
    // through the whole catalogue goes on with the next dataset. The data file
    // is looked for below the search roots (none: the user's home and the
    // ancestors of datadir). Many datasets made one after the other share
    // one search through search, so that the folders are walked once.
    static TData Create(const TIniFile& catalogue, const std::string& name, std::filesystem::path& datadir,
                        const std::vector<std::filesystem::path>& searchroots = {}, Tfoldersearch* search = nullptr);
    // The same with the catalogue read from its file.
    static TData Create(const std::filesystem::path& cataloguefile, const std::string& name,
                        std::filesystem::path& datadir, const std::vector<std::filesystem::path>& searchroots = {});

    // Counts the kinds of features 1..featurecount, finds the class feature
    // (the last ClassDef) and marks the columns and kinds as read whole.
    void tallyfeatures();

    // The 1-based position of the class named by the text, letter case of A-Z
    // ignored; -1 when it names no class, which is never an index.
    int classindex(std::string_view text) const;
    // The majority class of the set times 10, plus 1 when the set holds more
    // than one class; ties go to the first class.
    int majorityclass(const Tnode& set) const;

    // The dataset's categories, each a small code (categories.cpp): the
    // kinds of its features (10 discrete, 21 integer, 22 real, 30 mixed);
    // its instances, its features (the class included) and its classes,
    // each 1 small, 2 medium or 3 large by the limits; 2 when one class
    // holds more than p percent of the instances, else 1.
    int featurekind() const;
    int instancesize(std::int32_t a, std::int32_t b) const;
    int featuresize(std::int32_t a, std::int32_t b) const;
    int classsize(std::int32_t a) const;
    int dominance(std::int32_t p) const;

    std::string name;
    std::filesystem::path datafile;
    std::filesystem::path datafiledir;
    std::string directory;
    std::vector<std::string> classes;      // entry i (from 0) is class i + 1
    std::int32_t classfeature = 0;
    std::int32_t featurecount = 0;
    std::int32_t inputcount = 0;
    std::int32_t instancecount = 0;
    std::int32_t classdefcount = 0;
    std::int32_t stringcount = 0;
    std::int32_t numericcount = 0;
    std::int32_t integercount = 0;
    std::int32_t realcount = 0;
    std::int32_t classcount = 0;
    std::vector<std::int32_t> classsizes;  // from 1; entry 0 unused
    std::vector<Tfeaturedef> featuredefs;  // from 1; entry 0 unused
    char separator = ' ';
    // columns[k] is the data-file column of feature k, from 1, in increasing
    // order. Only the used columns are held, so a column number as high as
    // the catalogue may name costs nothing.
    std::vector<std::int32_t> columns;
    bool catalogued = false;               // the section's columns and kinds were read whole
    bool defined = false;                  // the definition file was read whole

    bool operator==(const TData&) const = default;
};

}  // namespace varno
