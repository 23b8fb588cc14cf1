#pragma once
// The dataset catalogue "Idtree.ini": one section per dataset, named after it,
// saying where its data file lies, its separator, its class names, the kind
// of each column of the data file and which columns are used. Every function
// works on an open profile so the caller decides where the file lies and when
// it is saved.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace varno {

class TIniFile;

inline constexpr const char* kCataloguename = "Idtree.ini";
inline constexpr const char* kDefinitionname = "data.def";

// The catalogue in the profile folder.
std::filesystem::path cataloguepath();

// The order of dataset names: letter case of A-Z ignored.
bool datasetbefore(std::string_view a, std::string_view b);

// The dataset names, sorted with the letter case of A-Z ignored; a dataset's
// index is its position in this list.
std::vector<std::string> datasetnames(const TIniFile& catalogue);

// The dataset's folder under the data directory. The stored Directory value
// may use "\" between folders and is always taken below the data directory.
std::filesystem::path datasetfolder(const std::filesystem::path& datadir, std::string_view directory);

// The data file in the dataset's folder. The File value, like the Directory,
// may separate folders with "\" and is always taken below that folder, also
// when it begins with a separator.
std::filesystem::path datafilepath(const std::filesystem::path& datadir, std::string_view directory,
                                   std::string_view file);

// Whether a stored Directory or File value stays below the folder it is put
// under: none of its pieces between "\" or "/" is "..", and it holds no NUL.
// Leading separators are no way out: datasetfolder reads them below the data
// directory.
bool staysbelow(std::string_view stored);

// The class names of a Class value: each ";" ends a name (";;" gives an empty
// one), text after the last ";" is a last name; A-Z become a-z, blanks stay.
std::vector<std::string> classnames(std::string_view classvalue);

// The number texts of an Available value: each blank ends one, text after the
// last blank is a last one; two blanks in a row give an empty text.
std::vector<std::string> availablepieces(std::string_view availablevalue);

// The highest n for which the section holds a key "Feature" followed by n;
// 0 when it holds none. Columns beyond it are not the catalogue's.
int cataloguecolumns(const TIniFile& catalogue, std::string_view section);

// A section as the data definition page shows and edits it.
struct Tcataloguesection {
    std::string separator;
    std::string classes;
    std::string file;
    std::string filetype;
    std::string directory;
    // Every other "key=value" line of the section, in section order.
    std::vector<std::string> featurelines;
    // Line i is checked when column i + 1 is used.
    std::vector<bool> checked;
};

// The section's fields and feature lines; an Available number that is no
// line's number checks nothing.
Tcataloguesection readsection(const TIniFile& catalogue, std::string_view name);

// Writes Separator, Class, File, Filetype, Directory, the key and value of
// each feature line (the text before the first "=" and after the last), and
// Available from the checked lines. A key already in the section keeps its
// place; a new one is appended; a "Feature" key that no line names is
// erased, so a removed line does not come back. Refused, with the profile
// unchanged: a Directory or File value that does not stay below its folder
// (staysbelow), a name the profile cannot hold, a feature line without "="
// or whose key is one of the six fields.
Status writesection(TIniFile& catalogue, std::string_view name, const Tcataloguesection& section);

// Erases the whole section; the dataset's files stay.
void deletesection(TIniFile& catalogue, std::string_view name);

}  // namespace varno
