// The message reader: bytes cut into chunks of any sizes give the messages
// the whole stream holds, up to the first one longer than the cap.
#include "fuzz/fuzzing.h"
#include "workbench/engine/messagereader.h"

using namespace varno;
using namespace varno::fuzzing;

namespace {

struct Reading {
    std::vector<std::string> messages;
    bool overrun = false;
    std::size_t held = 0;
};

// The stream read at once, line by line.
Reading wholestream(std::string_view stream, std::size_t cap) {
    Reading r;
    while (true) {
        const std::size_t end = stream.find('\n');
        const std::string_view part = stream.substr(0, end);
        if (part.size() > cap) {
            r.overrun = true;
            return r;
        }
        if (end == std::string_view::npos) {
            r.held = part.size();
            return r;
        }
        std::string message(part);
        if (!message.empty() && message.back() == '\r') message.pop_back();
        if (!message.empty()) r.messages.push_back(std::move(message));
        stream.remove_prefix(end + 1);
    }
}

}  // namespace

// Byte 0: the cap (1 to 64 bytes, or the program's); bytes 1-4: chunk sizes
// used in turn (0 to 255); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const std::size_t cap = data[0] == 0 ? kMessagecap : static_cast<std::size_t>(data[0] % 64) + 1;
    const std::string_view stream = bytes(data + 5, size - 5);
    Tmessagereader reader(cap);
    std::vector<std::string> messages;
    std::size_t at = 0;
    for (std::size_t turn = 0; at < stream.size(); ++turn) {
        const std::size_t chunk = std::min<std::size_t>(data[1 + turn % 4], stream.size() - at);
        for (std::string& m : reader.feed(stream.substr(at, chunk))) messages.push_back(std::move(m));
        at += chunk;
        if (chunk == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0 && data[4] == 0) {
            for (std::string& m : reader.feed(stream.substr(at))) messages.push_back(std::move(m));
            break;
        }
    }
    const Reading want = wholestream(stream, cap);
    expect(messages == want.messages, "the messages of the whole stream");
    expect(reader.overrun() == want.overrun, "overrun exactly when a message outgrows the cap");
    expect(reader.overrun() || reader.held() == want.held, "the unended message held");
    return 0;
}
