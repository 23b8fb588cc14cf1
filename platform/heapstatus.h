#pragma once
// The memory figure of the learner pages' status line.
#include <cstdint>

namespace varno {

// Bytes the allocator holds for the program's blocks, div 1024.
std::int64_t allocatedkilobytes();

}  // namespace varno
