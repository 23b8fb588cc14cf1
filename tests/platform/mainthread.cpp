#include "platform/mainthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace varno {
namespace {

// Counts the calls queued on a bridge, through its wake-up hook.
class Queuedcalls {
public:
    explicit Queuedcalls(Mainbridge& bridge) {
        bridge.setwakeup([this] {
            std::lock_guard guard(lock_);
            ++count_;
            changed_.notify_all();
        });
    }
    // Blocks until at least n calls have been queued.
    void await(int n) {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return count_ >= n; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int count_ = 0;
};

TEST(Mainbridge, OnTheMainThreadACallRunsAtOnce) {
    Mainbridge bridge;
    EXPECT_TRUE(bridge.onmain());
    EXPECT_EQ(bridge.runonmain([] { return 42; }), 42);
    EXPECT_EQ(bridge.drain(), 0u);
}

TEST(Mainbridge, ACallFromAnotherThreadWaitsUntilTheMainThreadRunsIt) {
    Mainbridge bridge;
    Queuedcalls queued(bridge);
    std::atomic<bool> returned{false};
    std::thread::id ranon;
    std::string result;
    std::thread run([&] {
        EXPECT_FALSE(bridge.onmain());
        result = bridge.runonmain([&] {
            ranon = std::this_thread::get_id();
            return std::string("done");
        });
        returned.store(true);
    });
    queued.await(1);
    EXPECT_FALSE(returned.load());
    EXPECT_EQ(bridge.drain(), 1u);
    run.join();
    EXPECT_EQ(ranon, std::this_thread::get_id());
    EXPECT_EQ(result, "done");
}

TEST(Mainbridge, AnExceptionOfTheCallReachesTheCaller) {
    Mainbridge bridge;
    Queuedcalls queued(bridge);
    std::string caught;
    std::thread run([&] {
        try {
            bridge.runonmain([] { throw std::runtime_error("no widget"); });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    });
    queued.await(1);
    bridge.drain();
    run.join();
    EXPECT_EQ(caught, "no widget");
}

// A drain serves what was queued when it began; a call queued while it runs
// waits for the next drain, so a run that reports without pause cannot hold
// the event loop.
TEST(Mainbridge, ADrainServesOnlyTheCallsQueuedWhenItBegan) {
    Mainbridge bridge;
    Queuedcalls queued(bridge);
    std::vector<std::string> served;
    std::thread b;
    std::thread a([&] {
        bridge.runonmain([&] {
            served.push_back("a");
            b = std::thread([&] { bridge.runonmain([&] { served.push_back("b"); }); });
            queued.await(2);   // b is queued while a is being served
        });
    });
    queued.await(1);
    EXPECT_EQ(bridge.drain(), 1u);
    EXPECT_EQ(served, (std::vector<std::string>{"a"}));
    EXPECT_EQ(bridge.drain(), 1u);
    EXPECT_EQ(served, (std::vector<std::string>{"a", "b"}));
    a.join();
    b.join();
}

// A served call that opens a dialog runs its own event loop, which drains
// again: that drain serves nothing, and a wait from there is refused, since
// the run that made the call waits for it.
TEST(Mainbridge, InsideAServedCallDrainServesNothingAndAWaitIsRefused) {
    Mainbridge bridge;
    Queuedcalls queued(bridge);
    std::vector<std::string> served;
    std::thread a([&] {
        bridge.runonmain([&] {
            served.push_back("a");
            EXPECT_EQ(bridge.drain(), 0u);
            EXPECT_THROW(bridge.waituntil([] { return true; }), std::logic_error);
            served.push_back("a done");
        });
    });
    std::thread b([&] { bridge.runonmain([&] { served.push_back("b"); }); });
    queued.await(2);
    EXPECT_EQ(bridge.drain(), 2u);
    a.join();
    b.join();
    ASSERT_EQ(served.size(), 3u);
    EXPECT_EQ(served[0] == "a" ? served[1] : served[2], "a done");
}

TEST(Mainbridge, AWaitServesCallsUntilItsConditionHolds) {
    Mainbridge bridge;
    std::atomic<bool> done{false};
    std::vector<int> served;
    std::thread run([&] {
        for (int i = 1; i <= 3; ++i) bridge.runonmain([&, i] { served.push_back(i); });
        done.store(true);
        bridge.notify();
    });
    bridge.waituntil([&] { return done.load(); });
    run.join();
    EXPECT_EQ(served, (std::vector<int>{1, 2, 3}));
}

TEST(Mainbridge, AWaitEndsOnANoticeWithoutAnyCall) {
    Mainbridge bridge;
    std::atomic<bool> done{false};
    std::thread other([&] {
        done.store(true);
        bridge.notify();
    });
    bridge.waituntil([&] { return done.load(); });
    other.join();
    EXPECT_TRUE(done.load());
}

// What the caller serves besides is served while no run calls at all, and
// can itself end the wait.
TEST(Mainbridge, AWaitAlsoServesWhatItsCallerNamesUntilThatEndsIt) {
    Mainbridge bridge;
    std::atomic<bool> release{false};
    std::vector<int> served;
    std::thread run([&] {
        while (!release.load()) std::this_thread::yield();
        bridge.runonmain([&] { served.push_back(1); });
    });
    int rounds = 0;
    bool done = false;
    bridge.waituntil([&] { return done; },
                     [&] {
                         if (++rounds == 3) release.store(true);
                         if (!served.empty()) done = true;
                     });
    run.join();
    EXPECT_EQ(served, (std::vector<int>{1}));
    EXPECT_GE(rounds, 4);
}

TEST(Mainbridge, OnlyTheMainThreadDrainsAndWaits) {
    Mainbridge bridge;
    std::thread other([&] {
        EXPECT_THROW(bridge.drain(), std::logic_error);
        EXPECT_THROW(bridge.waituntil([] { return true; }), std::logic_error);
    });
    other.join();
}

TEST(Mainbridge, TheThreadThatBecomesMainServes) {
    Mainbridge bridge;
    std::thread other([&] {
        bridge.becomemain();
        EXPECT_TRUE(bridge.onmain());
    });
    other.join();
    EXPECT_FALSE(bridge.onmain());
    bridge.becomemain();
    EXPECT_TRUE(bridge.onmain());
}

// Closing serves what is queued; later calls run on their own threads, so a
// run ending after the event loop has gone neither loses a call nor hangs.
TEST(Mainbridge, ClosingServesTheQueueAndLaterCallsRunOnTheirCallers) {
    Mainbridge bridge;
    Queuedcalls queued(bridge);
    std::thread::id before, after;
    std::thread run([&] {
        bridge.runonmain([&] { before = std::this_thread::get_id(); });
        bridge.runonmain([&] { after = std::this_thread::get_id(); });
        EXPECT_EQ(after, std::this_thread::get_id());
    });
    queued.await(1);
    bridge.close();
    EXPECT_TRUE(bridge.closed());
    run.join();
    EXPECT_EQ(before, std::this_thread::get_id());
    EXPECT_NE(after, std::this_thread::get_id());
}

// A posted report does not hold its caller; one still waiting is replaced by
// the next of its key in its place, before a waiting call queued after it,
// and reports of other keys keep theirs.
TEST(Mainbridge, APostedCallReturnsAtOnceAndTheLatestOfAKeyIsServedInItsPlace) {
    Mainbridge bridge;
    Queuedcalls queued(bridge);
    std::vector<std::string> served;
    const char progress = 0, status = 0;
    std::thread run([&] {
        for (int i = 1; i <= 3; ++i) bridge.post(&progress, [&served, i] { served.push_back("progress " + std::to_string(i)); });
        bridge.post(&status, [&served] { served.push_back("status"); });
        bridge.post(&progress, [] { throw std::runtime_error("dropped"); });
        bridge.post(&progress, [&served] { served.push_back("progress 4"); });
        bridge.runonmain([&served] { served.push_back("end"); });
    });
    queued.await(3);
    while (bridge.drain() == 0) {
    }
    run.join();
    EXPECT_EQ(served, (std::vector<std::string>{"progress 4", "status", "end"}));

    // On the main thread a posted call runs at once.
    bridge.post(&progress, [&served] { served.push_back("at once"); });
    EXPECT_EQ(served.back(), "at once");
    EXPECT_EQ(bridge.drain(), 0u);
}

}  // namespace
}  // namespace varno
