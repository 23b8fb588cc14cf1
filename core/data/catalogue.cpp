/*
 * Translates between the sections of the dataset catalogue and the record a caller edits, and
 * turns stored directory and file names into paths below the data directory. readsection splits a
 * section into fixed fields, free feature lines and a tick for each line; writesection checks such
 * a record and stores it back. Both rely on the same list of field keys to tell fields from
 * feature lines, so a key added to one side has to be added to that list too.
 */
#include "core/data/catalogue.h"

#include <algorithm>
#include <array>

#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

constexpr std::array<std::string_view, 6> kFieldkeys = {"Separator", "Class", "File", "Available", "Filetype",
                                                        "Directory"};

bool isfieldkey(std::string_view key) {
    return std::any_of(kFieldkeys.begin(), kFieldkeys.end(), [&](std::string_view f) { return sametext(f, key); });
}

constexpr std::string_view kFeatureprefix = "Feature";

// The column a key "Feature<n>" describes, n written as a plain decimal; 0
// for any other key.
int featurecolumn(std::string_view key) {
    if (key.size() <= kFeatureprefix.size() || !sametext(key.substr(0, kFeatureprefix.size()), kFeatureprefix))
        return 0;
    const std::string_view digits = key.substr(kFeatureprefix.size());
    const auto number = parseint(digits);
    // Writing the number back and comparing rejects other spellings of it: "Feature7" gives 7, but
    // "Feature07" gives 0, so two keys cannot claim one column through padding.
    if (!number || *number < 1 || formatint(*number) != digits) return 0;
    return *number;
}

}  // namespace

std::filesystem::path cataloguepath() { return profilefolder() / kCataloguename; }

bool datasetbefore(std::string_view a, std::string_view b) { return uppercase(a) < uppercase(b); }

std::vector<std::string> datasetnames(const TIniFile& catalogue) {
    std::vector<std::string> names = catalogue.sections();
    // Names that differ only in case compare as equal, and the stable sort leaves them in
    // catalogue order.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return datasetbefore(a, b); });
    return names;
}

std::filesystem::path datasetfolder(const std::filesystem::path& datadir, std::string_view directory) {
    std::string relative = normalseparators(directory);
    // Leading slashes have to go because joining a path with an absolute one discards the left
    // side: "/iris" becomes datadir/iris. A text of slashes alone is erased whole and yields
    // datadir itself.
    relative.erase(0, relative.find_first_not_of('/'));
    return relative.empty() ? datadir : datadir / relative;
}

std::filesystem::path datafilepath(const std::filesystem::path& datadir, std::string_view directory,
                                   std::string_view file) {
    const std::filesystem::path folder = datasetfolder(datadir, directory);
    // Joining an empty file name leaves a trailing separator, so the result has no file name part;
    // datasetfolder would return the bare folder. A given name goes through datasetfolder to lose
    // its leading slashes as well.
    return file.empty() ? folder / file : datasetfolder(folder, file);
}

// Judges the text alone, without looking at the disk. It is cut at both kinds of slash and refused
// if a whole piece is "..": "a\..\b" fails, while "a..b" passes. An empty text passes, as does a
// leading slash, which datasetfolder strips.
bool staysbelow(std::string_view stored) {
    if (stored.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= stored.size()) {
        std::size_t end = stored.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = stored.size();
        if (stored.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::vector<std::string> classnames(std::string_view classvalue) {
    std::vector<std::string> names = splitfields(classvalue);
    for (std::string& n : names) n = lowercase(n);
    return names;
}

// Cuts at each single blank, so "1 2 " gives "1" and "2" with nothing after the last blank, while
// two blanks in a row give an empty piece between them.
std::vector<std::string> availablepieces(std::string_view availablevalue) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < availablevalue.size()) {
        const auto end = availablevalue.find(' ', start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(availablevalue.substr(start));
            break;
        }
        pieces.emplace_back(availablevalue.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Returns the highest column number, not how many keys there are: Feature1 and Feature4 alone give
// 4. A section without feature keys gives 0.
int cataloguecolumns(const TIniFile& catalogue, std::string_view section) {
    int highest = 0;
    for (const std::string& key : catalogue.keys(section)) highest = std::max(highest, featurecolumn(key));
    return highest;
}

Tcataloguesection readsection(const TIniFile& catalogue, std::string_view name) {
    Tcataloguesection s;
    s.separator = catalogue.readstring(name, "Separator");
    s.classes = catalogue.readstring(name, "Class");
    s.directory = catalogue.readstring(name, "Directory");
    s.file = catalogue.readstring(name, "File");
    s.filetype = catalogue.readstring(name, "Filetype");
    // Each key that is not a field becomes a line, whether or not it has the form Feature<n>.
    for (const auto& [key, value] : catalogue.entries(name))
        if (!isfieldkey(key)) s.featurelines.push_back(key + "=" + value);
    s.checked.assign(s.featurelines.size(), false);
    // The numbers in Available are positions in featurelines counted from 1, not column numbers
    // from the keys. With three lines, "1 3 5" ticks the first and third, and 5 is ignored as out
    // of range.
    for (const std::string& piece : availablepieces(catalogue.readstring(name, "Available"))) {
        const auto number = parseint(piece);
        if (number && *number >= 1 && static_cast<std::size_t>(*number) <= s.checked.size())
            s.checked[static_cast<std::size_t>(*number) - 1] = true;
    }
    return s;
}

Status writesection(TIniFile& catalogue, std::string_view name, const Tcataloguesection& section) {
    // The definition file and the split files are written where these two
    // lead, and a definition that leads out is refused when it is read.
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"Directory", section.directory},
                                     std::pair<const char*, const std::string&>{"File", section.file}})
        if (!staysbelow(value))
            return Status::failure(std::string("The ") + key + " value \"" + visibletext(value) +
                                   "\" leads out of the data directory");
    // All changes go into a copy that replaces the catalogue only at the end, so a failure halfway
    // leaves the caller's catalogue as it was.
    TIniFile updated = catalogue;
    const std::pair<std::string_view, const std::string&> fields[] = {{"Separator", section.separator},
                                                                      {"Class", section.classes},
                                                                      {"File", section.file},
                                                                      {"Filetype", section.filetype},
                                                                      {"Directory", section.directory}};
    for (const auto& [key, value] : fields)
        if (Status s = updated.writestring(name, key, value); !s) return s;
    for (const std::string& line : section.featurelines) {
        if (line.find('=') == std::string::npos)
            return Status::failure("The feature line \"" + line + "\" holds no \"=\" between its key and its kind");
        const std::string key = textbefore(line, '=');
        // The fields are already written at this point, so a line with a field's key would
        // overwrite one of them.
        if (isfieldkey(key))
            return Status::failure("The feature line \"" + line + "\" uses the key of a dataset field");
        if (Status s = updated.writestring(name, key, textafterlast(line, '=')); !s) return s;
    }
    // A feature key that no line names any more was a line the page removed:
    // kept, it would come back as a line the next time the section is shown.
    for (const std::string& key : updated.keys(name))
        if (featurecolumn(key) > 0 &&
            std::none_of(section.featurelines.begin(), section.featurelines.end(),
                         [&](const std::string& line) { return sametext(textbefore(line, '='), key); }))
            updated.erasekey(name, key);
    // The inverse of the reading loop: ticks on the first and third lines are stored as "1 3 ",
    // whose last blank adds no piece when read back.
    std::string available;
    for (std::size_t i = 0; i < section.checked.size(); ++i)
        if (section.checked[i]) available += formatint(static_cast<std::int64_t>(i) + 1) + " ";
    if (Status s = updated.writestring(name, "Available", available); !s) return s;
    catalogue = std::move(updated);
    return Status::success();
}

void deletesection(TIniFile& catalogue, std::string_view name) { catalogue.erasesection(name); }

}  // namespace varno
