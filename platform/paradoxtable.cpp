// Paradox tables through pxlib.
#include "platform/tablereaders.h"

#ifdef VARNO_HAVE_PXLIB

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/numbertext.h"
#include "platform/tablefieldtext.h"

namespace varno {

namespace {

// pxlib counts dates in days from 1 January 1 as day 1; its calendar routine
// takes serial day numbers, which start this many days earlier.
constexpr long kDateToSerialDay = 1721425;
constexpr long kSerialDayOf1970 = 2440588;
constexpr std::int64_t kMillisecondsPerDay = 86400000;

void keepparadoxmessage(pxdoc_t*, int, const char* message, void* data) {
    std::string& kept = *static_cast<std::string*>(data);
    if (kept.empty() && message != nullptr) kept = message;
}

struct ParadoxDeleter {
    void operator()(pxdoc_t* doc) const { PX_delete(doc); }
};
using ParadoxHandle = std::unique_ptr<pxdoc_t, ParadoxDeleter>;

// A text pxlib allocated, freed the way it was allocated.
class ParadoxText {
public:
    explicit ParadoxText(pxdoc_t* doc) : doc_(doc) {}
    ParadoxText(const ParadoxText&) = delete;
    ParadoxText& operator=(const ParadoxText&) = delete;
    ~ParadoxText() {
        if (text_ != nullptr) doc_->free(doc_, text_);
    }
    char** out() { return &text_; }
    std::string str() const { return text_ != nullptr ? std::string(text_) : std::string(); }

private:
    pxdoc_t* doc_;
    char* text_ = nullptr;
};

std::string paradoxdate(long day) {
    int year = 0, month = 0, dayofmonth = 0;
    PX_SdnToGregorian(day + kDateToSerialDay, &year, &month, &dayofmonth);
    return datefieldtext(year, month, dayofmonth);
}

std::string paradoxtimestamp(double milliseconds) {
    const auto whole = static_cast<std::int64_t>(milliseconds);
    const std::int64_t day = whole / kMillisecondsPerDay;
    return datetimefieldtext(day + kDateToSerialDay - kSerialDayOf1970, whole - day * kMillisecondsPerDay);
}

// The text of one field of a record, nullopt when its bytes are not of its type.
// pxlib's getters answer 0 for an empty field and a negative number for bad data.
std::optional<std::string> fieldtext(pxdoc_t* doc, const pxfield_t& field, char* data) {
    switch (field.px_ftype) {
        case pxfAlpha: {
            ParadoxText text(doc);
            const int got = PX_get_data_alpha(doc, data, field.px_flen, text.out());
            if (got < 0) return std::nullopt;
            return got == 0 ? std::string() : text.str();
        }
        case pxfShort: {
            short value = 0;
            const int got = PX_get_data_short(doc, data, field.px_flen, &value);
            if (got < 0) return std::nullopt;
            return got == 0 ? std::string() : integerfieldtext(value);
        }
        case pxfLong:
        case pxfAutoInc:
        case pxfDate:
        case pxfTime: {
            // An empty field is all zero bytes. pxlib's getter misses it where
            // long has 8 bytes, so it is told here.
            if (std::all_of(data, data + field.px_flen, [](char byte) { return byte == 0; })) return std::string();
            long value = 0;
            const int got = PX_get_data_long(doc, data, field.px_flen, &value);
            if (got < 0) return std::nullopt;
            if (got == 0) return std::string();
            if (field.px_ftype == pxfDate) return paradoxdate(value);
            if (field.px_ftype == pxfTime) {
                if (value < 0 || value >= kMillisecondsPerDay) return std::nullopt;
                return timefieldtext(value);
            }
            return integerfieldtext(value);
        }
        case pxfNumber:
        case pxfCurrency:
        case pxfTimestamp: {
            double value = 0;
            const int got = PX_get_data_double(doc, data, field.px_flen, &value);
            if (got < 0) return std::nullopt;
            if (got == 0) return std::string();
            if (field.px_ftype == pxfTimestamp) {
                if (!(value >= 0 && value < 1e16)) return std::nullopt;
                return paradoxtimestamp(value);
            }
            return numberfieldtext(value);
        }
        case pxfLogical: {
            char value = 0;
            const int got = PX_get_data_byte(doc, data, field.px_flen, &value);
            if (got < 0) return std::nullopt;
            return got == 0 ? std::string() : logicalfieldtext(value != 0);
        }
        case pxfBCD: {
            ParadoxText text(doc);
            const int got = PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), field.px_fdc, text.out());
            if (got < 0) return std::nullopt;
            if (got == 0) return std::string();
            const std::optional<double> value = parsereal(text.str());
            if (!value) return std::nullopt;
            return numberfieldtext(*value);
        }
        default: return std::nullopt;
    }
}

std::uint32_t littleendian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

// pxlib follows the header's chain of data blocks without checking it, so a
// damaged header can send it round a loop or past the end of the file. The
// chain is walked here first: every block inside the file, none twice, and
// the records of its blocks adding up to the header's count. Blocks under a
// password are scrambled, so such tables (which need the password) are refused.
enum class Layout { sound, encrypted, damaged };

Layout checklayout(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The main header, and from version 4 on the data header. The password key
    // of the data blocks is in the main header, or in the data header where the
    // main header's key is FF00FF00; a table without a data header takes even
    // FF00FF00 as its key, as pxlib does.
    unsigned char header[0x78] = {};
    if (!file.read(reinterpret_cast<char*>(header), 0x58)) return Layout::damaged;
    // File versions 3 (Paradox 3.0) to 12 (Paradox 7); pxlib reads any other
    // as a version without a data header, whatever the header holds.
    const int version = header[0x39];
    if (version < 3 || version > 12) return Layout::damaged;
    const bool hasdataheader = version >= 5;
    if (hasdataheader && !file.read(reinterpret_cast<char*>(header) + 0x58, 0x20)) return Layout::damaged;
    std::uint32_t key = littleendian(header + 0x25, 4);
    if (key == 0xFF00FF00 && hasdataheader) key = littleendian(header + 0x5C, 4);
    if (key != 0) return Layout::encrypted;
    const std::int64_t recordsize = littleendian(header + 0x00, 2);
    const std::int64_t headersize = littleendian(header + 0x02, 2);
    const std::int64_t blocksize = static_cast<std::int64_t>(header[0x05]) * 1024;
    const auto recordcount = static_cast<std::int32_t>(littleendian(header + 0x06, 4));
    const std::int64_t fileblocks = littleendian(header + 0x0C, 2);
    std::int64_t block = littleendian(header + 0x0E, 2);
    std::error_code error;
    const auto filesize = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
    if (error || recordsize <= 0 || headersize < (hasdataheader ? 0x78 : 0x58) || blocksize <= 6 ||
        recordcount < 0 || headersize + fileblocks * blocksize > filesize) {
        return Layout::damaged;
    }
    std::vector<bool> visited(fileblocks + 1, false);
    std::int64_t records = 0;
    while (block != 0) {
        if (block > fileblocks || visited[block]) return Layout::damaged;
        visited[block] = true;
        unsigned char blockheader[6];
        file.seekg(headersize + (block - 1) * blocksize);
        if (!file.read(reinterpret_cast<char*>(blockheader), sizeof blockheader)) return Layout::damaged;
        // The block holds addDataSize / recordsize + 1 records; an empty one -recordsize.
        const auto adddatasize = static_cast<std::int16_t>(littleendian(blockheader + 4, 2));
        const std::int64_t inblock = adddatasize < 0 ? (adddatasize == -recordsize ? 0 : -1) : adddatasize / recordsize + 1;
        if (inblock < 0 || 6 + inblock * recordsize > blocksize) return Layout::damaged;
        records += inblock;
        block = littleendian(blockheader, 2);
    }
    return records == recordcount ? Layout::sound : Layout::damaged;
}

// Whether the header gives the field the length its type has. pxlib's
// getters copy the header's length into a value of the type's size, so a
// longer one would write past it.
bool fitstype(const pxfield_t& field) {
    switch (field.px_ftype) {
        case pxfAlpha: return field.px_flen >= 1 && field.px_flen <= 255;
        case pxfShort: return field.px_flen == 2;
        case pxfLong:
        case pxfAutoInc:
        case pxfDate:
        case pxfTime: return field.px_flen == 4;
        case pxfNumber:
        case pxfCurrency:
        case pxfTimestamp: return field.px_flen == 8;
        case pxfLogical: return field.px_flen == 1;
        case pxfBCD: return field.px_flen == 17 && field.px_fdc >= 0 && field.px_fdc <= 32;
        default: return true;
    }
}

bool hastext(char type) {
    switch (type) {
        case pxfAlpha:
        case pxfShort:
        case pxfLong:
        case pxfAutoInc:
        case pxfDate:
        case pxfTime:
        case pxfNumber:
        case pxfCurrency:
        case pxfTimestamp:
        case pxfLogical:
        case pxfBCD: return true;
        default: return false;
    }
}

}  // namespace

TableRead readparadoxtable(const std::filesystem::path& path) {
    switch (checklayout(path)) {
        case Layout::sound: break;
        case Layout::encrypted: return tablefailure(path, "the Paradox table is protected by a password");
        case Layout::damaged: return tablefailure(path, "not a Paradox table, or one damaged or cut off");
    }
    std::string message;
    const ParadoxHandle doc(PX_new3(keepparadoxmessage, nullptr, nullptr, nullptr, &message));
    if (!doc) return tablefailure(path, "not enough memory to open the Paradox table");
    if (PX_open_file(doc.get(), path.c_str()) < 0) {
        return tablefailure(path, "not a readable Paradox table" + (message.empty() ? "" : " (" + message + ")"));
    }

    const int fieldcount = PX_get_num_fields(doc.get());
    const int recordcount = PX_get_num_records(doc.get());
    const int recordsize = PX_get_recordsize(doc.get());
    const pxfield_t* fields = PX_get_fields(doc.get());
    if (fieldcount <= 0 || recordcount < 0 || recordsize <= 0 || fields == nullptr) {
        return tablefailure(path, "the Paradox table is damaged");
    }
    TableRead read;
    int fieldsend = 0;
    for (int field = 0; field < fieldcount; ++field) {
        const pxfield_t& info = fields[field];
        const std::string name = info.px_fname != nullptr ? info.px_fname : "";
        fieldsend += info.px_flen;
        if (info.px_flen <= 0 || fieldsend > recordsize) return tablefailure(path, "the Paradox table is damaged");
        if (!hastext(info.px_ftype)) {
            return tablefailure(path, "field " + name + " is of a Paradox type (memo, picture or binary) that gives no text");
        }
        if (!fitstype(info)) return tablefailure(path, "the Paradox table is damaged: field " + name + " has a length its type cannot have");
        read.table.fieldnames.push_back(name);
    }

    // The slack keeps pxlib's 4-byte getters, which read a whole long, inside the buffer.
    std::vector<char> record(recordsize + sizeof(long));
    for (int number = 0; number < recordcount; ++number) {
        if (PX_get_record(doc.get(), number, record.data()) == nullptr) {
            return tablefailure(path, "the Paradox table is damaged or cut off" + (message.empty() ? "" : " (" + message + ")"));
        }
        std::vector<std::string> texts;
        texts.reserve(fieldcount);
        int offset = 0;
        for (int field = 0; field < fieldcount; ++field) {
            std::optional<std::string> text = fieldtext(doc.get(), fields[field], record.data() + offset);
            if (!text) {
                return fieldfailure(path, number + 1, read.table.fieldnames[field], "not a value of its type");
            }
            texts.push_back(std::move(*text));
            offset += fields[field].px_flen;
        }
        read.table.records.push_back(std::move(texts));
    }
    return read;
}

}  // namespace varno

#else

namespace varno {

TableRead readparadoxtable(const std::filesystem::path& path) {
    return tablefailure(path, "this build cannot read Paradox tables");
}

}  // namespace varno

#endif
