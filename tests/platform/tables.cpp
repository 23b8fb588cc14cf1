/*
 * Checks the reading of dBase, Paradox and Access files into field names and records of texts. The
 * tests write tables into a temporary folder with shapelib or pxlib, or take stored fixtures, then
 * read them through readtable and compare the texts. Damaged tables come from cutting or patching
 * the bytes of a whole file, and a failed read must leave no records behind. The tests of each
 * format need its library's macro; without it a single test expects the error that the build
 * cannot read that format.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/tablefieldtext.h"
#include "platform/tablesource.h"

#ifdef VARNO_HAVE_SHAPELIB
#include <shapefil.h>
#endif
#ifdef VARNO_HAVE_PXLIB
extern "C" {
#include <paradox.h>
}
#endif

namespace fs = std::filesystem;
using varno::istablefile;
using varno::readtable;
using Records = std::vector<std::vector<std::string>>;

namespace {

// Gives each test a folder of its own, removed afterwards, so tests can use the same file names
// without meeting each other's files.
class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "varno-tables-XXXXXX").string();
        // mkdtemp writes the folder's real name over the six X in the buffer itself, so the
        // pattern must be a mutable string and is copied to dir_ only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const std::string& name) const { return dir_ / name; }

    void writebytes(const fs::path& path, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the caller reads the file. An existing file is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string readbytes(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Keeps the first `size` bytes of a file, as a copy that stopped early would.
    void cut(const fs::path& path, std::size_t size) const { fs::resize_file(path, size); }

    // A read that must fail: no records and an error naming the file.
    void expectfailure(const fs::path& path, const std::string& errorpart) const {
        const varno::TableRead read = readtable(path);
        EXPECT_FALSE(read.ok()) << path;
        EXPECT_NE(read.error.find(path.filename().string()), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(errorpart), std::string::npos) << read.error;
        EXPECT_TRUE(read.table.records.empty());
    }

    fs::path dir_;
};

TEST(TableFiles, OnlyTheExactLowerCaseExtensionsNameTables) {
    struct Case {
        const char* path;
        bool table;
    };
    // What follows the last dot of the last path part decides. So iris.v2.db is a table, while a
    // folder named tables.db does not make iris.data one, and iris.adb or a bare db do not count
    // either.
    const Case cases[] = {
        {"iris.dbf", true},  {"iris.db", true},      {"iris.mdb", true},       {"data/iris.v2.db", true},
        {"iris.DB", false},  {"iris.Dbf", false},    {"iris.MDB", false},      {"x.dbfx", false},
        {"x.mdbx", false},   {"iris.adb", false},    {"iris_db", false},       {"db", false},
        {"iris.txt", false}, {"tables.db/iris.data", false},
    };
    for (const Case& c : cases) EXPECT_EQ(istablefile(c.path), c.table) << c.path;
}

TEST(TableFieldTexts, DatesAndTimesOfDay) {
    struct Case {
        // Days from 1 January 1970, negative before it.
        std::int64_t days;
        // Milliseconds since the start of that day.
        std::int64_t milliseconds;
        const char* text;
    };
    // Times round to the nearest second, a half upwards: 3723499 gives 01:02:03 and 3723500 gives
    // 01:02:04. A time that rounds to midnight is left out, as with 499. Rounding can carry into
    // the next day: 86399600 becomes 86400 seconds, a full day, so the text is 2024-03-06 without
    // a time.
    const Case cases[] = {
        {0, 0, "1970-01-01"},
        {-25569, 0, "1899-12-30"},
        {19787, 0, "2024-03-05"},
        {-719162, 0, "0001-01-01"},
        {11016, 0, "2000-02-29"},
        {19787, 43200000, "2024-03-05 12:00:00"},
        {19787, 3723499, "2024-03-05 01:02:03"},
        {19787, 3723500, "2024-03-05 01:02:04"},
        {19787, 499, "2024-03-05"},
        {19787, 86399600, "2024-03-06"},
    };
    for (const Case& c : cases) EXPECT_EQ(varno::datetimefieldtext(c.days, c.milliseconds), c.text) << c.days;
    // 45296 seconds are 12 * 3600 + 34 * 60 + 56.
    EXPECT_EQ(varno::timefieldtext(45296000), "12:34:56");
    EXPECT_TRUE(varno::isdate(2024, 2, 29));
    EXPECT_FALSE(varno::isdate(2023, 2, 29));
    // 1900 divides by 100 but not by 400, so it is no leap year, whereas 2000 above has its 29
    // February.
    EXPECT_FALSE(varno::isdate(1900, 2, 29));
    EXPECT_FALSE(varno::isdate(2024, 13, 1));
    EXPECT_FALSE(varno::isdate(2024, 4, 31));
}

TEST_F(Tables, MissingFilesAndNonTablesAreErrors) {
    // This test is compiled in every build, so a missing file must be reported as such before the
    // lack of a format's library is.
    for (const char* name : {"absent.dbf", "absent.db", "absent.mdb"}) expectfailure(file(name), "no such file");
    writebytes(file("iris.dbfx"), "1,2,3\n");
    expectfailure(file("iris.dbfx"), "not a table file");
    // A folder may carry a table's extension too, and must be told apart from a missing file.
    fs::create_directory(file("folder.db"));
    expectfailure(file("folder.db"), "not a file");
}

TEST_F(Tables, TextFilesWithATableExtensionAreErrors) {
    // The last two texts are longer than a page of 4096 bytes, so a reader cannot refuse them
    // merely for being short.
    const std::string texts[] = {
        "",
        "5.1,3.5,1.4,0.2,Iris-setosa\n",
        std::string(5000, 'x'),
        std::string(3000, '\0') + std::string(3000, '\xff'),
    };
    for (const char* name : {"text.dbf", "text.db", "text.mdb"}) {
        for (const std::string& bytes : texts) {
            writebytes(file(name), bytes);
            const varno::TableRead read = readtable(file(name));
            // The reason is left open, as it may differ by format, by text and by whether the
            // build has the library.
            EXPECT_FALSE(read.ok()) << name << " of " << bytes.size() << " bytes";
            EXPECT_TRUE(read.table.records.empty());
        }
    }
}

#ifdef VARNO_HAVE_SHAPELIB

// Lets a unique_ptr own a shapelib handle. DBFClose also writes out what is still pending, so a
// table is complete only after its owner is gone.
struct DbfCloser {
    void operator()(DBFInfo* dbf) const { DBFClose(dbf); }
};

// shapelib writes a date field from the stored text itself.
void writedate(DBFHandle dbf, int record, int field, const char* yyyymmdd) {
    // The cast only serves a parameter without const; the library copies the text into the record.
    DBFWriteAttributeDirectly(dbf, record, field, const_cast<char*>(yyyymmdd));
}

// A dBase table of every field kind a data file can hold; record 3 is deleted.
fs::path writesampledbf(const fs::path& path) {
    // The handle closes when the function returns, so the caller gets the path of a finished file.
    const std::unique_ptr<DBFInfo, DbfCloser> dbf(DBFCreate(path.c_str()));
    EXPECT_NE(dbf, nullptr);
    // DBFAddField returns the index of the new field. The expected values 0 to 4 thus confirm the
    // field numbers that the writes below rely on.
    EXPECT_EQ(DBFAddField(dbf.get(), "Name", FTString, 12, 0), 0);
    EXPECT_EQ(DBFAddField(dbf.get(), "Count", FTInteger, 6, 0), 1);
    EXPECT_EQ(DBFAddField(dbf.get(), "Width", FTDouble, 12, 6), 2);
    // Logical and date fields are added by their dBase type letters, L and D.
    EXPECT_EQ(DBFAddNativeFieldType(dbf.get(), "Ripe", 'L', 1, 0), 3);
    EXPECT_EQ(DBFAddNativeFieldType(dbf.get(), "Picked", 'D', 8, 0), 4);
    DBFHandle h = dbf.get();
    DBFWriteStringAttribute(h, 0, 0, "Iris Setosa");
    DBFWriteIntegerAttribute(h, 0, 1, 1);
    DBFWriteDoubleAttribute(h, 0, 2, 2.5);
    DBFWriteLogicalAttribute(h, 0, 3, 'T');
    writedate(h, 0, 4, "20240305");

    DBFWriteStringAttribute(h, 1, 0, "?");
    DBFWriteIntegerAttribute(h, 1, 1, -12);
    // Six decimals store this as 0.000010, which the reader must give as 1E-5.
    DBFWriteDoubleAttribute(h, 1, 2, 0.00001);
    // Stores a lower case n as it stands, to check that the reader takes it for False like the
    // capital letter.
    DBFWriteAttributeDirectly(h, 1, 3, const_cast<char*>("n"));
    writedate(h, 1, 4, "19991231");

    DBFWriteStringAttribute(h, 2, 0, "gone");
    DBFWriteIntegerAttribute(h, 2, 1, 7);
    DBFWriteDoubleAttribute(h, 2, 2, 7);
    DBFWriteLogicalAttribute(h, 2, 3, 'T');
    writedate(h, 2, 4, "20000101");
    // Deleting only marks the record and leaves its bytes in the file, so the reader has to skip
    // it by the mark.
    DBFMarkRecordDeleted(h, 2, 1);

    // Each field gets the null filling of its type, which must read as an empty text, not as 0 or
    // False.
    for (int field = 0; field < 5; ++field) DBFWriteNULLAttribute(h, 3, field);
    return path;
}

TEST_F(Tables, DbaseRecordsGiveTheirFieldTexts) {
    const varno::TableRead read = readtable(writesampledbf(file("fruit.dbf")));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.table.fieldnames, (std::vector<std::string>{"Name", "Count", "Width", "Ripe", "Picked"}));
    // The deleted record is missing, so the record of nulls, written fourth, comes third.
    EXPECT_EQ(read.table.records, (Records{
                                      {"Iris Setosa", "1", "2.5", "True", "2024-03-05"},
                                      {"?", "-12", "1E-5", "False", "1999-12-31"},
                                      {"", "", "", "", ""},
                                  }));
}

TEST_F(Tables, DbaseWithoutRecordsGivesItsFields) {
    {
        // The enclosing block ends the handle's life, which completes the file before readtable
        // opens it.
        const std::unique_ptr<DBFInfo, DbfCloser> dbf(DBFCreate(file("empty.dbf").c_str()));
        DBFAddField(dbf.get(), "Class", FTString, 10, 0);
    }
    const varno::TableRead read = readtable(file("empty.dbf"));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.table.fieldnames, std::vector<std::string>{"Class"});
    EXPECT_TRUE(read.table.records.empty());
}

TEST_F(Tables, DamagedDbaseTablesAreErrors) {
    const fs::path path = writesampledbf(file("fruit.dbf"));
    const std::string whole = readbytes(path);

    // Cut inside the records, inside the field list and inside the first header.
    for (std::size_t size : {whole.size() - 20, std::size_t{200}, std::size_t{40}, std::size_t{20}}) {
        // The whole file is put back before each cut, because resizing a shorter file upwards
        // would add zeros instead of the lost bytes. Five fields make a header of 32 + 5 * 32 + 1
        // = 193 bytes: 200 leaves 7 bytes of the first record, 40 ends in the first field's
        // description and 20 in the file header.
        writebytes(path, whole);
        cut(path, size);
        const varno::TableRead read = readtable(path);
        EXPECT_FALSE(read.ok()) << "cut to " << size;
        EXPECT_TRUE(read.table.records.empty());
    }

    // A number field whose stored text is no number.
    std::string garbled = whole;
    // Width has six decimals, so the 2.5 of the first record is stored with these digits.
    const std::size_t at = garbled.find("2.500000");
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same length, so the fields and records behind it keep their places
    // and only this number is wrong.
    garbled.replace(at, 8, "2.5x0000");
    writebytes(path, garbled);
    expectfailure(path, "field Width");

    // A date that no calendar holds.
    garbled = whole;
    // Month 13, again in eight characters. The text starts anew from the whole file, so the broken
    // number above cannot be what fails.
    garbled.replace(garbled.find("19991231"), 8, "19991331");
    writebytes(path, garbled);
    expectfailure(path, "field Picked");
}

TEST_F(Tables, DbaseMemoFieldsAreRefused) {
    {
        const std::unique_ptr<DBFInfo, DbfCloser> dbf(DBFCreate(file("notes.dbf").c_str()));
        DBFAddField(dbf.get(), "Class", FTString, 10, 0);
        // A dBase memo field holds only a reference to text kept in a separate file. The whole
        // table is refused, although Class could be read.
        DBFAddNativeFieldType(dbf.get(), "Notes", 'M', 10, 0);
        DBFWriteStringAttribute(dbf.get(), 0, 0, "a");
    }
    expectfailure(file("notes.dbf"), "field Notes");
}

#else

TEST_F(Tables, DbaseNeedsItsLibrary) {
    // The file has to exist, since a missing one is reported as missing even in this build. Its
    // content does not matter.
    writebytes(file("fruit.dbf"), "anything");
    expectfailure(file("fruit.dbf"), "this build cannot read dBase tables");
}

#endif

#ifdef VARNO_HAVE_PXLIB

struct ParadoxDeleter {
    void operator()(pxdoc_t* doc) const { PX_delete(doc); }
};

// The length is the number of bytes the field takes in a record, from which writeparadox works out
// the offsets.
struct ParadoxField {
    const char* name;
    char type;
    int length;
};

// Writes a Paradox table; every record gives each field's bytes through `fill`,
// and a field left untouched is empty.
template <typename Fill>
fs::path writeparadox(const fs::path& path, const std::vector<ParadoxField>& layout, int records, Fill fill) {
    const std::unique_ptr<pxdoc_t, ParadoxDeleter> doc(PX_new());
    pxdoc_t* d = doc.get();
    // The array and the names come from the document's own allocator, because the document keeps
    // them after PX_create_file and frees them itself.
    auto* fields = static_cast<pxfield_t*>(d->malloc(d, layout.size() * sizeof(pxfield_t), "test fields"));
    for (std::size_t i = 0; i < layout.size(); ++i) {
        fields[i].px_fname = PX_strdup(d, layout[i].name);
        fields[i].px_ftype = layout[i].type;
        fields[i].px_flen = layout[i].length;
        fields[i].px_fdc = 0;
    }
    EXPECT_EQ(PX_create_file(d, fields, static_cast<int>(layout.size()), path.c_str(), pxfFileTypNonIndexDB), 0);
    // The record size is known only once PX_create_file has taken in the fields.
    std::vector<char> record(PX_get_recordsize(d));
    for (int r = 0; r < records; ++r) {
        // Cleared for each record, or a field left untouched would carry the bytes of the record
        // before.
        std::fill(record.begin(), record.end(), '\0');
        std::vector<char*> at;
        int offset = 0;
        // Fields lie one behind the other without padding: after Name with 12 bytes and Count with
        // 2, Total starts at 14.
        for (const ParadoxField& field : layout) {
            at.push_back(record.data() + offset);
            offset += field.length;
        }
        fill(d, r, at);
        EXPECT_GE(PX_put_record(d, record.data()), 0);
    }
    return path;
}

fs::path writesampleparadox(const fs::path& path) {
    const std::vector<ParadoxField> layout = {
        {"Name", pxfAlpha, 12},  {"Count", pxfShort, 2}, {"Total", pxfLong, 4}, {"Width", pxfNumber, 8},
        {"Ripe", pxfLogical, 1}, {"Picked", pxfDate, 4}, {"Hour", pxfTime, 4}, {"Weighed", pxfTimestamp, 8},
        {"Price", pxfCurrency, 8},
    };
    return writeparadox(path, layout, 3, [](pxdoc_t* d, int r, const std::vector<char*>& at) {
        char name[][13] = {"Iris Setosa", "?"};
        // Leaves the third record empty, and keeps name[r] below within its two rows.
        if (r == 2) return;
        PX_put_data_alpha(d, at[0], 12, name[r]);
        PX_put_data_short(d, at[1], 2, r == 0 ? 1 : -12);
        PX_put_data_long(d, at[2], 4, r == 0 ? 100000 : -7);
        // In binary 0.1 + 0.2 is 0.30000000000000004; the expected text 0.3 shows that the reader
        // rounds such noise away.
        PX_put_data_double(d, at[3], 8, r == 0 ? 2.5 : 0.1 + 0.2);
        // A stored 0 differs from an empty field: the second record reads False here, the
        // untouched third one gives no text.
        PX_put_data_byte(d, at[4], 1, r == 0 ? 1 : 0);
        // Subtracting 1721425, the serial number of the day before 1 January 1, makes that date
        // day 1.
        PX_put_data_long(d, at[5], 4, PX_GregorianToSdn(r == 0 ? 2024 : 1999, r == 0 ? 3 : 12, r == 0 ? 5 : 31) - 1721425);
        PX_put_data_long(d, at[6], 4, r == 0 ? 45296000 : 1000);
        // Milliseconds since the start of the day before 1 January 1.
        const double day = static_cast<double>(PX_GregorianToSdn(2024, 3, 5) - 1721425);
        // The second record's time is midnight, so its text is the date alone.
        PX_put_data_double(d, at[7], 8, day * 86400000.0 + (r == 0 ? 45296000.0 : 0.0));
        PX_put_data_double(d, at[8], 8, r == 0 ? 1234.5 : -0.25);
    });
}

TEST_F(Tables, ParadoxRecordsGiveTheirFieldTexts) {
    const varno::TableRead read = readtable(writesampleparadox(file("fruit.db")));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.table.fieldnames,
              (std::vector<std::string>{"Name", "Count", "Total", "Width", "Ripe", "Picked", "Hour", "Weighed", "Price"}));
    EXPECT_EQ(read.table.records,
              (Records{
                  {"Iris Setosa", "1", "100000", "2.5", "True", "2024-03-05", "12:34:56", "2024-03-05 12:34:56", "1234.5"},
                  {"?", "-12", "-7", "0.3", "False", "1999-12-31", "00:00:01", "2024-03-05", "-0.25"},
                  {"", "", "", "", "", "", "", "", ""},
              }));
}

TEST_F(Tables, ParadoxWithoutRecordsGivesItsFields) {
    writeparadox(file("empty.db"), {{"Class", pxfAlpha, 10}}, 0, [](pxdoc_t*, int, const std::vector<char*>&) {});
    const varno::TableRead read = readtable(file("empty.db"));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.table.fieldnames, std::vector<std::string>{"Class"});
    EXPECT_TRUE(read.table.records.empty());
}

TEST_F(Tables, DamagedParadoxTablesAreErrors) {
    const fs::path path = writesampleparadox(file("fruit.db"));
    const std::string whole = readbytes(path);
    // The three small sizes end inside the header; the first one keeps the header whole and
    // shortens the data behind it.
    for (std::size_t size : {whole.size() - 1000, std::size_t{300}, std::size_t{100}, std::size_t{10}}) {
        writebytes(path, whole);
        cut(path, size);
        const varno::TableRead read = readtable(path);
        EXPECT_FALSE(read.ok()) << "cut to " << size;
        EXPECT_TRUE(read.table.records.empty());
    }
}

// pxlib unscrambles the blocks of a table without a data header with the
// key FF00FF00, and went round the chain it then read for ever: such a table
// of an old version is under a password, one of a version that is none is
// not a Paradox table.
TEST_F(Tables, ParadoxTablesWhoseBlocksPxlibWouldUnscrambleAreRefused) {
    const struct {
        const char* fixture;
        const char* error;
    } cases[] = {{"paradox-oldkey.db", "protected by a password"}, {"paradox-badversion.db", "not a Paradox table"}};
    for (const auto& c : cases) {
        // The fixture is found from the source folder, so the test does not depend on the working
        // directory, and only its copy is read.
        fs::copy_file(fs::path(VARNO_SOURCE_DIR) / "tests/data" / c.fixture, file(c.fixture));
        expectfailure(file(c.fixture), c.error);
    }
}

// pxlib copies a field's bytes into a value of its type's size, so a
// number field the header makes 20 bytes long overflowed the getter's stack.
TEST_F(Tables, AParadoxFieldLongerThanItsTypeIsRefused) {
    fs::copy_file(fs::path(VARNO_SOURCE_DIR) / "tests/data/paradox-widenumber.db", file("wide.db"));
    expectfailure(file("wide.db"), "has a length its type cannot have");
}

TEST_F(Tables, ParadoxMemoFieldsAreRefused) {
    // The table has no records, so the field list alone must be enough for the refusal.
    writeparadox(file("notes.db"), {{"Class", pxfAlpha, 10}, {"Notes", pxfMemoBLOb, 11}}, 0,
                 [](pxdoc_t*, int, const std::vector<char*>&) {});
    expectfailure(file("notes.db"), "field Notes");
}

#else

TEST_F(Tables, ParadoxNeedsItsLibrary) {
    writebytes(file("fruit.db"), "anything");
    expectfailure(file("fruit.db"), "this build cannot read Paradox tables");
}

#endif

// Stands outside the library condition because both branches below use it.
fs::path accessfixture() { return fs::path(VARNO_SOURCE_DIR) / "tests/data/testodbc.mdb"; }

#ifdef VARNO_HAVE_LIBMDB

// The order is that of the file, not of the ids: 6 comes last, after 8.
const Records kAccessRecords = {
    {"1", "Michael Van Canneyt", "Michael@tfdec1.fys.kuleuven.ac.be"},
    {"2", "Florian Klaempfl", "ba2395@fen.baynet.de"},
    {"3", "Carl-Eric Codere", "codc01@gel.usherb.ca"},
    {"4", "Daniel Mantione", "d.s.p.mantione@twi.tudelft.nl"},
    {"5", "Pierre Muller", "muller@europe.u-strasbg.fr"},
    {"7", "Peter Vreman", "pfv@worldonline.nl"},
    {"8", "Gerry Dubois", "gerry@webworks.ml.org"},
    {"6", "Jonas Maebe", "jmaebe@mail.dma.be"},
};

TEST_F(Tables, AccessGivesItsOnlyUserTableWhateverTheFileIsCalled) {
    for (const char* name : {"testodbc.mdb", "FPDEV.mdb"}) {
        fs::copy_file(accessfixture(), file(name));
        const varno::TableRead read = readtable(file(name));
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.table.fieldnames, (std::vector<std::string>{"id", "UserName", "InstEmail"}));
        EXPECT_EQ(read.table.records, kAccessRecords);
    }
}

TEST_F(Tables, DamagedAccessDatabasesAreErrors) {
    const std::string whole = readbytes(accessfixture());
    const fs::path path = file("testodbc.mdb");
    // Cut within the first page, within the catalogue, and before the last
    // page, which holds the records.
    for (std::size_t size : {std::size_t{100}, std::size_t{2000}, std::size_t{4096 * 3}, whole.size() / 2,
                             std::size_t{4096 * 19}}) {
        // The cut is made on the bytes in memory, so the fixture itself stays whole. At 4096 * 19
        // bytes the catalogue is still there and only the page of records is gone; that must be an
        // error too, not a table without records.
        writebytes(path, whole.substr(0, size));
        expectfailure(path, "");
    }
}

#else

TEST_F(Tables, AccessNeedsItsLibrary) {
    expectfailure(accessfixture(), "this build cannot read Access tables");
}

#endif

}  // namespace
