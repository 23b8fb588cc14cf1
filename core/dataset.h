#pragma once
// The definition of one dataset: where its data file lies, how its lines are
// separated, which columns are used, the kind of each used feature, the class
// names and sizes, and the range or value list of each feature. Built from the
// dataset's catalogue section and its "data.def".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/nodes.h"

namespace varno {

struct Tfeaturedef {
    Tfeaturekind kind = ClassDef;
    double low = 0.0;
    double high = 0.0;
    std::vector<std::string> values;   // listed values of a String feature, from 0
};

class TData {
public:
    std::string name;
    std::filesystem::path datafile;
    std::filesystem::path datafiledir;
    std::string directory;
    std::vector<std::string> classes;      // entry i (from 0) is class i + 1
    std::int32_t classfeature = 0;
    std::int32_t featurecount = 0;
    std::int32_t inputcount = 0;
    std::int32_t instancecount = 0;
    std::int32_t classdefcount = 0;
    std::int32_t stringcount = 0;
    std::int32_t numericcount = 0;
    std::int32_t integercount = 0;
    std::int32_t realcount = 0;
    std::int32_t classcount = 0;
    std::vector<std::int32_t> classsizes;  // from 1; entry 0 unused
    std::vector<Tfeaturedef> featuredefs;  // from 1; entry 0 unused
    char separator = ' ';
    std::vector<bool> available;           // by column number, from 1
    std::vector<std::int32_t> columns;     // columns[k] is the data-file column of feature k, from 1
    bool defined = false;                  // the definition file was read whole
};

}  // namespace varno
