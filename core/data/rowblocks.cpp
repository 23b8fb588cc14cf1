#include "core/data/rowblocks.h"

#include <mutex>
#include <new>
#include <vector>

namespace varno {
namespace {

struct Tkept {
    Tkept() { blocks.reserve(kKeptrowblocks); }
    std::mutex lock;
    std::vector<void*> blocks;   // never grows beyond its first room, so keeping cannot throw
};

// Never destroyed: rows may go after the program's statics have.
Tkept& kept() {
    static Tkept* const blocks = new Tkept;
    return *blocks;
}

}  // namespace

void* takerowblock() {
    Tkept& k = kept();
    {
        const std::lock_guard<std::mutex> hold(k.lock);
        if (!k.blocks.empty()) {
            void* const block = k.blocks.back();
            k.blocks.pop_back();
            return block;
        }
    }
    return ::operator new(kRowblockbytes);
}

void giverowblock(void* block) noexcept {
    Tkept& k = kept();
    {
        const std::lock_guard<std::mutex> hold(k.lock);
        if (k.blocks.size() < kKeptrowblocks) {
            k.blocks.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

std::size_t keptrowblocks() {
    Tkept& k = kept();
    const std::lock_guard<std::mutex> hold(k.lock);
    return k.blocks.size();
}

}  // namespace varno
