#pragma once
// Reading a dataset's data file (a text file of separated values or a database
// table) into an instance set, the random half split of what was read, and the
// split files that store such a split as two files of raw data lines.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

class TRandom;

inline const std::string kFilenotfound = "Error 1001: File not Found";

// Turns one text data line into an instance by the definition: columns are
// separated by runs of the separator (leading and trailing ones add none),
// blanks inside a column are dropped, texts are lowered (A-Z), Real and
// Integer columns are parsed unless missing ("?"). Columns past the
// definition's are unused; a used column the line lacks reads as "?". Throws
// std::runtime_error, naming the column, for a number that does not parse.
Telement parseline(const std::string& line, const TData& data);

// Turns one record of a table (its field texts in field order) into an
// instance: field c is column c, texts are kept as stored ("?" is a text like
// any other), an empty numeric field reads as 0. A used column the record
// lacks reads as "?". Throws std::runtime_error like parseline.
Telement parserecord(const std::vector<std::string>& fields, const TData& data);

// The raw line kept for a table record: each field's text followed by ";".
std::string recordline(const std::vector<std::string>& fields);

// True when the dataset's data file is a database table, so that its split
// files hold table records rather than text data lines.
bool istabledataset(const TData& data);

// The stored split n in the folder: "RUN" n ".tra" (training half) and
// "RUN" n ".tes" (test half). The name is built from the number, so nothing
// of a line's or a message's text reaches a path.
std::pair<std::filesystem::path, std::filesystem::path> storedsplitfiles(const std::filesystem::path& folder,
                                                                         std::int32_t n);

// The stored split number n of a dataset, in its data file's folder.
std::pair<std::filesystem::path, std::filesystem::path> splitfiles(const TData& data, int n);

// What the last successful read left behind: the raw line of every instance,
// in file order, and the flags of the last half split of them. The caller owns
// it; a read or write that fails tells the user why, returns false and leaves
// everything as it was.
class TDatareader {
public:
    // Reads a data file by the definition into a new set: a database table
    // when the file's extension is exactly "db", "mdb" or "dbf", else a text
    // file. Missing values of a text file are filled. A missing file shows
    // "Error 1001: File not Found".
    bool loaddatafile(Pnode& set, const std::filesystem::path& name, const TData& data);
    // Reads a database table by the definition into a new set; its values are
    // not filled.
    bool loadtable(Pnode& set, const std::filesystem::path& name, const TData& data);

    // Moves a random half (the count of all div 2) of all into a new set test,
    // drawing from random, and keeps the flags for writesplitfiles.
    void halfsplit(Tnode& all, Pnode& test, TRandom& random);

    // Writes the raw lines of the last read into the two files by the flags
    // of the last half split: the test half's lines to testname, the others
    // to trainname, each in file order with CR LF line ends. Refused when the
    // flags were not drawn for the lines held (another file was read since,
    // or the split set was not the one read).
    bool writesplitfiles(const std::filesystem::path& trainname, const std::filesystem::path& testname) const;

    // The lines held are those the last half split divided, so
    // writesplitfiles can store them.
    bool halfsplitheld() const {
        return splitread_ != 0 && splitread_ == read_ && splitflags_.size() == lines_.size() + 1;
    }
    // The lines as texts of their own, made at the first call after a read
    // (a read keeps them where its file's bytes hold them): not to be called
    // on one reader from two threads at once.
    const std::vector<std::string>& datalines() const;
    // Every Real number of the set the last successful read made is finite:
    // a file's numbers are, as readreal reads no other, so only a fill of
    // missing values by a mean beyond the largest double could bring one.
    bool finitenumbers() const { return finite_; }
    std::int32_t instancecount() const { return static_cast<std::int32_t>(lines_.size()); }
    // Flag i (from 1) true: instance i went to the test half.
    const std::vector<bool>& splitflags() const { return splitflags_; }

private:
    bool readtext(Pnode& set, const std::filesystem::path& name, const TData& data);
    bool readtable(Pnode& set, const std::filesystem::path& name, const TData& data);
    // Where a line is in text_.
    struct Tlinespan {
        std::size_t first = 0;
        std::size_t size = 0;
    };
    void replace(std::string text, std::vector<Tlinespan> lines, std::string unsplittable, bool finite);
    std::string_view line(std::size_t i) const { return std::string_view(text_).substr(lines_[i].first, lines_[i].size); }

    std::string text_;                  // the bytes the lines held are in
    std::vector<Tlinespan> lines_;      // the line of each instance, in file order
    mutable std::vector<std::string> datalines_;
    mutable bool linesmade_ = false;    // datalines_ holds the lines
    std::vector<bool> splitflags_;
    std::uint64_t read_ = 0;        // counts the successful reads
    std::uint64_t splitread_ = 0;   // the read the flags were drawn for; 0 none
    std::string unsplittable_;      // why the lines held cannot be written as split files
    bool finite_ = false;           // see finitenumbers
};

}  // namespace varno
