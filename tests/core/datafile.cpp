/*
 * Checks how text data files, and dBase tables where shapelib is built in, turn into sets of
 * instances, and how such a set is split and written out again. A test makes a TData with
 * definition(), writes or picks a file and hands both to a TDatareader, then looks at the set, the
 * raw lines the reader holds and the boxes shown. The split tests depend on an order of calls:
 * loaddatafile fills the lines, halfsplit flags the ones that move, and writesplitfiles needs
 * flags and lines that belong together. The generators start from fixed seeds, so the drawn data
 * and splits repeat from run to run.
 */
#include "core/data/datafile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/data/prepare.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/instancetext.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/tempfolder.h"

#ifdef VARNO_HAVE_SHAPELIB
#include <shapefil.h>
#endif

namespace varno {
namespace {

using testing::describe;
using testing::readbytes;
using testing::RecordingPrompter;
using testing::TempFolder;
using testing::writebytes;

// The path starts at the source folder the build passes in, so the sample files are read in place
// and need no copying beside the test program.
const std::filesystem::path kData = std::filesystem::path(VARNO_SOURCE_DIR) / "tests" / "data";

// A definition whose catalogue has one column per kind; the columns listed in
// used (increasing) are the features.
TData definition(const std::vector<Tfeaturekind>& columnkinds, const std::vector<int>& used, char separator = ',') {
    TData data;
    data.name = "test";
    data.separator = separator;
    // Slot 0 of columns and featuredefs is a filler, so feature k sits at index k in both, and
    // columns[k] is its column in the file. With used {1, 2, 4}, columns becomes {0, 1, 2, 4} and
    // feature 3 is read from column 4.
    data.columns = {0};
    data.featuredefs.resize(1);
    for (int column : used) {
        data.columns.push_back(column);
        Tfeaturedef def;
        // Columns count from 1 and columnkinds from 0, hence the minus one; a column of 0 or one
        // past the kinds would index outside the vector.
        def.kind = columnkinds[static_cast<std::size_t>(column) - 1];
        data.featuredefs.push_back(def);
        ++data.featurecount;
        // This is the feature's index, not its column number, and with several class columns the
        // last one used wins.
        if (def.kind == ClassDef) data.classfeature = data.featurecount;
    }
    return data;
}

// Every used column of the catalogue.
TData definition(const std::vector<Tfeaturekind>& columnkinds, char separator = ',') {
    std::vector<int> used;
    for (int c = 1; c <= static_cast<int>(columnkinds.size()); ++c) used.push_back(c);
    return definition(columnkinds, used, separator);
}

// Each instance as its features 1.. in one text, for whole-set comparisons.
std::vector<std::string> describe(const Tnode& set) {
    std::vector<std::string> rows;
    // The vector holds the filler at 0 too, so the last feature's index is one less than its size:
    // four features make five entries.
    for (const Telement& e : set.instances) rows.push_back(describe(e, static_cast<int>(e.features.size()) - 1));
    return rows;
}

// A file long enough to be parsed in parts at once reads as its lines parsed
// one by one, in order, and tells the first line that does not parse even
// when a later part holds one too.
TEST(Datafile, AFileOfManyLinesReadsAsItsLinesOneByOneAndTellsItsFirstBadLine) {
    const TData data = definition({String, Real, Integer, ClassDef});
    TempFolder temp;
    TRandom random(5);
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i)
        lines.push_back(std::string(random.draw(2) ? "red" : "Blue") + "," + std::to_string(random.draw(100000)) +
                        "." + std::to_string(random.draw(100)) + "," + std::to_string(random.draw(50) - 25) + "," +
                        (random.draw(2) ? "yes" : "no"));
    auto file = [&](const std::vector<int>& badlines) {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            bool bad = false;
            for (int b : badlines) bad = bad || b == number;
            bytes += (bad ? "red,x1,2,no" : lines[i]) + "\n";
            if (i % 700 == 0) bytes += "\n";   // empty lines make no instance
        }
        return bytes;
    };
    writebytes(temp / "good.data", file({}));
    // One reader serves the good read and the bad ones after it, so the last check can see whether
    // a failed read touched the lines it held.
    TDatareader reader;
    Pnode set;
    ASSERT_TRUE(reader.loaddatafile(set, temp / "good.data", data));
    EXPECT_EQ(reader.datalines(), lines);
    ASSERT_EQ(set->instances.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(describe(set->instances[i], 4), describe(parseline(lines[i], data), 4)) << i;

    // Empty lines come before the bad ones, so the line numbers count them.
    for (const auto& [badlines, told] : std::vector<std::pair<std::vector<int>, std::string>>{
             {{3900, 1200}, "line 1202"}, {{3900}, "line 3906"}, {{4999, 2}, "line 3"}}) {
        // The prompter is new for each case, so a count of one shows that the second bad line of a
        // file raises no box of its own. The list order has no say: with 3900 given before 1200,
        // the line told is still 1202.
        RecordingPrompter boxes;
        writebytes(temp / "bad.data", file(badlines));
        Pnode held;
        EXPECT_FALSE(reader.loaddatafile(held, temp / "bad.data", data)) << told;
        ASSERT_EQ(boxes.messages.size(), 1u) << told;
        EXPECT_NE(boxes.messages[0].find(told + ", column 2"), std::string::npos) << boxes.messages[0];
        EXPECT_EQ(reader.datalines(), lines);   // what the good read left
    }
}

// The fill of missing values follows the parse: a "?" anywhere (with blanks
// around it, in any part of a long file) or a line short of a used column is
// filled as filling the lines' own parses fills it, and a file that misses
// nothing in its used columns reads as its lines' parses.
TEST(Datafile, MissingValuesAreFilledWhereverTheFileHoldsThem) {
    // Column 5 is in the catalogue but is no feature, so a "?" there, or a line that ends before
    // it, leaves nothing to fill.
    const TData data = definition({Real, String, Integer, ClassDef, Real}, {1, 2, 3, 4});
    TempFolder temp;
    TRandom random(8);
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i)
        lines.push_back(std::to_string(random.draw(1000)) + "." + std::to_string(random.draw(10)) + "," +
                        (random.draw(2) ? "Red" : "blue") + "," + std::to_string(random.draw(40)) + "," +
                        (random.draw(2) ? "yes" : "no") + "," + std::to_string(random.draw(9)));
    struct Case {
        std::size_t at;
        std::string line;
    };
    // The gaps stand on the first line (0), the last (2999) and in between. "1.5,red" lacks two
    // used columns and "1.5,red,3," stops where the class would begin, so both have something to
    // fill, while "1.5,red,3,no" lacks only the unused column.
    const std::vector<Case> cases = {
        {2999, "?,red,3,no,1"},  {10, "1.5, ? ,3,no,1"}, {1500, "1.5,red,?,no,1"},
        {0, "1.5,red"},          {2998, "1.5,red,3,"},   {400, "1.5,red,3,no,?"},   // the last column is not used
        {2000, "1.5,red,3,no"},  {5, "  ?  ,red,3,no,1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> file = lines;
        file[c.at] = c.line;
        std::string bytes;
        for (const std::string& line : file) bytes += line + "\n";
        writebytes(temp / "missing.data", bytes);
        // The expected set is made step by step: the lines are parsed singly and added in file
        // order, and the fill runs once all are in. The order matters because the fill values come
        // from the whole set; filling earlier would take the mean or the most frequent text of a
        // part.
        Pnode expected = newset();
        for (const std::string& line : file) addinstance(*expected, parseline(line, data));
        fillmissing(*expected, data.featurecount, data.featuredefs);
        TDatareader reader;
        Pnode set;
        ASSERT_TRUE(reader.loaddatafile(set, temp / "missing.data", data)) << c.line;
        EXPECT_EQ(describe(*set), describe(*expected)) << c.line;
    }
}

// Lines end at LF, CR LF or a CR alone, however they mix; only a CR followed
// by LF is one line end, and the line numbers a failure names count the
// empty lines.
TEST(Datafile, LineEndsOfEveryKindCountAsTheyStand) {
    const TData data = definition({Real, ClassDef});
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        std::string told;   // the failure's line, when the file holds a bad one
    };
    const std::vector<Case> cases = {
        {"1,a\r2,b\n3,c\r\n4,d", {"1,a", "2,b", "3,c", "4,d"}, ""},
        {"\n\r\n\r1,a\r", {"1,a"}, ""},
        {"1,a\r\r\n2,b\n\n", {"1,a", "2,b"}, ""},
        {"1,a\r\r\nx,b", {}, "line 3, column 1"},
        {"1,a\n\r\nx,b\r\n", {}, "line 3, column 1"},
        {"\r\r\r\r1,a\rx,b", {}, "line 6, column 1"},
        {"1,a\r\n2,b\r\n\r\n3,c\r\nx", {}, "line 5, column 1"},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        writebytes(temp / "ends.data", c.bytes);
        RecordingPrompter boxes;
        TDatareader reader;
        Pnode set;
        const bool read = reader.loaddatafile(set, temp / "ends.data", data);
        // An empty told marks a file that must read whole, and only then is there a set to look
        // at. After a failure set is still the null it began as, so the other branch looks at the
        // box instead.
        if (c.told.empty()) {
            ASSERT_TRUE(read) << c.bytes;
            EXPECT_EQ(reader.datalines(), c.lines) << c.bytes;
            EXPECT_EQ(set->instances.size(), c.lines.size()) << c.bytes;
        } else {
            EXPECT_FALSE(read) << c.bytes;
            ASSERT_EQ(boxes.messages.size(), 1u) << c.bytes;
            EXPECT_NE(boxes.messages[0].find(c.told), std::string::npos) << boxes.messages[0];
        }
    }
}

// Three files with the same four lines but different line ends must give one result. datalines()
// keeps the lines as written, capitals and blanks included, while the instances hold lowered text
// without blanks: "1 2" in the Integer column becomes 12.
TEST(Datafile, CrLfLfAndCrFilesReadAlikeSkippingEmptyLinesAndFillingMissingValues) {
    const TData data = definition({String, Real, Integer, ClassDef});
    for (const char* file : {"datafile-crlf.data", "datafile-lf.data", "datafile-cr.data"}) {
        TDatareader reader;
        Pnode set;
        ASSERT_TRUE(reader.loaddatafile(set, kData / file, data)) << file;
        EXPECT_EQ(reader.instancecount(), 4) << file;
        EXPECT_EQ(reader.datalines(), (std::vector<std::string>{"Red, 1.5 ,3,Yes", "green,2.5,4,no", "?,?,?,yes",
                                                                 "RED,2,1 2,NO"}))
            << file;
        // The missing values: the most frequent text, the mean of 1.5, 2.5, 0
        // and 2, and the mean 4.75 of 3, 4, 0 and 12 rounded; texts stay "?".
        EXPECT_EQ(describe(*set), (std::vector<std::string>{"S:red R:1.5=1.5 I:3=3 C:yes",
                                                             "S:green R:2.5=2.5 I:4=4 C:no",
                                                             "S:red R:?=1.5 I:?=5 C:yes",
                                                             "S:red R:2=2 I:12=12 C:no"}))
            << file;
        EXPECT_EQ(set->label, "All");
    }
}

// Tests parseline alone, without a reader and so without the fill: a used column that the line
// lacks shows up as "?".
TEST(Datafile, LinesSplitIntoColumnsByTheDefinition) {
    struct Case {
        std::string line;
        char separator;
        int columns;
        std::vector<int> used;
        std::vector<std::string> texts;
    };
    // Separators at the start are skipped and a run of them counts as one, so ",a,,b ,c," has the
    // columns a, b and c, of which 1 and 3 are used. A column of blanks is still a column: "a, ,c"
    // has an empty second text and not a "?". With ';' as the separator a comma is plain text,
    // which keeps "b,c" whole.
    const std::vector<Case> cases = {
        {",a,,b ,c,", ',', 3, {1, 3}, {"a", "c"}},
        {"  a  b c ", ' ', 3, {1, 2, 3}, {"a", "b", "c"}},
        {"A B,c", ',', 2, {1, 2}, {"ab", "c"}},
        {"a, ,c", ',', 3, {1, 2, 3}, {"a", "", "c"}},
        {"a", ',', 3, {1, 2, 3}, {"a", "?", "?"}},
        {";;;", ';', 2, {1, 2}, {"?", "?"}},
        {"a,b,c,d,e", ',', 2, {1, 2}, {"a", "b"}},
        {"a;b,c;d", ';', 3, {2, 3}, {"b,c", "d"}},
    };
    for (const Case& c : cases) {
        const TData data = definition(std::vector<Tfeaturekind>(static_cast<std::size_t>(c.columns), String), c.used,
                                      c.separator);
        const Telement e = parseline(c.line, data);
        ASSERT_EQ(e.features.size(), c.texts.size() + 1) << c.line;
        for (std::size_t k = 1; k <= c.texts.size(); ++k) {
            EXPECT_EQ(e.features[k].text, c.texts[k - 1]) << c.line << " feature " << k;
            EXPECT_EQ(e.features[k].kind, String) << c.line;
        }
    }
}

// Long lines, whose Real columns mostly hold plain numbers read eight bytes
// at a time, read as each column's text, blanks dropped and lowered, read by
// readreal: plain numbers of every length beside the forms next to them
// (blanks, exponents, signs, a comma, missing values, 15 digits), at the
// line's end, after runs of separators, in String, Integer and unused
// columns, with each separator a file can use.
TEST(Datafile, RealColumnsReadAsTheirTextsWhateverTheirForm) {
    constexpr int kColumns = 40;
    const char* const forms[] = {"-0.67459", "6.85888", "21.7132", "0.0123456", "-12345.67", "1234567.8",
                                 "12345678", "0.1234567", "7", "-0", ".5", "5.", "007", "1.5E-5", "-2.5e3",
                                 "+1.5", " 1.5 ", "1 .5", "1,5", "?", " ? ", "0.123456789012345", "1234567890",
                                 "-0.0000001", "99999999"};
    TRandom random(23);
    for (const char separator : {',', ';', ' ', '\t', '|'}) {
        std::vector<Tfeaturekind> kinds(kColumns, Real);
        // The index counts from 0: String falls on 5, 14, 23 and 32, which are columns 6, 15, 24
        // and 33, and Integer on column 18. Columns 11, 22 and 33 are left out of used below, so
        // column 33 is a String that gives no feature and has to be stepped over.
        for (int c = 5; c < kColumns; c += 9) kinds[static_cast<std::size_t>(c)] = String;
        kinds[17] = Integer;
        std::vector<int> used;
        for (int c = 1; c <= kColumns; ++c)
            if (c % 11 != 0) used.push_back(c);
        const TData data = definition(kinds, used, separator);
        for (int n = 0; n < 300; ++n) {
            std::vector<std::string> columns;
            std::string line;
            if (random.draw(4) == 0) line += separator;
            // A line may stop one or two columns short, and the features of those columns must
            // then read as missing.
            const int count = kColumns - random.draw(3);
            for (int c = 1; c <= count; ++c) {
                // The 25 is the number of forms. Both must change together, or the draw leaves
                // some forms out or reads past the end of the array.
                std::string text = kinds[static_cast<std::size_t>(c) - 1] == Integer ? std::to_string(random.draw(99))
                                                                                      : forms[random.draw(25)];
                // A form that holds the separator is no column of this file.
                if (text.find(separator) != std::string::npos) text = "3.25";
                columns.push_back(text);
                line += text;
                // A column before the last is followed by a separator for certain, the last one
                // only half the time. Now and then the separator is doubled; if that counted as an
                // empty column, the columns after it would shift against the ones kept in columns.
                if (c < count || random.draw(2) == 0) line += std::string(1 + (random.draw(6) == 0), separator);
            }
            const Telement e = parseline(line, data);
            ASSERT_EQ(e.features.size(), used.size() + 1) << line;
            for (std::size_t k = 1; k <= used.size(); ++k) {
                const int column = used[k - 1];
                // The expected text comes from the column as it was drawn, not from the line:
                // blanks go, then letters are lowered. A column past count was never written and
                // stands as "?".
                std::string text = column <= count ? columns[static_cast<std::size_t>(column) - 1] : "?";
                std::erase(text, ' ');
                // tolower takes the values of unsigned char and EOF, so a negative char has to be
                // cast before the call.
                for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                const Tfeature& f = e.features[k];
                EXPECT_EQ(f.text, text) << line << " column " << column;
                EXPECT_EQ(f.kind, kinds[static_cast<std::size_t>(column) - 1]) << line;
                if (f.kind == Real) {
                    // Nothing is filled at this stage, so a missing number still holds 0 and is
                    // not passed to parsereal.
                    const std::optional<double> value = text == "?" ? std::optional<double>(0.0) : parsereal(text);
                    ASSERT_TRUE(value) << text;
                    // The bits are compared because == takes -0 and 0 for equal, while the form
                    // "-0" must keep its sign.
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(f.realvalue), std::bit_cast<std::uint64_t>(*value))
                        << line << " column " << column;
                }
            }
        }
    }
}

// A run skips its look for numbers beyond the doubles on sets whose read
// says they hold none: the claim holds for numbers at the ends of the
// doubles, with and without missing values filled, and a file that misses
// nothing makes it.
TEST(Datafile, AReadThatSaysItsNumbersAreFiniteHoldsNoOther) {
    const TData data = definition({Real, Real, ClassDef});
    TempFolder temp;
    // These numbers are all finite, but the sum of two of the largest doubles is not. A "?" in
    // column 1 therefore asks for a mean whose plain sum runs past the doubles, which is where a
    // filled value could stop being finite.
    const std::string ends = "1.7976931348623157E308,-1.7976931348623157E308,a\n"
                             "1.7976931348623157E308,4.9E-324,b\n-0,1e-320,a\n";
    for (const auto& [bytes, missing] : std::vector<std::pair<std::string, bool>>{
             {ends, false}, {ends + "?,?,b\n", true}, {ends + "1.7976931348623157E308,?,b\n", true}}) {
        writebytes(temp / "ends.data", bytes);
        TDatareader reader;
        Pnode set;
        ASSERT_TRUE(reader.loaddatafile(set, temp / "ends.data", data));
        bool finite = true;
        for (const Telement& e : set->instances)
            for (int k = 1; k <= 2; ++k) finite = finite && std::isfinite(e.features[static_cast<std::size_t>(k)].realvalue);
        // With values missing the claim is tested one way: if the reader says the numbers are
        // finite they must be, but it may also decline to say so. With nothing missing it has to
        // make the claim, as the second check demands.
        if (reader.finitenumbers()) {
            EXPECT_TRUE(finite) << bytes;
        }
        if (!missing) {
            EXPECT_TRUE(reader.finitenumbers()) << bytes;
        }
    }
}

TEST(Datafile, ShortLinesReadAsMissingAndLongLinesIgnoreTheColumnsPastTheCatalogue) {
    // Class, String, an unused column, Real; the last line has no line end.
    const TData data = definition({ClassDef, String, String, Real}, {1, 2, 4});
    TDatareader reader;
    Pnode set;
    ASSERT_TRUE(reader.loaddatafile(set, kData / "datafile-ragged.data", data));
    // Missing numbers count as 0 in the mean, so the Real fills with (1 + 0 + 5 + 0) / 4 = 1.5.
    // The last line is just "y": it gives the class, and its String takes the most frequent text,
    // a.
    EXPECT_EQ(describe(*set), (std::vector<std::string>{"C:x S:a R:1.0=1", "C:y S:b R:?=1.5", "C:x S:a R:5=5",
                                                         "C:y S:a R:?=1.5"}));
    EXPECT_EQ(reader.datalines().back(), "y");
}

// The columns are parted by ';', which leaves the comma free to be the decimal separator. The
// value becomes 2.5 while the text keeps its comma.
TEST(Datafile, NumberTextsReadWithEitherDecimalSeparator) {
    const TData data = definition({Real, Integer}, ';');
    const Telement e = parseline("2,5;-7", data);
    EXPECT_EQ(e.features[1].realvalue, 2.5);
    EXPECT_EQ(e.features[1].text, "2,5");
    EXPECT_EQ(e.features[2].intvalue, -7);
}

TEST(Datafile, AFailedReadTellsWhyAndKeepsTheSetAndTheReader) {
    const TData data = definition({String, Real});
    TempFolder folder;
    // A NUL byte would cut the box's text short: it shows as what it is.
    writebytes(folder / "nul.data", std::string("a,1\nb,1\0" "5\n", 9));
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    // The length 9 of nul.data is given because a plain C string would end at the NUL, and its
    // literal is broken after \0 so that the 5 is not drawn into the escape. The box must spell
    // that byte as \x00 in front of the 5. A folder given as the data file is told as not found,
    // like an absent one.
    const std::vector<Case> cases = {
        {folder / "absent.data", "Error 1001: File not Found"},
        {folder.path(), "Error 1001: File not Found"},
        {kData / "datafile-badnumber.data", "line 2, column 2 holds \"oops\", which is not a number"},
        {folder / "nul.data", "line 2, column 2 holds \"1\\x005\", which is not a number."},
    };
    for (const Case& c : cases) {
        RecordingPrompter boxes;
        TDatareader reader;
        Pnode set;
        // A good read under another definition comes first, so there is a set and nine lines to
        // lose. The pointer is compared as well as the contents, since a failed read may neither
        // replace the set nor change it.
        ASSERT_TRUE(reader.loaddatafile(set, kData / "datafile-nine.data", definition({Integer, String})));
        const Tnode* before = set.get();
        EXPECT_FALSE(reader.loaddatafile(set, c.file, data)) << c.file;
        ASSERT_EQ(boxes.messages.size(), 1u) << c.file;
        EXPECT_NE(boxes.messages[0].find(c.message), std::string::npos) << boxes.messages[0];
        EXPECT_EQ(set.get(), before);
        EXPECT_EQ(countinstances(*set), 9);
        EXPECT_EQ(reader.instancecount(), 9);
        EXPECT_EQ(reader.datalines().front(), "1,a");
    }
}

// The extension alone picks the table reader, not the bytes. "nine.dbfx", "ninedb" and
// "nine.db.txt" show that it must match whole, begin with the dot and be the last one in the name.
TEST(Datafile, OnlyAnExactLowerCaseTableExtensionReadsATable) {
    RecordingPrompter boxes;
    TempFolder folder;
    const std::string nine = readbytes(kData / "datafile-nine.data");
    const TData data = definition({Integer, String});
    for (const char* name : {"nine.DB", "nine.Dbf", "nine.dbfx", "ninedb", "nine.db.txt"}) {
        writebytes(folder / name, nine);
        TDatareader reader;
        Pnode set;
        EXPECT_TRUE(reader.loaddatafile(set, folder / name, data)) << name;
        EXPECT_EQ(reader.instancecount(), 9) << name;
    }
    // The same text under a table's name goes to the table reader, which
    // cannot read it as a table.
    for (const char* name : {"nine.db", "nine.dbf", "nine.mdb"}) {
        writebytes(folder / name, nine);
        TDatareader reader;
        Pnode set;
        EXPECT_FALSE(reader.loaddatafile(set, folder / name, data)) << name;
        EXPECT_EQ(set, nullptr);
    }
    // The prompter spans both loops: one box for each of the three refused tables, none from the
    // five text reads.
    EXPECT_EQ(boxes.messages.size(), 3u);
}

// Gives the text of feature k for the instances in set order, so that a split can be compared by
// its ids. Here k counts from 1, since features[0] is the filler.
std::vector<std::string> column(const Tnode& set, int k) {
    std::vector<std::string> texts;
    for (const Telement& e : set.instances) texts.push_back(e.features[static_cast<std::size_t>(k)].text);
    return texts;
}

// Half of nine is rounded down, so four instances leave all for test. Both sides keep the order of
// the file, and the seed decides which ones go.
TEST(Datafile, HalfSplitMovesTheDrawnHalfInOrder) {
    struct Case {
        std::uint32_t seed;
        std::vector<std::string> moved;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {6876, {"2", "3", "7", "8"}, {"1", "4", "5", "6", "9"}},
        {1, {"1", "3", "4", "5"}, {"2", "6", "7", "8", "9"}},
    };
    const TData data = definition({Integer, String});
    for (const Case& c : cases) {
        TDatareader reader;
        Pnode all;
        Pnode test;
        ASSERT_TRUE(reader.loaddatafile(all, kData / "datafile-nine.data", data));
        TRandom random(c.seed);
        reader.halfsplit(*all, test, random);
        EXPECT_EQ(column(*test, 1), c.moved) << c.seed;
        EXPECT_EQ(column(*all, 1), c.kept) << c.seed;
        // The flags are indexed by line number from 1, so nine lines need ten slots. The first
        // column of this file holds the line's own number, which lets the id serve as the index.
        ASSERT_EQ(reader.splitflags().size(), 10u);
        for (const std::string& id : c.moved) EXPECT_TRUE(reader.splitflags()[std::stoul(id)]) << id;
    }
}

// Half of one rounds down to none, yet the generator must move on. Skipping the draw for small
// sets would shift the numbers of whatever draws from it next.
TEST(Datafile, HalfSplitOfOneInstanceMovesNoneAndStillDraws) {
    TempFolder folder;
    writebytes(folder / "one.data", "1,a\n");
    TDatareader reader;
    Pnode all;
    Pnode test;
    ASSERT_TRUE(reader.loaddatafile(all, folder / "one.data", definition({Integer, String})));
    TRandom random;
    reader.halfsplit(*all, test, random);
    EXPECT_EQ(countinstances(*all), 1);
    EXPECT_EQ(countinstances(*test), 0);
    // Built the same way as random was, so equal states would mean that halfsplit drew nothing.
    TRandom untouched;
    EXPECT_NE(random.state(), untouched.state());
}

TEST(Datafile, SplitFilesHoldTheLinesOfEachHalfAndReadBackIntoTheSameInstances) {
    TempFolder folder;
    const TData data = definition({Integer, String});
    TDatareader reader;
    Pnode all;
    Pnode test;
    ASSERT_TRUE(reader.loaddatafile(all, kData / "datafile-nine.data", data));
    TRandom random;
    reader.halfsplit(*all, test, random);
    // An empty TData has no folder, so the names come out bare, RUN1.tra and RUN1.tes, and can be
    // placed in the temporary folder.
    const auto [trainname, testname] = splitfiles(TData{}, 1);
    ASSERT_TRUE(reader.writesplitfiles(folder / trainname, folder / testname));
    // The default generator moves 2, 3, 7 and 8, the same lines as seed 6876 above. The halves end
    // their lines with CR LF, the last one included.
    EXPECT_EQ(readbytes(folder / "RUN1.tra"), "1,a\r\n4,d\r\n5,e\r\n6,f\r\n9,i\r\n");
    EXPECT_EQ(readbytes(folder / "RUN1.tes"), "2,b\r\n3,c\r\n7,g\r\n8,h\r\n");

    TDatareader again;
    Pnode train2;
    Pnode test2;
    ASSERT_TRUE(again.loaddatafile(train2, folder / "RUN1.tra", data));
    ASSERT_TRUE(again.loaddatafile(test2, folder / "RUN1.tes", data));
    // By now all holds only the training half, because halfsplit took the moved instances out of
    // it.
    EXPECT_EQ(describe(*train2), describe(*all));
    EXPECT_EQ(describe(*test2), describe(*test));
}

TEST(Datafile, SplitFilesAreNamedByTheirNumberInTheDataFilesFolder) {
    TData data;
    data.datafiledir = "/data/iris";
    EXPECT_EQ(splitfiles(data, 12).first, std::filesystem::path("/data/iris/RUN12.tra"));
    EXPECT_EQ(splitfiles(data, 12).second, std::filesystem::path("/data/iris/RUN12.tes"));
}

TEST(Datafile, SplitFilesAreRefusedUnlessTheFlagsBelongToTheLinesHeld) {
    TempFolder folder;
    const TData data = definition({Integer, String});
    const std::filesystem::path nine = kData / "datafile-nine.data";
    struct Case {
        std::string name;
        bool written;
        // A plain function pointer is enough because the lambdas below capture nothing; reader,
        // definition and file come in as arguments. They return void, which ASSERT_TRUE requires.
        void (*prepare)(TDatareader&, const TData&, const std::filesystem::path&);
    };
    // Flags fit the lines only when the whole set was split after the last good read. A second
    // good read voids them, and taking out one instance leaves eight to split against nine lines.
    // A failed read changes neither lines nor flags, so the halves can still be written.
    const std::vector<Case> cases = {
        {"no split", false, [](TDatareader& r, const TData& d, const std::filesystem::path& f) {
             Pnode all;
             ASSERT_TRUE(r.loaddatafile(all, f, d));
         }},
        {"read after the split", false, [](TDatareader& r, const TData& d, const std::filesystem::path& f) {
             Pnode all, test;
             TRandom random;
             ASSERT_TRUE(r.loaddatafile(all, f, d));
             r.halfsplit(*all, test, random);
             ASSERT_TRUE(r.loaddatafile(all, f, d));
         }},
        {"split of another set", false, [](TDatareader& r, const TData& d, const std::filesystem::path& f) {
             Pnode all, test;
             TRandom random;
             ASSERT_TRUE(r.loaddatafile(all, f, d));
             all->instances.pop_back();
             r.halfsplit(*all, test, random);
         }},
        {"failed read after the split", true, [](TDatareader& r, const TData& d, const std::filesystem::path& f) {
             Pnode all, test;
             TRandom random;
             ASSERT_TRUE(r.loaddatafile(all, f, d));
             r.halfsplit(*all, test, random);
             EXPECT_FALSE(r.loaddatafile(all, f.parent_path() / "absent.data", d));
         }},
    };
    for (const Case& c : cases) {
        RecordingPrompter boxes;
        TDatareader reader;
        c.prepare(reader, data, nine);
        const std::filesystem::path train = folder / (c.name + ".tra");
        const std::filesystem::path test = folder / (c.name + ".tes");
        EXPECT_EQ(reader.writesplitfiles(train, test), c.written) << c.name;
        EXPECT_EQ(std::filesystem::exists(train), c.written) << c.name;
        EXPECT_EQ(std::filesystem::exists(test), c.written) << c.name;
        // Either the refusal, or the failed read's own box.
        ASSERT_EQ(boxes.messages.size(), 1u) << c.name;
        EXPECT_EQ(boxes.messages[0].starts_with("Split files cannot be written"), !c.written) << boxes.messages[0];
    }
}

TEST(Datafile, SplitFilesAreRefusedAsOneFileAndKeepTheOldPairWhenTheTestHalfFails) {
    RecordingPrompter boxes;
    TempFolder folder;
    TDatareader reader;
    Pnode all;
    Pnode test;
    ASSERT_TRUE(reader.loaddatafile(all, kData / "datafile-nine.data", definition({Integer, String})));
    TRandom random;
    reader.halfsplit(*all, test, random);

    // Under one name the second half would overwrite the first, so the pair is refused before a
    // file appears.
    EXPECT_FALSE(reader.writesplitfiles(folder / "same", folder / "same"));
    EXPECT_FALSE(std::filesystem::exists(folder / "same"));

    writebytes(folder / "old.tra", "old training half\r\n");
    std::filesystem::create_directory(folder / "old.tes");  // a folder: the test half cannot be written
    EXPECT_FALSE(reader.writesplitfiles(folder / "old.tra", folder / "old.tes"));
    EXPECT_EQ(readbytes(folder / "old.tra"), "old training half\r\n");

    // With no older training file to keep, a failed test half must leave no new one behind either:
    // the pair is written whole or not at all.
    EXPECT_FALSE(reader.writesplitfiles(folder / "new.tra", folder / "old.tes"));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.tra"));
    EXPECT_EQ(boxes.messages.size(), 3u);
}

#ifdef VARNO_HAVE_SHAPELIB
// A dBase table of an Integer, a text and a Real field; the last record's
// number is null.
std::filesystem::path writeplants(const std::filesystem::path& path, const std::string& lastname) {
    DBFHandle dbf = DBFCreate(path.c_str());
    // ASSERT_NE returns without a value, so it does not compile in a function that returns a path;
    // EXPECT_NE notes the failure and goes on.
    EXPECT_NE(dbf, nullptr);
    DBFAddField(dbf, "Id", FTInteger, 6, 0);
    DBFAddField(dbf, "Name", FTString, 16, 0);
    DBFAddField(dbf, "Width", FTDouble, 12, 4);
    const std::vector<std::string> names = {"x", "Iris Setosa", lastname};
    // Records and fields count from 0, while the Id written is r + 1. The third record takes
    // lastname, through which a test chooses a "?" or a text with a semicolon.
    for (int r = 0; r < 3; ++r) {
        DBFWriteIntegerAttribute(dbf, r, 0, r + 1);
        DBFWriteStringAttribute(dbf, r, 1, names[static_cast<std::size_t>(r)].c_str());
    }
    DBFWriteDoubleAttribute(dbf, 0, 2, 2.5);
    DBFWriteDoubleAttribute(dbf, 1, 2, 0.5);
    DBFWriteNULLAttribute(dbf, 2, 2);
    // Closing brings the header's record count up to date, so the table must not be read before
    // this.
    DBFClose(dbf);
    return path;
}

TEST(Datafile, ATableReadsItsFieldsAsStoredAndItsSplitFilesReadBackTheSame) {
    TempFolder folder;
    TData data = definition({Integer, String, Real});
    data.datafile = writeplants(folder / "plants.dbf", "?");
    data.datafiledir = folder.path();
    TDatareader reader;
    Pnode all;
    ASSERT_TRUE(reader.loaddatafile(all, data.datafile, data));
    // A record becomes a line with a semicolon after each field, the last one too, although the
    // definition's separator is a comma. The null number leaves its field empty, hence "3;?;;".
    EXPECT_EQ(reader.datalines(), (std::vector<std::string>{"1;x;2.5;", "2;Iris Setosa;0.5;", "3;?;;"}));
    // Letter case and blanks kept, "?" a text like any other, a null number 0.
    const std::vector<std::string> read = {"I:1=1 S:x R:2.5=2.5", "I:2=2 S:Iris Setosa R:0.5=0.5", "I:3=3 S:? R:=0"};
    EXPECT_EQ(describe(*all), read);

    Pnode test;
    TRandom random;
    reader.halfsplit(*all, test, random);
    const auto [trainname, testname] = splitfiles(data, 1);
    ASSERT_TRUE(reader.writesplitfiles(trainname, testname));
    TDatareader again;
    Pnode train2;
    Pnode test2;
    // data still names the table as its data file and still has a comma as separator. The halves
    // must nevertheless split at semicolons and keep case, blanks and "?" as the table read did.
    ASSERT_TRUE(again.loaddatafile(train2, trainname, data));
    ASSERT_TRUE(again.loaddatafile(test2, testname, data));
    EXPECT_EQ(describe(*train2), describe(*all));
    EXPECT_EQ(describe(*test2), describe(*test));
    // The two comparisons would still pass if halfsplit had dropped a record; a sum of three rules
    // that out.
    EXPECT_EQ(countinstances(*train2) + countinstances(*test2), 3);
}

TEST(Datafile, ATableWhoseFieldHoldsASemicolonReadsButWritesNoSplitFiles) {
    RecordingPrompter boxes;
    TempFolder folder;
    TData data = definition({Integer, String, Real});
    data.datafile = writeplants(folder / "plants.dbf", "a;b");
    TDatareader reader;
    Pnode all;
    ASSERT_TRUE(reader.loaddatafile(all, data.datafile, data));
    // Reading the table takes the field whole; it is the written form that would be ambiguous. The
    // line "3;a;b;;" would come back as four fields, with b where the number belongs.
    EXPECT_EQ(all->instances[2].features[2].text, "a;b");
    Pnode test;
    TRandom random;
    reader.halfsplit(*all, test, random);
    EXPECT_FALSE(reader.writesplitfiles(folder / "RUN1.tra", folder / "RUN1.tes"));
    ASSERT_EQ(boxes.messages.size(), 1u);
    // The box counts records from 1, so instances[2] is record 3.
    EXPECT_NE(boxes.messages[0].find("record 3"), std::string::npos) << boxes.messages[0];
    EXPECT_FALSE(std::filesystem::exists(folder / "RUN1.tra"));
}
#endif

}  // namespace
}  // namespace varno
