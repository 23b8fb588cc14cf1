#include "workbench/engine/failuremessage.h"

#include <limits>
#include <optional>
#include <utility>

#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

std::optional<std::string_view> takefield(std::string_view& text) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end + 1);
    return field;
}

Status numberfield(std::string_view field, int k, const char* name, std::int32_t& value) {
    const std::optional<std::int32_t> number = parseint(field);
    if (number && *number >= 1) {
        value = *number;
        return Status::success();
    }
    return Status::failure("field " + formatint(k) + " (" + name + ") is \"" + visibletext(field.substr(0, 40)) +
                           "\", not a whole number from 1 to " +
                           formatint(std::numeric_limits<std::int32_t>::max()));
}

bool holdscontrol(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

bool isfailuremessage(std::string_view text) { return text.substr(0, text.find(';')) == "0"; }

std::string failuremessage(std::int32_t runno, std::int32_t split, std::string_view reason) {
    std::string shown = visibletext(reason);
    if (shown.empty()) shown = "no reason was given";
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
    std::string_view reason = text;
    const std::optional<std::string_view> mark = takefield(reason);
    const std::optional<std::string_view> runno = mark ? takefield(reason) : std::nullopt;
    const std::optional<std::string_view> split = runno ? takefield(reason) : std::nullopt;
    if (!split) return Status::failure("a failure message has a run number, a split number and a reason");
    if (*mark != "0") return Status::failure("field 0 is \"" + visibletext(mark->substr(0, 40)) + "\", not \"0\"");

    Tfailure parsed;
    if (Status s = numberfield(*runno, 1, "run number", parsed.runno); !s) return s;
    if (Status s = numberfield(*split, 2, "split number", parsed.split); !s) return s;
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
