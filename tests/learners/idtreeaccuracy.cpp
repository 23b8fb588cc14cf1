// ID3 on real data: the demo datasets, read from their data files and split in
// half at random as a run on a random split is set up, with the option
// defaults but for Split No 1 (pre-pruning at 49 / 1000 of the data file).
// The test accuracies must reach the range that univariate trees reach on
// these datasets.
#include <gtest/gtest.h>

#include <string>

#include "core/tree/classify.h"
#include "core/run/options.h"
#include "learners/idtree.h"
#include "platform/random.h"
#include "tests/support/demorun.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

struct Accuracy {
    int correct = 0;
    int tested = 0;
    double percent() const { return tested > 0 ? 100.0 * correct / tested : 0.0; }
};

Accuracy id3accuracy(const std::string& name, std::uint32_t seed) {
    const testing::Demohalves halves = testing::demohalves(name, seed);
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TOptions options;
    options.splitno = 1;
    auto run = testing::demorun(halves, options, Runlinks{bridge, view, publisher, false});
    run->start();
    run->waitfor();
    EXPECT_TRUE(run->finished && !run->failed) << run->failure;
    return {countcorrect(*run->trainset, *run->testset, run->data, false, false), countinstances(*run->testset)};
}

TEST(Idtreeaccuracy, DemoDatasetsOnASeededHalfSplit) {
    struct Case {
        std::string name;
        int tested;
        double atleast;
    };
    const Case cases[] = {
        {"iris", 75, 85.0},
        {"vote", 217, 88.0},
        // Noisy, with many-valued features: below its majority class share.
        {"breast-cancer", 143, 60.0},
    };
    for (const Case& c : cases) {
        const Accuracy a = id3accuracy(c.name, kStartseed);
        EXPECT_EQ(a.tested, c.tested) << c.name;
        EXPECT_GE(a.percent(), c.atleast) << c.name << ": " << a.correct << " of " << a.tested;
    }
}

}  // namespace
}  // namespace varno
