/*
 * Ends outgoing messages with a line feed and cuts incoming bytes at it, keeping an unfinished
 * tail from one feed to the next.
 */
#include "workbench/engine/messagereader.h"

#include <stdexcept>

namespace varno {

std::string framed(std::string_view message) {
    if (message.find('\n') != std::string_view::npos)
        throw std::invalid_argument("a message holds no line feed");
    std::string bytes(message);
    bytes += '\n';
    return bytes;
}

std::vector<std::string> Tmessagereader::feed(std::string_view bytes) {
    std::vector<std::string> messages;
    while (!overrun_ && !bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        // held_ never grows beyond cap_, so the subtraction cannot wrap. With a cap of 10 and 8
        // bytes held, a part of 2 fits and one of 3 overruns.
        if (part.size() > cap_ - held_.size()) {
            overrun_ = true;
            std::string().swap(held_);
            break;
        }
        held_ += part;
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
        if (!held_.empty() && held_.back() == '\r') held_.pop_back();
        if (!held_.empty()) messages.push_back(std::move(held_));
        // The move leaves held_ with an unspecified value, so it is cleared before the next
        // message is added to it.
        held_.clear();
    }
    return messages;
}

}  // namespace varno
