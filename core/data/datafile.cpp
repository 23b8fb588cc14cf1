#include "core/data/datafile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/run/memoryerror.h"
#include "core/data/prepare.h"
#include "core/run/prompter.h"
#include "platform/atomicfile.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "platform/sidebyside.h"
#include "platform/tablesource.h"
#include "platform/textkit.h"

namespace varno {
namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k); }

// Whether column is the data-file column of the feature after the k first:
// the used columns are held in increasing order, so a walk through a line's
// columns meets them one after another.
bool isnextused(const TData& data, int k, int column) {
    return k < data.featurecount && at(k) + 1 < data.columns.size() && data.columns[at(k) + 1] == column;
}

// An instance of the definition's layout with every feature missing, so that
// columns a line lacks read as "?" of their kind.
Telement missinginstance(const TData& data) {
    Telement e;
    e.features.resize(at(data.featurecount) + 1);
    for (int k = 1; k <= data.featurecount; ++k) {
        e.features[at(k)].kind = data.featuredefs[at(k)].kind;
        e.features[at(k)].text = kMissing;
    }
    return e;
}

// The whole file; nothing when it cannot be read.
std::optional<std::string> readbytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    if (!in) return std::nullopt;
    return bytes;
}

// A control byte, a NUL above all, would cut the text of a box short.
std::string quoted(std::string_view text) { return "\"" + visibletext(text) + "\""; }

// Sets the number of a Real or Integer feature from its text.
void setnumber(Tfeature& f, std::string_view text, int column) {
    if (f.kind == Real) {
        if (!readreal(text, f.realvalue))
            throw std::runtime_error("column " + formatint(column) + " holds " + quoted(text) +
                                     ", which is not a number");
    } else if (f.kind == Integer) {
        const std::optional<std::int32_t> value = parseint(text);
        if (!value) throw std::runtime_error("column " + formatint(column) + " holds " + quoted(text) +
                                             ", which is not an integer");
        f.intvalue = *value;
    }
}

// Makes the row of the definition's layout from one text line, appending
// feature 0 and then each feature in turn to the empty row (so that no row
// of missing features is made first and copied over). A column is the text
// between runs of separators, its blanks dropped; scratch holds a column
// that had blanks. A column that ends the line counts only when something of
// it is left, and a feature whose column the line lacks is "?". The walk ends
// at the last used column: the columns after it are read by nothing. missing
// is set when a feature is left "?", by a "?" column or a line that lacks
// the column.
void parseinto(std::string_view line, const TData& data, std::vector<Tfeature>& row, std::string& scratch,
               bool& missing) {
    const char separator = data.separator;
    const char* p = line.data();
    const char* const end = p + line.size();
    int column = 0;
    int k = 0;
    row.emplace_back();
    while (p < end && *p == separator) ++p;
    while (p < end && k < data.featurecount) {
        // A Real column of a plain number, the usual one, is read in one
        // look: such a text has no blanks, capitals or "?", so what the walk
        // below would make of it is that text and readreal's value of it.
        if (isnextused(data, k, column + 1) && data.featuredefs[at(k) + 1].kind == Real) {
            double value = 0.0;
            if (const std::size_t length = readplainreal(p, end, separator, value); length != 0) {
                ++column;
                ++k;
                Tfeature& f = row.emplace_back();
                f.kind = Real;
                f.realvalue = value;
                // The number was read from 16 bytes on, so its text's
                // kInplace bytes can be read.
                static_assert(kLongestplainreal <= Tvaluetext::kInplace);
                f.text.setshort(p, length);
                p += length;
                while (p < end && *p == separator) ++p;
                continue;
            }
        }
        const char* const start = p;
        bool blanks = false;
        bool upper = false;
        for (; p < end && *p != separator; ++p) {
            blanks |= *p == ' ';
            upper |= *p >= 'A' && *p <= 'Z';
        }
        std::string_view field(start, static_cast<std::size_t>(p - start));
        if (blanks) {
            scratch.clear();
            for (const char c : field)
                if (c != ' ') scratch += c;
            field = scratch;
        }
        if (p == end && field.empty()) break;
        ++column;
        if (isnextused(data, k, column)) {
            Tfeature number;
            number.kind = data.featuredefs[at(++k)].kind;
            if (field == kMissing)
                missing = true;
            else
                setnumber(number, field, column);
            // The text is made in its place: an assignment would make it
            // aside and copy it over.
            Tfeature& f = row.emplace_back(number.kind, field, number.realvalue, number.intvalue);
            if (upper)
                for (char& c : f.text)
                    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        while (p < end && *p == separator) ++p;
    }
    if (k < data.featurecount) missing = true;
    while (k < data.featurecount) row.emplace_back(data.featuredefs[at(++k)].kind, kMissing, 0.0, 0);
}

// The instances of a run of a file's lines, in order; empty lines make none.
struct Tparsedlines {
    std::vector<Telement> instances;
    bool missing = false;         // a feature of an instance is left "?"
    std::size_t failedline = 0;   // of the first line that does not parse, when failure is set
    std::optional<std::string> failure;
    std::exception_ptr error;     // what else stopped the part (an allocation failure)
};

// Lines [first, last) parsed up to the first that does not parse.
void parselines(const std::vector<std::string_view>& lines, std::size_t first, std::size_t last, const TData& data,
                bool records, Tparsedlines& part) {
    std::string scratch;
    // The row each line is parsed into, then made the instance's in one allocation.
    std::vector<Tfeature> row;
    row.reserve(at(data.featurecount) + 1);
    part.instances.reserve(last - first);
    for (std::size_t n = first; n < last; ++n) {
        if (lines[n].empty()) continue;
        try {
            if (records) {
                part.instances.push_back(parserecord(splitfields(lines[n]), data));
            } else {
                row.clear();
                parseinto(lines[n], data, row, scratch, part.missing);
                part.instances.emplace_back().features = Tsharedrow<Tfeature>(row.cbegin(), row.cend());
            }
        } catch (const std::runtime_error& e) {
            part.failedline = n;
            part.failure = e.what();
            return;
        } catch (...) {
            part.error = std::current_exception();
            return;
        }
    }
}

// A file of many lines is parsed in a few parts at once, each line on its own
// as one after the other would parse it.
constexpr std::size_t kLinesperpart = 1024;
constexpr std::size_t kMostparts = 4;

std::vector<Tparsedlines> parsedinparts(const std::vector<std::string_view>& lines, const TData& data, bool records) {
    const std::size_t count = std::clamp<std::size_t>(lines.size() / kLinesperpart, 1, kMostparts);
    std::vector<Tparsedlines> parts(count);
    inparts(count, [&](std::size_t i) {
        parselines(lines, lines.size() * i / count, lines.size() * (i + 1) / count, data, records, parts[i]);
    });
    return parts;
}

// A read of an existing file; an allocation failure ends the program.
template <class Read>
bool guarded(const std::filesystem::path& name, Read read) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) {
        prompter().message(kFilenotfound);
        return false;
    }
    try {
        return read();
    } catch (const std::bad_alloc&) {
        outofmemory();
        return false;
    }
}

bool samefile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code errora;
    std::error_code errorb;
    const std::filesystem::path canonicala = std::filesystem::weakly_canonical(a, errora);
    const std::filesystem::path canonicalb = std::filesystem::weakly_canonical(b, errorb);
    if (errora || errorb) return a.lexically_normal() == b.lexically_normal();
    return canonicala == canonicalb;
}

bool holdsbreak(std::string_view text) {
    return text.find_first_of(";\r\n") != std::string_view::npos;
}

// The lines of a text file without their line ends: LF, CR LF or CR, as
// files written on any system end them.
std::vector<std::string_view> splitlines(const std::string& bytes) {
    std::vector<std::string_view> lines;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // The next LF is sought once for all the CR-ended lines before it.
    const char* lf = nullptr;
    while (p < end) {
        if (!lf || lf < p) {
            lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!lf) lf = end;
        }
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(lf - p)));
        const char* q = cr ? cr : lf;
        lines.emplace_back(p, static_cast<std::size_t>(q - p));
        if (q + 1 < end && q[0] == '\r' && q[1] == '\n') ++q;
        p = q == end ? end : q + 1;
    }
    return lines;
}

}  // namespace

Telement parseline(const std::string& line, const TData& data) {
    std::vector<Tfeature> row;
    row.reserve(at(data.featurecount) + 1);
    std::string scratch;
    bool missing = false;
    parseinto(line, data, row, scratch, missing);
    Telement e;
    e.features = Tsharedrow<Tfeature>(std::move(row));
    return e;
}

Telement parserecord(const std::vector<std::string>& fields, const TData& data) {
    Telement e = missinginstance(data);
    int k = 0;
    for (int column = 1; column <= static_cast<int>(fields.size()); ++column) {
        if (!isnextused(data, k, column)) continue;
        Tfeature& f = e.features[at(++k)];
        const std::string& text = fields[at(column) - 1];
        // An empty field is a null value, which reads as the number 0.
        if (!text.empty()) setnumber(f, text, column);
        f.text = text;
    }
    return e;
}

std::string recordline(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        line += field;
        line += ';';
    }
    return line;
}

bool istabledataset(const TData& data) { return istablefile(data.datafile); }

std::pair<std::filesystem::path, std::filesystem::path> storedsplitfiles(const std::filesystem::path& folder,
                                                                         std::int32_t n) {
    const std::string stem = "RUN" + formatint(n);
    return {folder / (stem + ".tra"), folder / (stem + ".tes")};
}

std::pair<std::filesystem::path, std::filesystem::path> splitfiles(const TData& data, int n) {
    return storedsplitfiles(data.datafiledir, n);
}

bool TDatareader::loaddatafile(Pnode& set, const std::filesystem::path& name, const TData& data) {
    if (istablefile(name)) return loadtable(set, name, data);
    return guarded(name, [&] { return readtext(set, name, data); });
}

// A text file of a table dataset is one of its split files: its lines are the
// table's records as recordline wrote them, and they read back into the same
// texts and numbers the table gave.
bool TDatareader::readtext(Pnode& set, const std::filesystem::path& name, const TData& data) {
    std::optional<std::string> bytes = readbytes(name);
    if (!bytes) {
        prompter().message("The data file " + name.string() + " cannot be read.");
        return false;
    }
    const bool records = istabledataset(data);
    const std::vector<std::string_view> lines = splitlines(*bytes);
    std::vector<Tparsedlines> parts = parsedinparts(lines, data, records);
    // Each part stopped at its first line that does not parse and the parts
    // before it parsed whole, so the first failure in part order is the
    // file's first.
    for (const Tparsedlines& part : parts) {
        if (part.error) std::rethrow_exception(part.error);
        if (part.failure) {
            prompter().message("The data file " + name.string() + " cannot be read: line " +
                               formatint(static_cast<std::int64_t>(part.failedline) + 1) + ", " + *part.failure + ".");
            return false;
        }
    }
    Pnode read = newset();
    read->instances.reserve(lines.size());
    for (Tparsedlines& part : parts)
        for (Telement& e : part.instances) addinstance(*read, std::move(e));
    // The lines are kept where the file's bytes hold them.
    std::vector<Tlinespan> spans;
    spans.reserve(read->instances.size());
    for (const std::string_view line : lines)
        if (!line.empty())
            spans.push_back({static_cast<std::size_t>(line.data() - bytes->data()), line.size()});
    // The fill changes nothing of a set without a "?" value, and every "?" of
    // a text file's set was seen by the parse.
    const bool missing = std::any_of(parts.begin(), parts.end(), [](const Tparsedlines& part) { return part.missing; });
    const bool filled = !records && missing;
    if (filled) fillmissing(*read, data.featurecount, data.featuredefs);
    set = std::move(read);
    replace(std::move(*bytes), std::move(spans), "", !filled);
    return true;
}

bool TDatareader::loadtable(Pnode& set, const std::filesystem::path& name, const TData& data) {
    return guarded(name, [&] { return readtable(set, name, data); });
}

bool TDatareader::readtable(Pnode& set, const std::filesystem::path& name, const TData& data) {
    const TableRead table = varno::readtable(name);
    if (!table.ok()) {
        prompter().message(table.error);
        return false;
    }
    Pnode read = newset();
    read->instances.reserve(table.table.records.size());
    std::string text;
    std::vector<Tlinespan> spans;
    spans.reserve(table.table.records.size());
    std::string unsplittable;
    for (std::size_t r = 0; r < table.table.records.size(); ++r) {
        const std::vector<std::string>& record = table.table.records[r];
        const std::string number = formatint(static_cast<std::int64_t>(r) + 1);
        try {
            addinstance(*read, parserecord(record, data));
        } catch (const std::runtime_error& e) {
            prompter().message("The table " + name.string() + " cannot be read: record " + number + ", " +
                               e.what() + ".");
            return false;
        }
        const std::string line = recordline(record);
        spans.push_back({text.size(), line.size()});
        text += line;
        // A split file line holds each field closed by ";", so a field with a
        // ";" or a line break, or a record without fields, cannot be stored.
        if (unsplittable.empty() && (record.empty() || std::any_of(record.begin(), record.end(), holdsbreak)))
            unsplittable = "Split files cannot be written for the table " + name.string() + ": record " + number +
                           " holds a \";\" or a line break in a field, or no field at all.";
    }
    // A table's numbers are read as a file's, and nothing is filled.
    set = std::move(read);
    replace(std::move(text), std::move(spans), std::move(unsplittable), true);
    return true;
}

void TDatareader::replace(std::string text, std::vector<Tlinespan> lines, std::string unsplittable, bool finite) {
    text_ = std::move(text);
    lines_ = std::move(lines);
    linesmade_ = false;
    datalines_ = {};
    unsplittable_ = std::move(unsplittable);
    finite_ = finite;
    splitflags_.clear();
    splitread_ = 0;
    ++read_;
}

const std::vector<std::string>& TDatareader::datalines() const {
    if (!linesmade_) {
        datalines_.clear();
        datalines_.reserve(lines_.size());
        for (std::size_t i = 0; i < lines_.size(); ++i) datalines_.emplace_back(line(i));
        linesmade_ = true;
    }
    return datalines_;
}

void TDatareader::halfsplit(Tnode& all, Pnode& test, TRandom& random) {
    const int count = countinstances(all);
    std::vector<bool> flags(at(count) + 1, false);
    for (int i = 1; i <= count / 2; ++i) flags[at(i)] = true;
    for (std::int64_t round = 0; round < 10 * static_cast<std::int64_t>(count); ++round) {
        const std::size_t i = at(random.draw(count)) + 1;
        const std::size_t j = at(random.draw(count)) + 1;
        const bool swap = flags[i];
        flags[i] = flags[j];
        flags[j] = swap;
    }
    test = newset();
    std::vector<Telement> kept;
    kept.reserve(all.instances.size() - at(count / 2));
    for (std::size_t i = 1; i <= all.instances.size(); ++i) {
        Telement& e = all.instances[i - 1];
        if (flags[i])
            addinstance(*test, std::move(e));
        else
            kept.push_back(std::move(e));
    }
    all.instances = std::move(kept);
    splitflags_ = std::move(flags);
    splitread_ = read_;
}

bool TDatareader::writesplitfiles(const std::filesystem::path& trainname,
                                  const std::filesystem::path& testname) const {
    if (!halfsplitheld()) {
        prompter().message("Split files cannot be written: the last half split was not made of the file read last.");
        return false;
    }
    if (!unsplittable_.empty()) {
        prompter().message(unsplittable_);
        return false;
    }
    if (samefile(trainname, testname)) {
        prompter().message("Split files cannot be written: the training and the test file are one file.");
        return false;
    }
    std::string train;
    std::string test;
    for (std::size_t i = 1; i <= lines_.size(); ++i) {
        std::string& half = splitflags_[i] ? test : train;
        half.append(line(i - 1));
        half += "\r\n";
    }
    // The pair belongs together: when the test half cannot be written, the
    // training file gets back what it held.
    std::error_code error;
    std::optional<std::string> oldtrain;
    if (std::filesystem::exists(trainname, error)) {
        oldtrain = readbytes(trainname);
        if (!oldtrain) {
            prompter().message("Split files cannot be written: " + trainname.string() + " cannot be read.");
            return false;
        }
    }
    if (Status written = writefileatomic(trainname, train); !written) {
        prompter().message(written.message());
        return false;
    }
    if (Status written = writefileatomic(testname, test); !written) {
        if (oldtrain)
            (void)writefileatomic(trainname, *oldtrain);
        else
            std::filesystem::remove(trainname, error);
        prompter().message(written.message());
        return false;
    }
    return true;
}

}  // namespace varno
