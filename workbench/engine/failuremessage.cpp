/*
 * Builds and reads back the message by which a client reports a job it could not run. The builder
 * shapes the reason to the limits the parser checks, so a change to one side needs the same on the
 * other. The quick test looks at field 0 alone and does not promise that the parser accepts the
 * text.
 */
#include "workbench/engine/failuremessage.h"

#include <utility>

#include "platform/numbertext.h"
#include "platform/textkit.h"
#include "workbench/engine/messagehead.h"

namespace varno {
namespace {

bool holdscontrol(std::string_view text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes
    // without the cast.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

bool isfailuremessage(std::string_view text) { return text.substr(0, text.find(';')) == "0"; }

std::string failuremessage(std::int32_t runno, std::int32_t split, std::string_view reason) {
    std::string shown = visibletext(reason);
    if (shown.empty()) shown = "no reason was given";
    // Of 500 plain bytes 397 stay and "..." makes 400; if byte 397 continues a character begun at
    // 396, keep falls to 396.
    if (shown.size() > kFailurereasonmost) {
        // Cut where no character of several bytes is split.
        std::size_t keep = kFailurereasonmost - 3;
        while (keep > 0 && (static_cast<unsigned char>(shown[keep]) & 0xc0) == 0x80) --keep;
        shown.resize(keep);
        shown += "...";
    }
    return "0;" + formatint(runno) + ";" + formatint(split) + ";" + shown;
}

Status parsefailuremessage(std::string_view text, Tfailure& failure) {
    Tmessagehead head;
    if (Status s = parsemessagehead(text, "0", "a failure message has a run number, a split number and a reason", head);
        !s)
        return s;
    const std::string_view reason = head.rest;
    Tfailure parsed;
    parsed.runno = head.runno;
    parsed.split = head.split;
    if (reason.empty()) return Status::failure("the reason (field 3 on) is empty");
    if (reason.size() > kFailurereasonmost)
        return Status::failure("the reason (field 3 on) is longer than " +
                               formatint(static_cast<std::int64_t>(kFailurereasonmost)) + " bytes");
    if (holdscontrol(reason)) return Status::failure("the reason (field 3 on) holds a control byte");
    parsed.reason = std::string(reason);
    failure = std::move(parsed);
    return Status::success();
}

}  // namespace varno
