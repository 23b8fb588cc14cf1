#include "platform/tablesource.h"

#include <system_error>

#include "platform/tablefieldtext.h"
#include "platform/tablereaders.h"

namespace varno {

namespace fs = std::filesystem;

namespace {

enum class TableKind { none, dbase, paradox, access };

// Only the exact lower-case extensions name tables.
TableKind tablekind(const fs::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".dbf") return TableKind::dbase;
    if (extension == ".db") return TableKind::paradox;
    if (extension == ".mdb") return TableKind::access;
    return TableKind::none;
}

}  // namespace

bool istablefile(const fs::path& path) { return tablekind(path) != TableKind::none; }

TableRead tablefailure(const fs::path& path, const std::string& reason) {
    TableRead read;
    read.error = path.filename().string() + ": " + reason;
    return read;
}

TableRead fieldfailure(const fs::path& path, std::int64_t record, const std::string& field, const std::string& reason) {
    return tablefailure(path, "record " + integerfieldtext(record) + ", field " + field + ": " + reason);
}

TableRead readtable(const fs::path& path) {
    const TableKind kind = tablekind(path);
    if (kind == TableKind::none) return tablefailure(path, "not a table file (.dbf, .db or .mdb)");
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return tablefailure(path, "no such file");
    if (!fs::is_regular_file(status)) return tablefailure(path, "not a file");
    switch (kind) {
        case TableKind::dbase: return readdbftable(path);
        case TableKind::paradox: return readparadoxtable(path);
        case TableKind::access: return readmdbtable(path);
        case TableKind::none: break;
    }
    return tablefailure(path, "not a table file (.dbf, .db or .mdb)");
}

}  // namespace varno
