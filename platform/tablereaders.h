#pragma once
// One reader per table format, each on its own library; readtable() chooses.
// The path names an existing regular file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/tablesource.h"

namespace varno {

TableRead readdbftable(const std::filesystem::path& path);
TableRead readparadoxtable(const std::filesystem::path& path);
TableRead readmdbtable(const std::filesystem::path& path);

// The failed read with the message "<file name>: <reason>".
TableRead tablefailure(const std::filesystem::path& path, const std::string& reason);
// The same for a field of a record (counted from 1) that gives no value:
// "<file name>: record <record>, field <field>: <reason>".
TableRead fieldfailure(const std::filesystem::path& path, std::int64_t record, const std::string& field,
                       const std::string& reason);

}  // namespace varno
