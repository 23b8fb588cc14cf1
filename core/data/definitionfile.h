#pragma once
// The definition file "data.def" beside a dataset's data file: what is learnt
// from the data file itself. One line holds the number of instances, then one
// line per class its number of instances, then one line per used feature: the
// distinct texts of a String or ClassDef feature, each closed by ";", or the
// smallest and largest value of a numeric one joined by ";".
#include <filesystem>

#include "platform/status.h"

namespace varno {

class TData;
class Tnode;

// Reads the file into the definition: the instance count, the class sizes,
// the ranges, the value lists and the input count. The file must fit the
// definition's classes and features line by line; a file that is missing or
// does not fit is a failure saying why ("Error 1003: ..." or
// "Error 1004: ..."), and the definition keeps what it held.
Status readdefinition(const std::filesystem::path& file, TData& data);

// Writes the file anew for the loaded instances of the dataset. Real values
// are written with 15 significant digits and the decimal separator in use.
// Refused, with the old file kept: a value text holding ";" or a line break,
// which the file cannot hold; a number that is not finite; an instance with
// fewer features than the definition.
Status writedefinition(const std::filesystem::path& file, const Tnode& set, const TData& data);

}  // namespace varno
