#pragma once
// Messages between a server and its clients travel over TCP, which delivers
// bytes, not messages: each message is sent followed by a line feed and read
// up to one, so messages that arrive joined in one read, or split over
// several, come apart as they were sent. The message text itself is as it
// stands; a message holds no line feed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varno {

// The bytes that send the message.
std::string framed(std::string_view message);

// The most bytes a reader holds of a message still waiting for its line
// feed (its CR included); a peer that sends more is not talking our
// protocol and is disconnected.
inline constexpr std::size_t kMessagecap = 64 * 1024;

// Cuts the bytes of one connection into messages. A carriage return before
// the line feed is taken off, so a peer that ends its lines with CR LF reads
// the same; empty lines carry no message and are passed over.
class Tmessagereader {
public:
    explicit Tmessagereader(std::size_t cap = kMessagecap) : cap_(cap) {}

    // The messages that the bytes complete, in order. Once a message grows
    // beyond the cap the reader is overrun: it keeps the messages completed
    // before that point and reads nothing more.
    std::vector<std::string> feed(std::string_view bytes);

    bool overrun() const { return overrun_; }
    // The bytes of a message still waiting for its line feed.
    std::size_t held() const { return held_.size(); }

private:
    std::size_t cap_;
    std::string held_;
    bool overrun_ = false;
};

}  // namespace varno
