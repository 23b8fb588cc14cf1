/*
 * Checks when, in what order and on which thread a Rundisposal frees the runs given to it. Each
 * Freedrun writes its number and the freeing thread's id into a shared Tfreed from its destructor.
 * One test hands over five runs that were never started; the other hands over a started run too
 * early, then again once it has ended.
 */
#include "workbench/engine/rundisposal.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/recording_view.h"

namespace varno {
namespace {

using testing::RecordingPublisher;
using testing::RecordingRunview;

// Where and in what order the runs were freed.
struct Tfreed {
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

class Freedrun final : public TRuntype {
public:
    Freedrun(const Runlinks& links, int number, Tfreed& freed) : TRuntype(links), number_(number), freed_(freed) {}
    ~Freedrun() override {
        std::lock_guard guard(freed_.lock);
        freed_.order.push_back(number_);
        freed_.threads.push_back(std::this_thread::get_id());
    }
    Tfamily family() const override { return Tfamily::univariate; }
    void publishresults() override {}

protected:
    void Execute() override {}

private:
    const int number_;
    // Written to by the destructor, so the record must outlive the run; the tests declare it
    // before the disposal, which is therefore destroyed first.
    Tfreed& freed_;
};

TEST(Rundisposal, FreesTheRunsInTurnAwayFromTheCallerAndWaitsForThemWhenItGoes) {
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    Tfreed freed;
    {
        // The inner block destroys the disposal before the record is read, so the checks below
        // need no lock and see all five entries.
        Rundisposal disposal;
        for (int i = 1; i <= 5; ++i) {
            Runptr<> run = makerun<Freedrun>(Runlinks{bridge, view, publisher}, i, freed);
            run->trainset = newset();
            run->traincopy = newset();
            disposal.dispose(std::move(run));
        }
    }
    ASSERT_EQ(freed.order, (std::vector<int>{1, 2, 3, 4, 5}));
    for (const std::thread::id& thread : freed.threads) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(Rundisposal, RefusesARunWhoseThreadStillRuns) {
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    Tfreed freed;
    Rundisposal disposal;
    Runptr<> run = makerun<Freedrun>(Runlinks{bridge, view, publisher}, 1, freed);
    run->trainset = newset();
    run->testset = newset();
    run->traincopy = newset();
    run->testcopy = newset();
    run->OnTerminate = [](TRuntype& r) { r.finished = true; };
    // The end of the run waits for the main thread, so the thread is still
    // going when the run is handed over.
    run->start();
    EXPECT_THROW(disposal.dispose(std::move(run)), std::logic_error);
    // std::move is only a cast, so a refusal that throws before taking the run leaves it here to
    // be awaited and handed over again.
    ASSERT_TRUE(run);
    run->waitfor();
    EXPECT_TRUE(run->finished);
    disposal.dispose(std::move(run));
}

}  // namespace
}  // namespace varno
