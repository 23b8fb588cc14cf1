#pragma once
// The blocks in which the copies of many rows lie (Tsharedrow::changerows).
// Blocks whose rows have all gone are kept, up to a bound, for the next set
// to be changed: a run z-scoring its sets then writes into memory the
// process already has, instead of into fresh pages that the system must
// first supply and clear, which cost more than the z-scoring itself.
#include <cstddef>

namespace varno {

// The size of a kept block.
inline constexpr std::size_t kRowblockbytes = 60 * 1024;
// How many blocks whose rows have gone are kept at most (about 30 MB).
inline constexpr std::size_t kKeptrowblocks = 512;

// A block of kRowblockbytes: one kept, or a new one.
void* takerowblock();
// Keeps a block takerowblock gave, or frees it when enough are kept.
void giverowblock(void* block) noexcept;
// How many blocks are kept now.
std::size_t keptrowblocks();

}  // namespace varno
