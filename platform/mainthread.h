#pragma once
// The bridge to the main thread. A run thread hands a call to the main thread
// and waits until it has been carried out; everything a run shows is made on
// the main thread this way. The main thread serves the queued calls when its
// event loop drains the bridge, and while it waits for a run, so no run waits
// for a main thread that waits for it. A wait may also serve what its caller
// names besides (the window's paint, timer and socket events); the caller sees
// to it that nothing served so re-enters the waiting code.
//
// Shutdown: close() serves every call already queued and from then on a call
// handed over runs at once on the calling thread, one call at a time; nothing
// queued is lost and no caller waits for a main thread that no longer serves.
// The owner of the main thread closes the bridge when its event loop has
// ended, after the runs that reach its windows have been stopped and awaited.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace varno {

class Mainbridge {
public:
    // The constructing thread is the main thread.
    Mainbridge();
    // Closes the bridge (see close()).
    ~Mainbridge();
    Mainbridge(const Mainbridge&) = delete;
    Mainbridge& operator=(const Mainbridge&) = delete;

    // The calling thread becomes the main thread.
    void becomemain();
    bool onmain() const;

    // Carries out fn on the main thread and returns its result once it has
    // run; an exception fn throws reaches the caller. On the main thread, and
    // after close(), fn runs at once on the calling thread.
    template <class F>
    std::invoke_result_t<F&> runonmain(F&& fn);

    // Any thread: queues fn for the main thread and returns at once, for a
    // report whose caller need not see it carried out (a run's progress). A
    // call posted under the same key and not yet served is replaced by fn in
    // its place in the queue, so a caller that reports faster than the main
    // thread serves keeps one call waiting, the latest. fn must own what it
    // shows. On the main thread, and after close(), fn runs at once. An
    // exception fn throws has no caller to reach and is dropped.
    void post(const void* key, std::function<void()> fn);

    // Told from the queuing thread, after a call has been queued, so that the
    // event loop can schedule drain() on the main thread. Not called while
    // the bridge lock is held; it must not block.
    void setwakeup(std::function<void()> wakeup);

    // Main thread: carries out the calls queued when it began, in the order
    // they were queued; calls queued meanwhile wait for the next drain, so a
    // run that reports without pause cannot hold the event loop. Returns how
    // many calls it served: 0 also when called from inside a served call (a
    // dialog's own event loop), whose caller serves the queue once it returns.
    std::size_t drain();

    // Main thread: serves the bridge until done() holds; done() is checked
    // after each drain and whenever notify() is told. With alsoserve, the
    // wait calls it after each drain and at least every kAlsoserveinterval
    // while nothing is queued, and checks done() after it too. Refused
    // (logic_error) from another thread and from inside a served call, whose
    // caller waits for it: such a wait could never end.
    void waituntil(const std::function<bool()>& done, const std::function<void()>& alsoserve = {});
    static constexpr std::chrono::milliseconds kAlsoserveinterval{10};

    // Any thread: a state that a waituntil() condition reads has changed.
    void notify();

    // Main thread: serves what is queued, then runs later calls on their
    // callers' threads (see the file comment).
    void close();
    bool closed() const;

private:
    struct Call {
        std::function<void()> fn;
        std::exception_ptr error;
        bool done = false;
    };

    // A caller's own call, waiting on its stack, or a posted one owned here.
    struct Queued {
        Call* waiting = nullptr;
        const void* key = nullptr;
        std::function<void()> posted;
    };

    void handover(const std::function<void()>& fn);
    void serve(Call& call);
    void serve(Queued& queued);

    std::atomic<std::thread::id> main_;
    mutable std::mutex lock_;
    std::condition_variable queued_;      // the main thread: a call was queued or notify() told
    std::condition_variable served_;      // callers: a call was carried out
    std::deque<Queued> queue_;
    std::function<void()> wakeup_;
    std::size_t notices_ = 0;
    bool closed_ = false;
    bool serving_ = false;                // main thread only: a served call is running
    std::recursive_mutex afterclose_;     // one call at a time once closed; a call may hand over another
};

template <class F>
std::invoke_result_t<F&> Mainbridge::runonmain(F&& fn) {
    using Result = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<Result>) {
        handover([&fn] { fn(); });
    } else {
        std::optional<Result> result;
        handover([&fn, &result] { result.emplace(fn()); });
        return std::move(*result);
    }
}

}  // namespace varno
