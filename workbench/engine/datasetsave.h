#pragma once
// Saving a dataset from the Data Definition page: its catalogue section from
// the page's fields and feature lines, then its "data.def" from one reading
// of its data file by the definition the lines describe.
#include <filesystem>
#include <string>

#include "core/data/catalogue.h"
#include "core/data/dataset.h"

namespace varno {

class TDatareader;
class TIniFile;

// The definition the page's feature lines describe: the checked lines are
// the used features in line order, line n being column n; the kind of a line
// is the word after its last "="; the class feature is the last checked
// ClassDef line; the separator is the first character of its field, a blank
// when that is empty. The data file lies in the dataset's folder under the
// data directory (datafilepath).
TData pagedefinition(const std::string& name, const Tcataloguesection& section, const std::filesystem::path& datadir);

enum class Tsaved {
    saved,            // the section and data.def are written
    sectionrefused,   // nothing was written
    definitionkept,   // the section is written; data.def keeps what it held
};

// Writes the section into the catalogue and the catalogue to its file, then
// reads the data file through the reader and writes data.def anew. Each file
// is replaced whole or not at all. What fails is told through the prompter:
// a section or catalogue that cannot be written leaves both files and the
// catalogue in memory as they were; a data file that cannot be read, or
// values data.def cannot hold, leave data.def as it was.
Tsaved savedataset(TIniFile& catalogue, TDatareader& reader, const std::string& name,
                   const Tcataloguesection& section, const std::filesystem::path& datadir);

}  // namespace varno
