// dBase tables through shapelib.
#include "platform/tablereaders.h"

#ifdef VARNO_HAVE_SHAPELIB

#include <shapefil.h>

#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/numbertext.h"
#include "platform/tablefieldtext.h"

namespace varno {

namespace {

// shapelib reports through a hook without user data; a read runs on one thread.
thread_local std::string gDbfmessage;

// A null message is stored as empty text, since assigning a null pointer to a std::string is
// undefined. The hook has to be a plain function, so the text reaches readdbftable only through
// gDbfmessage.
void keepdbfmessage(const char* message) { gDbfmessage = message != nullptr ? message : ""; }

// unique_ptr skips the deleter for a null handle, so DBFClose runs once for an opened table on
// each return path and not at all after a failed open.
struct DbfCloser {
    void operator()(DBFInfo* dbf) const { DBFClose(dbf); }
};
using DbfHandle = std::unique_ptr<DBFInfo, DbfCloser>;

// Both this and withouttrailingblanks return a view into the caller's bytes, which must outlive
// it. NUL padding is dropped at the end only.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Leading blanks belong to a character field's text: "  ab  " becomes "  ab".
std::string_view withouttrailingblanks(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return text;
}

// The text of one stored field, or nullopt when the stored bytes are not of the
// field's type.
std::optional<std::string> fieldtext(char type, std::string_view stored, bool isnull) {
    // An empty string means the field was never set and is a good result; nullopt makes
    // readdbftable give up the whole table.
    switch (type) {
        case 'C': return std::string(withouttrailingblanks(stored));
        case 'N':
        case 'F': {
            if (isnull) return std::string();
            const std::optional<double> value = parsereal(trimmed(stored));
            if (!value) return std::nullopt;
            return numberfieldtext(*value);
        }
        case 'L': {
            // "?" and a blank both mark a logical field never set.
            if (isnull || trimmed(stored).empty()) return std::string();
            // front() needs at least one character, which the blank test above guarantees.
            const char mark = trimmed(stored).front();
            if (std::string_view("TtYy").find(mark) != std::string_view::npos) return logicalfieldtext(true);
            if (std::string_view("FfNn").find(mark) != std::string_view::npos) return logicalfieldtext(false);
            return std::nullopt;
        }
        case 'D': {
            if (isnull) return std::string();
            const std::string_view date = trimmed(stored);
            if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
            // The test above leaves exactly eight digits, so "20240131" is cut into "2024", "01"
            // and "31" and the result is dereferenced without a check.
            const auto number = [&](std::size_t at, std::size_t count) {
                return *parseint(date.substr(at, count));
            };
            const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
            // Eight digits need not form a date: "20240230" gets this far.
            if (!isdate(year, month, day)) return std::nullopt;
            return datefieldtext(year, month, day);
        }
        default: return std::nullopt;
    }
}

// Must list the same letters as the cases of fieldtext. A type known only here would fail at its
// first record as a bad value instead of being named as unsupported.
bool isknowntype(char type) { return std::string_view("CNFLD").find(type) != std::string_view::npos; }

}  // namespace

// Checks the file size, then the fields, then reads the records. The first bad field ends the read
// with a failure, so a partly read table is never returned.
TableRead readdbftable(const std::filesystem::path& path) {
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    // Set after the defaults, which would overwrite it, and before the open, so that a message
    // from the open itself is caught.
    hooks.Error = keepdbfmessage;
    gDbfmessage.clear();
    const DbfHandle dbf(DBFOpenLL(path.c_str(), "rb", &hooks));
    if (!dbf) {
        return tablefailure(path, "not a readable dBase table" + (gDbfmessage.empty() ? "" : " (" + gDbfmessage + ")"));
    }

    // The header's record count must be backed by the file, or a cut-off table
    // would read as one with fewer or garbled records.
    std::error_code error;
    const std::uintmax_t filesize = std::filesystem::file_size(path, error);
    const int recordcount = DBFGetRecordCount(dbf.get());
    const int fieldcount = DBFGetFieldCount(dbf.get());
    // On an error file_size returns the largest value, which would pass the size test, so error is
    // tested too. Negative counts are refused before the casts, which would turn them into huge
    // numbers. With a header of 97 bytes and 10 records of 25, a file of 346 bytes is refused and
    // one of 347 or more is accepted.
    if (error || recordcount < 0 || fieldcount <= 0 || dbf->nRecordLength <= 0 ||
        filesize < static_cast<std::uintmax_t>(dbf->nHeaderLength) +
                       static_cast<std::uintmax_t>(recordcount) * static_cast<std::uintmax_t>(dbf->nRecordLength)) {
        return tablefailure(path, "the dBase table is damaged or cut off");
    }

    TableRead read;
    std::vector<char> types(fieldcount);
    for (int field = 0; field < fieldcount; ++field) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf.get(), field, name, &width, &decimals);
        types[field] = DBFGetNativeFieldType(dbf.get(), field);
        const int offset = dbf->panFieldOffset[field];
        // Byte 0 of a record is the deletion mark, so fields start at 1 or later. With a record
        // length of 25, a field at 20 may be 5 wide but not 6; this keeps the views built below
        // inside the record.
        if (offset < 1 || width <= 0 || offset + width > dbf->nRecordLength) {
            return tablefailure(path, "the dBase table is damaged or cut off");
        }
        if (!isknowntype(types[field])) {
            return tablefailure(path, std::string("field ") + name + " is of dBase type " + types[field] +
                                          ", which gives no text");
        }
        read.table.fieldnames.emplace_back(name);
    }

    for (int record = 0; record < recordcount; ++record) {
        // The pointer leads into shapelib's own record buffer, which the next record overwrites,
        // so the texts are copied out before the loop moves on.
        const char* stored = DBFReadTuple(dbf.get(), record);
        if (stored == nullptr) return tablefailure(path, "the dBase table is damaged or cut off");
        // Deleted records are kept in the file until it is packed; they are not data.
        if (stored[0] == '*') continue;
        std::vector<std::string> texts;
        texts.reserve(fieldcount);
        for (int field = 0; field < fieldcount; ++field) {
            const std::string_view bytes(stored + dbf->panFieldOffset[field], dbf->panFieldSize[field]);
            // DBFIsAttributeNULL keeps the format's own marks of an empty value.
            const bool isnull = DBFIsAttributeNULL(dbf.get(), record, field) != 0;
            std::optional<std::string> text = fieldtext(types[field], bytes, isnull);
            if (!text) {
                // Records are counted from 1 with deleted ones included, so the number matches the
                // position in the file, not in read.table.records.
                return fieldfailure(path, record + 1, read.table.fieldnames[field],
                                    "\"" + std::string(trimmed(bytes)) + "\" is not a value of its type");
            }
            texts.push_back(std::move(*text));
        }
        read.table.records.push_back(std::move(texts));
    }
    return read;
}

}  // namespace varno

#else

namespace varno {

// Defined with the same signature when VARNO_HAVE_SHAPELIB is not set, so callers still link and
// get an ordinary failed read.
TableRead readdbftable(const std::filesystem::path& path) {
    return tablefailure(path, "this build cannot read dBase tables");
}

}  // namespace varno

#endif
