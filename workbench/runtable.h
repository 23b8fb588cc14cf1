#pragma once
// The run slots: slot i (from 1; entry 0 is never used) is free or owns one
// run with the learner index of its page. The table grows with "Max Threads"
// and never shrinks while the program runs, so a run in a slot above a
// lowered "Max Threads" keeps its slot and still publishes.
#include <cstdint>
#include <vector>

#include "core/runtype.h"

namespace varno {

struct Trunslot {
    std::uint8_t learner = 0;
    Runptr<> run;
};

class Runtable {
public:
    Runtable() : slots_(1) {}

    // At least maxthreads usable slots; a negative value counts as 0.
    void fit(int maxthreads);
    // Slots 1..usable() exist.
    int usable() const { return static_cast<int>(slots_.size()) - 1; }
    // Slot i, 1..usable().
    Trunslot& slot(int i) { return slots_.at(static_cast<std::size_t>(i)); }
    const Trunslot& slot(int i) const { return slots_.at(static_cast<std::size_t>(i)); }
    // Asks every run still going to stop, then releases every run, each
    // awaited while the runs' calls to the main thread are served.
    void releaseall();

private:
    std::vector<Trunslot> slots_;
};

}  // namespace varno
