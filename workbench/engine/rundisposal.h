#pragma once
// Frees released runs away from the main thread. A run's sets and their
// curve copies hold every instance it read twice over, and freeing them takes
// about as long as reading them did; a batch whose main thread freed each run
// would make every later run wait for it. A run handed over has ended, its
// end has been published and its page has forgotten it: nothing but the
// disposal reaches it any more.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/run/runtype.h"

namespace varno {

class Rundisposal {
public:
    Rundisposal() = default;
    // Frees the runs still handed over and waits until they are gone.
    ~Rundisposal();
    Rundisposal(const Rundisposal&) = delete;
    Rundisposal& operator=(const Rundisposal&) = delete;

    // Main thread: takes a run whose thread has ended; it is freed later on the
    // disposal's own thread (on the caller's when no thread can be had).
    // A run whose thread still runs is refused (logic_error) and left with
    // the caller.
    void dispose(Runptr<>&& run);

private:
    void work();

    std::mutex lock_;
    std::condition_variable handed_;
    std::deque<Runptr<>> runs_;
    bool closing_ = false;
    std::thread thread_;   // started with the first run handed over
};

}  // namespace varno
