#pragma once
// The memory figure of the learner pages' status line.
#include <cstdint>
#include <string>

namespace varno {

// Bytes the allocator holds for the program's blocks, div 1024. Taking it
// walks the allocator's free lists under each arena's lock.
std::int64_t allocatedkilobytes();

// allocatedkilobytes as taken at most a few hundredths of a second ago by
// any thread, for figures shown while runs grow: a run reports at every node,
// and taking the exact figure that often would cost more than the growth.
std::int64_t sampledkilobytes();

// The figure as the status line shows it: "12345 KB".
std::string memorytext(std::int64_t kilobytes);

}  // namespace varno
