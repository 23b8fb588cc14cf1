/*
 * Lets other threads run functions on one main thread. handover() queues a call and blocks until
 * it is done; post() queues a function and returns, replacing a queued one of the same key. The
 * main thread serves the queue through drain(), directly or inside waituntil(). lock_ guards the
 * queue, the closed flag and the notice count, and is released before a function handed in runs.
 * After close(), callers run their functions on their own threads, one at a time under
 * afterclose_.
 */
#include "platform/mainthread.h"

#include <stdexcept>

namespace varno {

Mainbridge::Mainbridge() : main_(std::this_thread::get_id()) {}

Mainbridge::~Mainbridge() { close(); }

void Mainbridge::becomemain() { main_.store(std::this_thread::get_id()); }

bool Mainbridge::onmain() const { return main_.load() == std::this_thread::get_id(); }

void Mainbridge::setwakeup(std::function<void()> wakeup) {
    std::lock_guard guard(lock_);
    wakeup_ = std::move(wakeup);
}

void Mainbridge::handover(const std::function<void()>& fn) {
    Call call{fn, nullptr, false};
    std::function<void()> wakeup;
    {
        std::unique_lock guard(lock_);
        if (closed_) {
            guard.unlock();
            std::lock_guard one(afterclose_);
            fn();
            return;
        }
        if (onmain()) {
            guard.unlock();
            fn();
            return;
        }
        // The queue holds a pointer into this stack frame, valid because the wait below does not
        // end before done is set.
        queue_.push_back(Queued{&call, nullptr, {}});
        wakeup = wakeup_;
    }
    queued_.notify_all();
    if (wakeup) wakeup();
    {
        std::unique_lock guard(lock_);
        served_.wait(guard, [&call] { return call.done; });
    }
    if (call.error) std::rethrow_exception(call.error);
}

void Mainbridge::post(const void* key, std::function<void()> fn) {
    std::function<void()> wakeup;
    {
        std::unique_lock guard(lock_);
        if (closed_ || onmain()) {
            const bool closed = closed_;
            guard.unlock();
            std::unique_lock<std::recursive_mutex> one(afterclose_, std::defer_lock);
            if (closed) one.lock();
            // Exceptions are dropped as in serve(), so direct and queued posts look alike to the
            // caller.
            try {
                fn();
            } catch (...) {
            }
            return;
        }
        for (Queued& queued : queue_) {
            // Entries from handover() carry a null key too, so waiting is tested first. A replaced
            // function keeps its place and needs no new wake-up.
            if (!queued.waiting && queued.key == key) {
                queued.posted = std::move(fn);
                return;
            }
        }
        queue_.push_back(Queued{nullptr, key, std::move(fn)});
        wakeup = wakeup_;
    }
    queued_.notify_all();
    if (wakeup) wakeup();
}

void Mainbridge::serve(Queued& queued) {
    if (queued.waiting) {
        serve(*queued.waiting);
        return;
    }
    const bool outer = std::exchange(serving_, true);
    try {
        queued.posted();
    } catch (...) {
        // A report that fails has no caller to tell; the next one replaces it.
    }
    serving_ = outer;
}

void Mainbridge::serve(Call& call) {
    const bool outer = std::exchange(serving_, true);
    try {
        call.fn();
    } catch (...) {
        call.error = std::current_exception();
    }
    // Restores the earlier value rather than false, so a nested serve leaves the flag set for the
    // outer one.
    serving_ = outer;
    {
        // The caller may return and its call vanish as soon as done is seen.
        std::lock_guard guard(lock_);
        call.done = true;
    }
    served_.notify_all();
}

std::size_t Mainbridge::drain() {
    if (!onmain()) throw std::logic_error("the main-thread bridge is drained from another thread");
    if (serving_) return 0;
    std::deque<Queued> batch;
    {
        std::lock_guard guard(lock_);
        // Calls queued while the batch runs wait for the next drain().
        batch.swap(queue_);
    }
    for (Queued& queued : batch) serve(queued);
    return batch.size();
}

void Mainbridge::waituntil(const std::function<bool()>& done, const std::function<void()>& alsoserve) {
    if (!onmain()) throw std::logic_error("a wait on the main-thread bridge from another thread");
    if (serving_) throw std::logic_error("a wait inside a call from a run, which waits for it");
    for (;;) {
        std::size_t seen = 0;
        {
            std::lock_guard guard(lock_);
            // Read before done() is asked: a notify() arriving between that check and the wait
            // changes the count, so the wait ends at once.
            seen = notices_;
        }
        drain();
        if (done()) return;
        if (alsoserve) {
            alsoserve();
            if (done()) return;
        }
        std::unique_lock guard(lock_);
        const auto woken = [&] { return !queue_.empty() || notices_ != seen; };
        if (alsoserve)
            queued_.wait_for(guard, kAlsoserveinterval, woken);
        else
            queued_.wait(guard, woken);
    }
}

void Mainbridge::notify() {
    {
        std::lock_guard guard(lock_);
        ++notices_;
    }
    queued_.notify_all();
}

void Mainbridge::close() {
    std::deque<Queued> rest;
    {
        std::lock_guard guard(lock_);
        // Set under the same lock as the swap, so a call either lands in rest and is served below,
        // or sees closed_ and runs itself.
        closed_ = true;
        rest.swap(queue_);
    }
    std::lock_guard one(afterclose_);
    for (Queued& queued : rest) serve(queued);
}

bool Mainbridge::closed() const {
    std::lock_guard guard(lock_);
    return closed_;
}

}  // namespace varno
