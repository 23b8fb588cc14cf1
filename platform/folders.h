#pragma once
// Folders and paths. Stored values (catalogue entries, settings, batch lines)
// may separate folders with "\"; every operation here reads "\" and "/" alike
// and answers with "/". Paths handed on as texts follow two habits of the
// callers: a file's folder ends with "/" (names are appended to it directly),
// a parent folder has no closing "/" (callers append "/" and a name).
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace varno {

// The folder of the profile files: $VARNO_CONFIG_DIR when set, else
// $XDG_CONFIG_HOME/Varno when that is an absolute path, else ~/.config/Varno.
std::filesystem::path profilefolder();
// The user's home folder: $HOME, else the account's home.
std::filesystem::path homefolder();

// The text with every "\" read as a folder separator.
std::string normalseparators(std::string_view path);
std::filesystem::path storedpath(std::string_view stored);

// The folder part of a file path, ending with "/": "./" for a bare name.
std::string folderof(const std::string& path);
// The folder `levels` levels above, without a closing "/". The file-system
// root is the empty text here, so that appending "/" and a name gives a path
// at the root; the parent of a bare relative name is ".".
std::string parentfolder(const std::string& folder, int levels);
// The last component: a file path's file name, a folder path's folder name
// (a closing "/" ignored).
std::string lastcomponent(const std::string& path);

// The next line of an open text stream without its line end (LF or CR LF);
// no value at the end of the stream.
std::optional<std::string> readtextline(std::istream& in);

// Whether split number n is taken in the folder: RUNn.tra or RUNn.tes is
// there. Either half alone takes the number, so a new split never
// overwrites a file that is already there.
bool splitexists(const std::string& folder, int n);

// The folders that hold a file of the given name, sorted by path, each named
// once. Each root is searched down to `depth` levels below it without
// following symbolic links and without entering hidden folders (names
// starting with "."); folders that cannot be read are passed over, and the
// whole search stops after a fixed number of folders. A name that is empty,
// "." or "..", or holds a separator, is found nowhere.
std::vector<std::string> findfolders(std::string_view filename, const std::vector<std::filesystem::path>& roots,
                                     int depth = 6);
// The folders that findfolders gives for each of the names, from one walk of
// the roots for all of them; a name found nowhere has no entry.
std::map<std::string, std::vector<std::string>> findfolders(const std::set<std::string>& filenames,
                                                            const std::vector<std::filesystem::path>& roots,
                                                            int depth = 6);

// The answers of findfolders shared by many questions, such as those of the
// datasets of one start-up whose data files are not where the catalogue
// says: the first question walks the folders once for every name given, and
// the folders are walked again only for other roots or a name not given.
class Tfoldersearch {
public:
    explicit Tfoldersearch(std::set<std::string> filenames, int depth = 6);
    const std::vector<std::string>& folders(const std::string& filename,
                                            const std::vector<std::filesystem::path>& roots);
    // The walks made so far.
    int walks() const { return walks_; }

private:
    std::set<std::string> filenames_;
    int depth_;
    std::optional<std::vector<std::filesystem::path>> roots_;
    std::map<std::string, std::vector<std::string>> found_;
    int walks_ = 0;
};
// Where a data file that has moved is looked for: the data directory, its
// ancestors short of the file-system root, nearest first, and the home folder.
std::vector<std::filesystem::path> searchroots(const std::string& datadir);

// Folder commands. Each checks what it can before acting and reports a
// failure instead of throwing; a refused command changes nothing.
Status makefolder(const std::filesystem::path& folder);
// Removes the folder with its content; a symbolic link is removed as a link.
// The root and the home folder are refused.
Status deletefolder(const std::filesystem::path& folder);
// Moves the folder with its content into the target folder, under its own
// name; refused when that name is taken there or the target lies inside it.
Status movefolder(const std::filesystem::path& source, const std::filesystem::path& target);
// Gives the folder the new path; refused when the new path is taken.
Status renamefolder(const std::filesystem::path& folder, const std::filesystem::path& newpath);
// Copies the folder with its content into the target folder under its own
// name, replacing files of the same names there; symbolic links are copied as
// links. Refused when the target lies inside the source.
Status copyfolder(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace varno
