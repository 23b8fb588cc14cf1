#pragma once
// The dataset report of the Data Definition page: a short description of one
// dataset's definition, line by line, each a label and its value. Everything
// comes from the definition as it stands; nothing is read from files.
#include <string>
#include <vector>

namespace varno {

class TData;

struct Treportline {
    std::string label;
    std::string value;
    bool operator==(const Treportline&) const = default;
};

// The name, the counts of features by kind, of instances and of classes, the
// share of each class and the range or value list of each feature but the
// class feature, numbered by its position among the used features. A dataset
// without instances has empty shares rather than a division by zero.
std::vector<Treportline> datasetreport(const TData& data);

// A share or a Real bound: fixed-point with 2 decimals, at most 5
// significant digits; beyond 5 integer digits the exponent form.
std::string reportnumber(double value);

}  // namespace varno
