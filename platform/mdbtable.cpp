// Access tables through mdbtools' libmdb.
#include "platform/tablereaders.h"

#ifdef VARNO_HAVE_LIBMDB

#include <mdbtools.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/numbertext.h"
#include "platform/tablefieldtext.h"

namespace varno {

namespace {

// Access stores a date and time as days since 1899-12-30, the fraction being
// the time of day (also for days before, whose fraction counts forwards).
constexpr std::int64_t kAccessDaysBefore1970 = 25569;
constexpr double kMillisecondsPerDay = 86400000.0;
// The longest text a field may give; a longer memo is refused, never cut.
constexpr std::size_t kBindSize = 1 << 16;

// Both deleters run only for a non-null pointer, since unique_ptr skips them otherwise, so a
// failed open or table read needs no cleanup of its own.
struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableDefFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// Compares names without regard to case for the ASCII letters A to Z only; other bytes must match
// exactly, so the result does not depend on the C locale.
bool sameletters(const char* a, const std::string& b) {
    if (std::strlen(a) != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The table named after the file's stem, else the first user table.
MdbCatalogEntry* chosentable(MdbHandle* mdb, const std::string& stem) {
    // For sales.mdb holding the user tables Notes and SALES, in that order, Notes is remembered as
    // first but SALES is returned, because a name match wins wherever it stands. System tables are
    // passed over. The result is null when there is no user table, and otherwise points into the
    // catalog, so it is valid only while mdb is open.
    MdbCatalogEntry* first = nullptr;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (!mdb_is_user_table(entry)) continue;
        if (sameletters(entry->object_name, stem)) return entry;
        if (first == nullptr) first = entry;
    }
    return first;
}

// The column types that fieldtext can turn into text. The two must be kept in step: fieldtext
// takes 8 bytes as the size of any type it does not name, which holds only because other types are
// refused here before a row is read.
bool hastext(int type) {
    switch (type) {
        case MDB_BOOL:
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_COMPLEX:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC:
        case MDB_DATETIME:
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_REPID: return true;
        default: return false;
    }
}

template <typename Value>
Value littleendian(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    // Goes from the last byte to the first, so that the first ends up lowest: the bytes FE FF give
    // 0xFFFE, which as an int16 is -2. The memcpy below carries the bit pattern over unchanged,
    // which serves signed integers and floating-point values alike.
    for (std::size_t i = sizeof(Value); i-- > 0;) bits = bits << 8 | bytes[i];
    if constexpr (sizeof(Value) == 8) {
        Value value;
        std::memcpy(&value, &bits, 8);
        return value;
    } else {
        const auto narrow = static_cast<std::uint32_t>(bits);
        Value value;
        std::memcpy(&value, &narrow, sizeof(Value));
        return value;
    }
}

std::optional<std::string> accessdatetime(double days) {
    // The bound keeps the conversion to a 64-bit integer below well defined for damaged values; a
    // refusal here ends as a failure of the field in readmdbtable.
    if (!std::isfinite(days) || std::fabs(days) > 3e6) return std::nullopt;
    // Truncating toward zero and taking the fraction without its sign makes the time count
    // forwards before the epoch too. For -1.25 the day is -1 and the fraction 0.25, so 21600000
    // milliseconds: 06:00 on 1899-12-29. Rounding down instead would give day -2 and 18:00.
    const double day = std::trunc(days);
    const auto milliseconds = static_cast<std::int64_t>(std::round(std::fabs(days - day) * kMillisecondsPerDay));
    return datetimefieldtext(static_cast<std::int64_t>(day) - kAccessDaysBefore1970, milliseconds);
}

// The text of one column of the row just fetched: numbers and dates from their
// stored bytes (libmdb's own texts follow the C locale), texts as libmdb gives them.
std::optional<std::string> fieldtext(MdbHandle* mdb, const MdbColumn& column, const std::string& bound) {
    // Must come before the length test: Access keeps a yes/no value in the row's null mask, not as
    // bytes of the field. The text is "1" for true because readmdbtable asks libmdb for booleans
    // as numbers.
    if (column.col_type == MDB_BOOL) return logicalfieldtext(bound == "1");
    if (column.col_type == MDB_TEXT || column.col_type == MDB_MEMO || column.col_type == MDB_REPID) return bound;
    // A field without stored bytes is a null; it gives an empty text and not a failure.
    if (column.cur_value_len == 0) return std::string();
    // The stored form is a scaled decimal and no native number, so libmdb's text is read instead.
    // parsereal accepts "." and "," alike, so the locale libmdb wrote it under does not matter.
    if (column.col_type == MDB_NUMERIC) {
        const std::optional<double> value = parsereal(bound);
        if (!value) return std::nullopt;
        return numberfieldtext(*value);
    }
    const std::size_t size = column.col_type == MDB_BYTE                              ? 1
                             : column.col_type == MDB_INT                             ? 2
                             : column.col_type == MDB_LONGINT || column.col_type == MDB_COMPLEX ||
                                       column.col_type == MDB_FLOAT                   ? 4
                                                                                      : 8;
    // The position and length come from the file, so a damaged row could point outside the page
    // buffer; the whole value has to lie inside it before any byte is read.
    if (column.cur_value_start < 0 || static_cast<std::size_t>(column.cur_value_len) < size ||
        static_cast<std::size_t>(column.cur_value_start) + size > sizeof(mdb->pg_buf)) {
        return std::nullopt;
    }
    const unsigned char* bytes = mdb->pg_buf + column.cur_value_start;
    switch (column.col_type) {
        case MDB_BYTE: return integerfieldtext(bytes[0]);
        case MDB_INT: return integerfieldtext(littleendian<std::int16_t>(bytes));
        case MDB_LONGINT:
        case MDB_COMPLEX: return integerfieldtext(littleendian<std::int32_t>(bytes));
        case MDB_FLOAT: return numberfieldtext(littleendian<float>(bytes));
        case MDB_DOUBLE: return numberfieldtext(littleendian<double>(bytes));
        // Currency is stored as an integer count of ten-thousandths: 123400 is 12.34.
        case MDB_MONEY: return numberfieldtext(static_cast<double>(littleendian<std::int64_t>(bytes)) / 10000.0);
        case MDB_DATETIME: return accessdatetime(littleendian<double>(bytes));
        default: return std::nullopt;
    }
}

}  // namespace

TableRead readmdbtable(const std::filesystem::path& path) {
    // The handle is declared before the table definition, so it is destroyed after it; the table
    // and its catalog entry refer to the open database.
    const std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) return tablefailure(path, "not a readable Access database");
    if (mdb_read_catalog(mdb.get(), MDB_TABLE) == nullptr) {
        return tablefailure(path, "the Access database is damaged: its list of tables cannot be read");
    }
    MdbCatalogEntry* entry = chosentable(mdb.get(), path.stem().string());
    if (entry == nullptr) return tablefailure(path, "the Access database holds no table");
    const std::unique_ptr<MdbTableDef, TableDefFreer> table(mdb_read_table(entry));
    if (!table || mdb_read_columns(table.get()) == nullptr || table->num_cols == 0) {
        return tablefailure(path, std::string("table ") + entry->object_name + " cannot be read");
    }

    TableRead read;
    const unsigned int columncount = table->num_cols;
    mdb_set_bind_size(mdb.get(), kBindSize);
    mdb_set_boolean_fmt_numbers(mdb.get());
    // Each buffer gets its full size here and must not be resized or moved later, as libmdb keeps
    // the bare pointers and writes into them on each fetch. Their length has to equal the bind
    // size set above.
    std::vector<std::vector<char>> bound(columncount, std::vector<char>(kBindSize));
    std::vector<const MdbColumn*> columns(columncount);
    for (unsigned int c = 0; c < columncount; ++c) {
        columns[c] = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
        if (!hastext(columns[c]->col_type)) {
            return tablefailure(path, std::string("field ") + columns[c]->name +
                                          " is of an Access type (binary or OLE object) that gives no text");
        }
        read.table.fieldnames.emplace_back(columns[c]->name);
        // libmdb counts bound columns from 1, while its column array starts at 0.
        mdb_bind_column(table.get(), static_cast<int>(c + 1), bound[c].data(), nullptr);
    }

    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        std::vector<std::string> texts;
        texts.reserve(columncount);
        for (unsigned int c = 0; c < columncount; ++c) {
            // strnlen stops at the end of the buffer even if no terminator was written.
            const std::string text(bound[c].data(), strnlen(bound[c].data(), kBindSize));
            // A text that fills the buffer up to its terminator cannot be told from one that was
            // cut to fit, so it is refused as well: 65534 bytes is the longest accepted.
            if (text.size() + 1 >= kBindSize) {
                return tablefailure(path, std::string("field ") + columns[c]->name + " holds a text too long to read");
            }
            std::optional<std::string> fieldvalue = fieldtext(mdb.get(), *columns[c], text);
            if (!fieldvalue) {
                // The record being read has not been appended yet, so the size plus one is its
                // number counted from 1.
                return fieldfailure(path, static_cast<std::int64_t>(read.table.records.size()) + 1, columns[c]->name,
                                    "not a value of its type");
            }
            texts.push_back(std::move(*fieldvalue));
        }
        read.table.records.push_back(std::move(texts));
    }
    // libmdb ends a table quietly at a page it cannot read; the table's own row
    // count tells a cut-off file from a complete one.
    if (read.table.records.size() != table->num_rows) {
        return tablefailure(path, std::string("table ") + entry->object_name + " is damaged or cut off: " +
                                      integerfieldtext(static_cast<std::int64_t>(read.table.records.size())) + " of its " +
                                      integerfieldtext(table->num_rows) + " records could be read");
    }
    return read;
}

}  // namespace varno

#else

namespace varno {

// Keeps the function defined when libmdb is absent, so callers need no condition of their own and
// get an ordinary read failure for any path.
TableRead readmdbtable(const std::filesystem::path& path) {
    return tablefailure(path, "this build cannot read Access tables");
}

}  // namespace varno

#endif
