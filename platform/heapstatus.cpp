#include "platform/heapstatus.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's public figure; GCC ships the runtime without its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace varno {

std::int64_t allocatedkilobytes() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator stands in for the C library's, which then holds nothing.
    const auto bytes = static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = ::mallinfo2();
    const auto bytes = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
    return bytes / 1024;
}

}  // namespace varno
