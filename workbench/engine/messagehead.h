#pragma once
// The head that job and failure messages share: a mark, the run number and
// the split number, each followed by ";", then the rest of the message.
#include <cstdint>
#include <string_view>

#include "platform/status.h"

namespace varno {

struct Tmessagehead {
    std::int32_t runno = 0;
    std::int32_t split = 0;
    std::string_view rest;   // what follows the split number's ";"
};

// Reads the head of text, whose field 0 must be mark and whose fields 1 and
// 2 whole numbers from 1 to 2^31 - 1. `incomplete` is the failure's text
// when fewer than three fields end in ";". Fields quoted in a failure are
// cut and show their control bytes visibly, as the log does.
Status parsemessagehead(std::string_view text, std::string_view mark, std::string_view incomplete,
                        Tmessagehead& head);

}  // namespace varno
