/*
 * Builds the definition of a dataset in stages and answers which class a text or a set of
 * instances belongs to. Creation reads the catalogue section, settles where the data file lies,
 * turns the used columns into features numbered from 1, and last lets readdefinition add what was
 * learnt from the data. A stage that fails tells the user through the prompter and leaves the
 * object as far as it got, so callers look at catalogued and defined before relying on the rest.
 * The caller's datadir is both input and output: a folder the user accepts is used by the later
 * stages and stays with the caller.
 */
#include "core/data/dataset.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <system_error>

#include "core/data/catalogue.h"
#include "core/data/definitionfile.h"
#include "core/run/prompter.h"
#include "platform/arraykit.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool fileexists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// A data directory as the parent-folder helper names it: the root is the
// empty text there.
std::string asdatadir(std::string folder) { return folder.empty() ? std::string("/") : folder; }

// The data directories under which the data file lies in the dataset's own
// folder: for each folder holding a file of that name, the folder as many
// levels up as the Directory value is deep, kept only when the data file
// really lies at that data directory, the Directory and the File value.
std::vector<std::string> datadirectorychoices(const std::string& directory, const std::string& file,
                                              const std::vector<fs::path>& roots, Tfoldersearch* search) {
    const fs::path relative = datasetfolder(fs::path(), directory);
    // Depth is the number of path components, so with a relative path of a/b it is 2, and a hit in
    // /x/a/b leads up to /x.
    const auto depth = static_cast<int>(std::distance(relative.begin(), relative.end()));
    std::vector<std::string> choices;
    const std::vector<std::string> folders = search ? search->folders(file, roots) : findfolders(file, roots);
    for (const std::string& folder : folders) {
        const std::string datadir = asdatadir(parentfolder(folder, depth));
        // A file of the same name may lie in an unrelated folder: /x/c/d also leads up to /x, but
        // counts only if /x/a/b holds the file. Several hits can lead to one data directory, which
        // is then offered once.
        if (fileexists(datafilepath(datadir, directory, file)) &&
            std::find(choices.begin(), choices.end(), datadir) == choices.end())
            choices.push_back(datadir);
    }
    return choices;
}

// Offers each data directory in turn; the first the user accepts replaces datadir.
void offerdatadirectory(const std::string& directory, const std::string& file, fs::path& datadir,
                        const std::vector<fs::path>& roots, Tfoldersearch* search) {
    if (file.empty()) return;
    // Roots given by the caller replace the default ones, which are worked out from the present
    // datadir.
    for (const std::string& choice :
         datadirectorychoices(directory, file, roots.empty() ? searchroots(datadir.string()) : roots, search)) {
        if (prompter().confirm("Data directory is:" + choice)) {
            datadir = choice;
            return;
        }
    }
}

std::string catalogueerror(const std::string& name, const std::string& detail) {
    return "The catalogue section of the " + name + " data set can not be read: " + detail;
}

// The used columns in increasing order, each once; a message when a number is
// not one of the section's columns.
std::optional<std::vector<std::int32_t>> readavailable(const TIniFile& catalogue, const std::string& name) {
    const int columns = cataloguecolumns(catalogue, name);
    std::vector<std::int32_t> used;
    for (const std::string& piece : availablepieces(catalogue.readstring(name, "Available"))) {
        const auto number = parseint(piece);
        if (!number) {
            prompter().message(catalogueerror(name, "the Available value holds \"" + piece +
                                                        "\", which is no column number."));
            return std::nullopt;
        }
        if (*number < 1 || *number > columns) {
            prompter().message(catalogueerror(
                name, "the Available value holds column " + formatint(*number) + ", but the section describes " +
                          (columns == 0 ? std::string("no column.")
                                        : "columns 1 to " + formatint(columns) + " only.")));
            return std::nullopt;
        }
        used.push_back(*number);
    }
    // Sorting comes first because unique drops only neighbouring repeats. The pieces 3, 1, 3
    // become 1, 3, so feature 1 is column 1 and feature 2 is column 3.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

}  // namespace

Tfeaturekind featuretype(std::string_view word) {
    if (word == "String") return String;
    if (word == "Real") return Real;
    if (word == "Integer") return Integer;
    return ClassDef;
}

TData TData::Create(const TIniFile& catalogue, const std::string& name, fs::path& datadir,
                    const std::vector<fs::path>& searchroots, Tfoldersearch* search) {
    TData d;
    d.name = name;
    if (name.empty()) return d;

    const std::string separator = catalogue.readstring(name, "Separator");
    // Only the first character of the value counts; an empty value means a space.
    d.separator = separator.empty() ? ' ' : separator.front();
    d.directory = catalogue.readstring(name, "Directory");
    const std::string file = catalogue.readstring(name, "File");
    d.classes = classnames(catalogue.readstring(name, "Class"));
    d.classcount = static_cast<std::int32_t>(d.classes.size());
    d.classsizes.assign(static_cast<std::size_t>(d.classcount) + 1, 0);
    // Entry 0 is a filler in both lists. With it the table has featurecount + 1 entries even when
    // creation stops early, which is the size readdefinition and writedefinition check for.
    d.featuredefs.resize(1);
    d.columns.assign(1, 0);
    // Split files and definition files are written where these values lead,
    // so a value that leads out of the data directory is refused whole.
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"Directory", d.directory},
                                     std::pair<const char*, const std::string&>{"File", file}}) {
        if (!staysbelow(value)) {
            prompter().message(catalogueerror(name, std::string("the ") + key + " value \"" + value +
                                                        "\" leads out of the data directory."));
            return d;
        }
    }
    d.datafile = datafilepath(datadir, d.directory, file);
    if (!fileexists(d.datafile)) {
        offerdatadirectory(d.directory, file, datadir, searchroots, search);
        // The path is worked out again because datadir may have changed; when no choice was
        // accepted it comes out as before.
        d.datafile = datafilepath(datadir, d.directory, file);
    }
    d.datafiledir = folderof(d.datafile.string());

    const auto used = readavailable(catalogue, name);
    // The user has already been told by readavailable. The definition keeps its names and paths
    // but has no features, and catalogued stays false.
    if (!used) return d;
    d.featurecount = static_cast<std::int32_t>(used->size());
    for (const std::int32_t column : *used) {
        // Both lists grow in the same step, so entry k of each describes the same feature k.
        d.columns.push_back(column);
        Tfeaturedef def;
        def.kind = featuretype(catalogue.readstring(name, "Feature" + formatint(column)));
        d.featuredefs.push_back(std::move(def));
    }
    d.tallyfeatures();

    // This follows the data directory finally settled on. A failure here costs only the learnt
    // part: catalogued remains true and defined remains false.
    if (Status s = readdefinition(datasetfolder(datadir, d.directory) / kDefinitionname, d); !s)
        prompter().message(s.message());
    return d;
}

// The counts are added to what the members hold and are not reset, so this expects a fresh
// definition. Kinds String, Real, Integer, ClassDef give a numericcount of 2 and a classfeature of
// 4.
void TData::tallyfeatures() {
    for (int k = 1; k <= featurecount; ++k) {
        switch (featuredefs[static_cast<std::size_t>(k)].kind) {
            case String: ++stringcount; break;
            case Real: ++realcount; break;
            case Integer: ++integercount; break;
            case ClassDef:
                ++classdefcount;
                classfeature = k;
                break;
        }
    }
    numericcount = integercount + realcount;
    catalogued = true;
}

TData TData::Create(const fs::path& cataloguefile, const std::string& name, fs::path& datadir,
                    const std::vector<fs::path>& searchroots) {
    TIniFile catalogue;
    if (Status s = catalogue.load(cataloguefile); !s) {
        prompter().message(s.message());
        TData d;
        d.name = name;
        return d;
    }
    return Create(catalogue, name, datadir, searchroots);
}

int TData::classindex(std::string_view text) const {
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (sametext(classes[i], text)) return static_cast<int>(i) + 1;
    return -1;
}

// Counts the instances of each class in a slot of the class's own number. Counters 0, 3, 5 give
// class 2 with two classes present, so 21; counters 0, 0, 4 give 20. Callers get the class by
// dividing by 10 and the mixed mark from the remainder.
int TData::majorityclass(const Tnode& set) const {
    std::vector<std::int32_t> counters(classes.size() + 1, 0);
    const auto at = static_cast<std::size_t>(classfeature);
    if (classfeature > 0)
        for (const Telement& e : set.instances) {
            // A row too short to hold the class feature is passed over, as is a text that names no
            // class; neither affects the result.
            if (e.features.size() <= at) continue;
            const int c = classindex(e.features[at].text);
            if (c > 0) ++counters[static_cast<std::size_t>(c)];
        }
    const int majority = maxindex(counters);
    return majority * 10 + (countdiffering(counters, 0) > 1 ? 1 : 0);
}

}  // namespace varno
