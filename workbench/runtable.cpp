#include "workbench/runtable.h"

#include <algorithm>

namespace varno {

void Runtable::fit(int maxthreads) {
    const auto wanted = static_cast<std::size_t>(std::max(maxthreads, 0)) + 1;
    if (wanted > slots_.size()) slots_.resize(wanted);
}

void Runtable::releaseall() {
    // Every run is asked first, so they all wind down while the first is awaited.
    for (Trunslot& slot : slots_)
        if (slot.run) slot.run->Terminate();
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) slot->run.reset();
}

}  // namespace varno
