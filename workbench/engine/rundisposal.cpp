#include "workbench/engine/rundisposal.h"

#include <stdexcept>
#include <system_error>
#include <utility>

namespace varno {

Rundisposal::~Rundisposal() {
    {
        std::lock_guard guard(lock_);
        closing_ = true;
    }
    handed_.notify_all();
    if (thread_.joinable()) thread_.join();
    runs_.clear();
}

void Rundisposal::dispose(Runptr<>&& handed) {
    if (!handed) return;
    if (handed->started() && !handed->ended())
        throw std::logic_error("a run is handed to the disposal while its thread runs");
    // The ended thread is joined here, so that freeing the run waits for nothing.
    handed->waitfor();
    Runptr<> run = std::move(handed);
    {
        std::lock_guard guard(lock_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { work(); });
            } catch (const std::system_error&) {
                // Without a thread of its own the run is freed here.
            }
        }
        if (thread_.joinable()) runs_.push_back(std::move(run));
    }
    if (run) {
        run.reset();
        return;
    }
    handed_.notify_one();
}

void Rundisposal::work() {
    std::unique_lock guard(lock_);
    for (;;) {
        handed_.wait(guard, [this] { return closing_ || !runs_.empty(); });
        if (runs_.empty()) return;
        Runptr<> run = std::move(runs_.front());
        runs_.pop_front();
        guard.unlock();
        run.reset();
        guard.lock();
    }
}

}  // namespace varno
