#pragma once
// How the C library's allocator grows its heaps and gives them back.

namespace varno {

// Keeps the allocator's heaps once grown, for the whole process; called once
// at start, before any thread. A batch reads its coming pairs of data files on
// helper threads (tens of megabytes of rows each) and frees the run before;
// by default every freed heap top was handed back and the next read grew it
// again page by page, with mprotect, madvise and page faults under the
// process's memory-map lock: a tenth of the reads' CPU time, and the reads
// are what paces a batch on many slots.
void keepheapsgrown();

}  // namespace varno
