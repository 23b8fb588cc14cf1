#pragma once
// Database tables read as data files: dBase ".dbf", Paradox ".db" and Access
// ".mdb". Every reader gives the same thing, the field names and, for each
// record in table order, one text per field:
//   text field     the text as stored, letter case kept (without the blanks
//                  that pad a dBase field)
//   number field   the number in the general format with 15 significant digits
//                  ("2.5", "1E-5"); an integer field in plain decimal ("-12")
//   logical field  "True" or "False"
//   date field     "YYYY-MM-DD"; with a time of day "YYYY-MM-DD HH:MM:SS";
//                  a time field "HH:MM:SS"
//   empty field    "" (an empty text, a null number, date or logical)
// A field of a kind no text can stand for (memo, picture, binary) makes the
// read fail, so a record never silently lacks a value.
#include <filesystem>
#include <string>
#include <vector>

namespace varno {

struct TableContents {
    std::vector<std::string> fieldnames;
    std::vector<std::vector<std::string>> records;  // each holds fieldnames.size() texts
};

// The outcome of a read: the whole table, or an error text and no records.
struct TableRead {
    TableContents table;
    std::string error;  // empty when the read succeeded
    bool ok() const { return error.empty(); }
};

// True when the file's extension is exactly "dbf", "db" or "mdb", in lower
// case: "x.DB" and "x.dbfx" are not tables and read as text files.
bool istablefile(const std::filesystem::path& path);

// Reads the whole table, choosing the reader by the file's extension. An Access
// file gives its table named after the file's stem (letter case ignored, as
// Access names are), else its first user table.
TableRead readtable(const std::filesystem::path& path);

}  // namespace varno
