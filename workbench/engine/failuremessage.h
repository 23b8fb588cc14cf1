#pragma once
// The failure message a client answers a job with when it cannot run it (a
// split file it does not hold, a learner it cannot run, a run that failed):
// "0", the run number, the split number and the reason, fields separated by
// ";" and no closing ";". The reason is the rest of the text, so it may
// itself hold ";"; it holds no control byte, so the message frames as every
// other. A server that does not know the message drops it as malformed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace varno {

// The most bytes of a reason a failure message carries; a longer one is cut.
inline constexpr std::size_t kFailurereasonmost = 400;

struct Tfailure {
    std::int32_t runno = 0;
    std::int32_t split = 0;
    std::string reason;

    bool operator==(const Tfailure&) const = default;
};

// Whether the text is a failure message at all (its field 0 is "0").
bool isfailuremessage(std::string_view text);

// The message for the job of run runno on split split; the reason's control
// bytes are shown visibly and it is cut to kFailurereasonmost bytes.
std::string failuremessage(std::int32_t runno, std::int32_t split, std::string_view reason);

// Parses a failure message: run and split numbers whole from 1 and a reason
// that is not empty and holds no control byte. On failure the message says
// which field is wrong and failure is left as it was.
Status parsefailuremessage(std::string_view text, Tfailure& failure);

}  // namespace varno
