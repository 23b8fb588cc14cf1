/*
 * Converts between a dataset's definition and its text form, one line per fact in a fixed order:
 * instance count, class sizes, features. Reading checks the number of lines first, parses into
 * local values and hands them to the definition only when every line has been accepted. Writing
 * gathers the whole text in memory and passes it on in one step at the end, so a refused value
 * leaves the file as it was. Both directions index features from 1 and need a feature table of
 * featurecount + 1 entries.
 */
#include "core/data/definitionfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/data/dataset.h"
#include "platform/atomicfile.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

// The range a numeric feature of a file without instances is given.
constexpr std::int32_t kNolow = 2147483647;
// The low end lies above the high end, so no value falls within this range.
constexpr std::int32_t kNohigh = -2147483647;

// A line break at the very end adds no empty line, while an empty line in between is kept:
// "a\r\n\r\nb\r\n" gives "a", "" and "b". The exact line count in readdefinition depends on this.
std::vector<std::string> splitlines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string corrupt(const std::string& detail) { return "Error 1004: Data definition file is corrupt. " + detail; }

std::string lineof(std::size_t line, const TData& data) {
    return "Line " + formatint(static_cast<std::int64_t>(line)) + " of the " + data.name + " data set";
}

// A count line: a whole non-negative number.
std::optional<std::int32_t> readcount(const std::string& line) {
    const auto n = parseint(line);
    if (!n || *n < 0) return std::nullopt;
    return n;
}

// A range line: exactly two numbers, whole ones for an Integer feature.
bool readrange(const std::string& line, Tfeaturekind kind, double& low, double& high) {
    const std::vector<std::string> fields = splitfields(line);
    if (fields.size() != 2) return false;
    if (kind == Integer) {
        const auto l = parseint(fields[0]), h = parseint(fields[1]);
        if (!l || !h) return false;
        // Both ends are set only after both have parsed. Their order is not checked, since the
        // range written for a set without instances has its low end above its high end.
        low = *l;
        high = *h;
    } else {
        const auto l = parsereal(fields[0]), h = parsereal(fields[1]);
        if (!l || !h) return false;
        low = *l;
        high = *h;
    }
    return true;
}

const char* kindname(Tfeaturekind kind) {
    switch (kind) {
        case String: return "String";
        case Real: return "Real";
        case Integer: return "Integer";
        case ClassDef: return "ClassDef";
    }
    return "";
}

Status storable(const std::string& text, int k, const TData& data) {
    // A ";" inside a value would make it read back as two values, and a line break would shift the
    // lines after it.
    if (text.find_first_of(";\r\n") == std::string::npos) return Status::success();
    return Status::failure("The value \"" + text + "\" of feature " + formatint(k) + " of the " + data.name +
                           " data set holds \";\" or a line break, which data.def can not store");
}

}  // namespace

Status readdefinition(const std::filesystem::path& file, TData& data) {
    // Binary mode passes the line ends through unchanged; splitlines deals with them.
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file))
        return Status::failure("Error 1003: Data definition file can not be found. Press save data button for " +
                               data.name + " data set.");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Status::failure(corrupt("It can not be read whole."));
    const std::vector<std::string> lines = splitlines(text);
    if (lines.empty() || lines[0].empty()) return Status::failure(corrupt("Missing instance number"));

    const auto classcount = static_cast<std::size_t>(data.classcount);
    const auto featurecount = static_cast<std::size_t>(data.featurecount);
    // The loop below indexes the table up to featurecount, so the size must match before it
    // starts.
    if (data.featuredefs.size() != featurecount + 1)
        return Status::failure(corrupt("The " + data.name + " data set has no feature table to read it into."));
    const std::size_t expected = 1 + classcount + featurecount;
    if (lines.size() != expected)
        return Status::failure(corrupt("It holds " + formatint(static_cast<std::int64_t>(lines.size())) +
                                       " lines where the " + data.name + " data set needs " +
                                       formatint(static_cast<std::int64_t>(expected)) + "."));

    const auto instancecount = readcount(lines[0]);
    if (!instancecount) return Status::failure(corrupt(lineof(1, data) + " is no instance number."));
    std::vector<std::int32_t> classsizes(classcount + 1, 0);
    for (std::size_t c = 1; c <= classcount; ++c) {
        const auto size = readcount(lines[c]);
        // The vector of lines counts from 0 and the message from 1, so class c is told as line c +
        // 1.
        if (!size) return Status::failure(corrupt(lineof(c + 1, data) + " is no class size."));
        classsizes[c] = *size;
    }
    // The work is done on a copy, which brings the feature kinds along and leaves the definition
    // untouched if a later line fails.
    std::vector<Tfeaturedef> featuredefs = data.featuredefs;
    std::int32_t inputcount = 0;
    for (std::size_t k = 1; k <= featurecount; ++k) {
        Tfeaturedef& def = featuredefs[k];
        const std::string& line = lines[classcount + k];
        def.low = def.high = 0.0;
        def.values.clear();
        if (def.kind == String) {
            def.values = splitfields(line);
            // A String feature adds one input per listed value, a numeric one adds one, and a
            // ClassDef none. A String of 3 values, a Real and the class make 4 inputs. The
            // ClassDef line must be there, but its contents are not read.
            inputcount += static_cast<std::int32_t>(def.values.size());
        } else if (def.kind == Real || def.kind == Integer) {
            if (!readrange(line, def.kind, def.low, def.high))
                return Status::failure(corrupt(lineof(classcount + k + 1, data) + " is no " + kindname(def.kind) +
                                               " range."));
            ++inputcount;
        }
    }

    // Nothing below can refuse the file any more, so the new values go in together and defined is
    // set with them.
    data.instancecount = *instancecount;
    data.classsizes = std::move(classsizes);
    data.featuredefs = std::move(featuredefs);
    data.inputcount = inputcount;
    data.defined = true;
    return Status::success();
}

Status writedefinition(const std::filesystem::path& file, const Tnode& set, const TData& data) {
    const auto featurecount = static_cast<std::size_t>(data.featurecount);
    if (data.featuredefs.size() != featurecount + 1)
        return Status::failure("The " + data.name + " data set has no feature table to write data.def from");
    // Feature k lies in slot k of a row, so a row needs at least featurecount + 1 entries.
    // Checking this once here lets the loops below index without further tests.
    for (const Telement& e : set.instances)
        if (e.features.size() <= featurecount)
            return Status::failure("An instance of the " + data.name + " data set holds fewer features than " +
                                   "its definition");

    std::string out = formatint(countinstances(set)) + "\r\n";

    std::vector<std::int64_t> classsizes(static_cast<std::size_t>(data.classcount) + 1, 0);
    // Without a class feature the size lines are still written, each as 0, because the reader
    // expects one per class.
    if (data.classfeature > 0 && static_cast<std::size_t>(data.classfeature) <= featurecount)
        for (const Telement& e : set.instances) {
            const int c = data.classindex(e.features[static_cast<std::size_t>(data.classfeature)].text);
            // A text that names no class is left out, so the sizes may add up to less than the
            // number of instances.
            if (c > 0) ++classsizes[static_cast<std::size_t>(c)];
        }
    for (std::size_t c = 1; c < classsizes.size(); ++c) out += formatint(classsizes[c]) + "\r\n";

    for (std::size_t k = 1; k <= featurecount; ++k) {
        const Tfeaturekind kind = data.featuredefs[k].kind;
        if (kind == String || kind == ClassDef) {
            // Values are listed in order of first appearance: red, blue, red gives "red;blue;".
            // Texts are compared exactly, so "Red" and "red" are two values here, though
            // classindex takes them as the same class.
            std::unordered_set<std::string> seen;
            for (const Telement& e : set.instances) {
                const std::string text(e.features[k].text);
                if (!seen.insert(text).second) continue;
                if (Status s = storable(text, static_cast<int>(k), data); !s) return s;
                out += text + ";";
            }
        } else if (set.instances.empty()) {
            // Real features get this whole-number range too.
            out += formatint(kNolow) + ";" + formatint(kNohigh);
        } else if (kind == Integer) {
            std::int32_t low = set.instances.front().features[k].intvalue, high = low;
            for (const Telement& e : set.instances) {
                low = std::min(low, e.features[k].intvalue);
                high = std::max(high, e.features[k].intvalue);
            }
            out += formatint(low) + ";" + formatint(high);
        } else {
            double low = set.instances.front().features[k].realvalue, high = low;
            for (const Telement& e : set.instances) {
                const double v = e.features[k].realvalue;
                // A NaN compares false both ways and would slip past the two tests below
                // unnoticed, so it is refused here. The loop includes the first instance, so the
                // starting value is checked as well.
                if (!std::isfinite(v))
                    return Status::failure("Feature " + formatint(static_cast<std::int64_t>(k)) + " of the " +
                                           data.name + " data set holds a value that is no finite number");
                if (v < low) low = v;
                if (v > high) high = v;
            }
            out += formatgeneral(low, 15) + ";" + formatgeneral(high, 15);
        }
        // Each feature ends its line here even when it listed nothing, which keeps the line count
        // the reader checks.
        out += "\r\n";
    }
    return writefileatomic(file, out);
}

}  // namespace varno
