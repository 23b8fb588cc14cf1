#include "platform/heapgrowth.h"

#if !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

namespace varno {

void keepheapsgrown() {
#if !defined(__SANITIZE_ADDRESS__)
    // A heap's top is handed back only once the trim threshold of it is free,
    // and a growing heap takes the top pad more than it was asked for: a
    // read's rows then reuse the pages the run freed before it held.
    constexpr int kToppad = 16 << 20;
    constexpr int kTrimthreshold = 64 << 20;
    // Setting the trim threshold ends the library's own raising of the size
    // from which a block is mapped apart (that raising kept a data file's text
    // and its rows' arrays on the heaps once the first was freed), so the size
    // is set as well, above those blocks, and they stay on the heaps.
    constexpr int kMmapthreshold = 32 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kMmapthreshold);
    ::mallopt(M_TRIM_THRESHOLD, kTrimthreshold);
    ::mallopt(M_TOP_PAD, kToppad);
#endif
}

}  // namespace varno
