#include "platform/heapstatus.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <limits>

#include "platform/numbertext.h"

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

namespace varno {
namespace {

constexpr std::int64_t kSampleage = 50'000'000;   // nanoseconds
constexpr std::int64_t kNosample = std::numeric_limits<std::int64_t>::min();

std::atomic<std::int64_t> gSampletime{kNosample};
std::atomic<std::int64_t> gSample{0};

}  // namespace

std::int64_t sampledkilobytes() {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    std::int64_t taken = gSampletime.load(std::memory_order_acquire);
    // One thread takes the fresh figure; the others show the one before it.
    if ((taken == kNosample || now - taken >= kSampleage) &&
        gSampletime.compare_exchange_strong(taken, now, std::memory_order_acq_rel)) {
        gSample.store(allocatedkilobytes(), std::memory_order_release);
        return gSample.load(std::memory_order_acquire);
    }
    if (taken == kNosample) return allocatedkilobytes();
    return gSample.load(std::memory_order_acquire);
}

std::string memorytext(std::int64_t kilobytes) { return formatint(kilobytes) + " KB"; }

}  // namespace varno
