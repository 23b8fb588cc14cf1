/*
 * Takes the mark and two numbers off the front of a ";"-separated message and checks them. The
 * three fields are cut before their contents are looked at, so a short message gets the caller's
 * text for incompleteness. The rest is a view into the caller's text, not a copy, and must not
 * outlive it.
 */
#include "workbench/engine/messagehead.h"

#include <limits>
#include <optional>
#include <string>

#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

// Takes the field before the next ";" off the front of text; none when no
// ";" is left.
std::optional<std::string_view> takefield(std::string_view& text) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end + 1);
    return field;
}

// The cut comes first, so the 40 counts bytes as received, not characters of what visibletext
// makes of them.
std::string quoted(std::string_view field) { return "\"" + visibletext(field.substr(0, 40)) + "\""; }

Status numberfield(std::string_view field, int k, const char* name, std::int32_t& value) {
    const std::optional<std::int32_t> number = parseint(field);
    if (number && *number >= 1) {
        value = *number;
        return Status::success();
    }
    return Status::failure("field " + formatint(k) + " (" + name + ") is " + quoted(field) +
                           ", not a whole number from 1 to " +
                           formatint(std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Status parsemessagehead(std::string_view text, std::string_view mark, std::string_view incomplete,
                        Tmessagehead& head) {
    std::string_view rest = text;
    // Each field is taken only if the one before it was found, so split is set exactly when three
    // fields end in ";". "@;3;4" is incomplete, while "@;3;4;" passes with an empty rest.
    const std::optional<std::string_view> field0 = takefield(rest);
    const std::optional<std::string_view> runno = field0 ? takefield(rest) : std::nullopt;
    const std::optional<std::string_view> split = runno ? takefield(rest) : std::nullopt;
    if (!split) return Status::failure(std::string(incomplete));
    if (*field0 != mark)
        return Status::failure("field 0 is " + quoted(*field0) + ", not \"" + std::string(mark) + "\"");

    Tmessagehead parsed;
    if (Status s = numberfield(*runno, 1, "run number", parsed.runno); !s) return s;
    if (Status s = numberfield(*split, 2, "split number", parsed.split); !s) return s;
    parsed.rest = rest;
    head = parsed;
    return Status::success();
}

}  // namespace varno
