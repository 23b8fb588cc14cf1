// CART runs set up by the run driver: the end of a multivariate run on every
// path (interactive, batch, a client's own and a client's job), its tree
// folders and the same tree from the same data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/catalogue.h"
#include "core/data/prepare.h"
#include "core/run/prompter.h"
#include "core/tree/treemeasures.h"
#include "learners/cart.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/driverruns.h"
#include "tests/support/recording_view.h"
#include "tests/support/tempfolder.h"
#include "workbench/engine/rundriver.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::TempFolder;

constexpr int kCart = 2;

// CART draws from the generator the program shares.
class CartrunTest : public testing::Driverruntest<TMultivariate, kCart, ::testing::TestWithParam<const char*>> {
protected:
    CartrunTest() { host.sharedgenerator = true; }
};

// The test set holds its raw copy z-scored once with the training statistics.
void expectzscoredonce(const TMultivariate& run) {
    Pnode once;
    copyset(*run.testcopy, once, true);
    applynormalization(*once, run.data, run.means, run.deviations);
    ASSERT_EQ(countinstances(*once), countinstances(*run.testset));
    for (std::size_t i = 0; i < once->instances.size(); ++i)
        for (int k = 1; k <= run.data.featurecount; ++k) {
            const Tfeature& want = once->instances[i].features[static_cast<std::size_t>(k)];
            const Tfeature& have = run.testset->instances[i].features[static_cast<std::size_t>(k)];
            ASSERT_EQ(have.kind, want.kind) << i << " " << k;
            ASSERT_EQ(have.realvalue, want.realvalue) << i << " " << k;
        }
}

// The figure correct of "correct/count" texts and of status texts "correct OUT OF count".
int leadingnumber(const std::string& text) { return *parseint(text.substr(0, text.find_first_of("/ "))); }

TEST_P(CartrunTest, TheTestSetIsZScoredOnceOnEveryPath) {
    select(GetParam());
    struct Path {
        const char* name;
        bool batch;
        bool client;
    };
    for (const Path& path : {Path{"interactive", false, false}, Path{"batch", true, false},
                             Path{"a client's own run", false, true}, Path{"a client's job", true, true}}) {
        SCOPED_TRACE(path.name);
        host.publisher.sent.clear();
        host.publisher.batchrows.clear();
        host.view.status.clear();
        driver->batchmode = path.batch;
        host.clientmode = path.client;
        options.postpruning = true;
        ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 3, 1)) << driver->refusal();
        TMultivariate& run = runended();
        expectzscoredonce(run);

        Pnode once;
        copyset(*run.testcopy, once, true);
        applynormalization(*once, run.data, run.means, run.deviations);
        const int correct = run.countcorrect(*run.trainset, *once);
        if (!path.batch) {
            EXPECT_EQ(leadingnumber(host.view.status[2]), correct) << host.view.status[2];
        }
        if (path.client) {
            ASSERT_EQ(host.publisher.sent.size(), 1u);
            EXPECT_EQ(host.publisher.sent[0].rfind("1;2;3;1;" + formatint(correct) + "/", 0), 0u)
                << host.publisher.sent[0];
        } else if (path.batch) {
            ASSERT_EQ(host.publisher.batchrows.count(3), 1u);
            EXPECT_EQ(leadingnumber(host.publisher.batchrows[3][1]), correct);
        }
        // The prune set was z-scored before the tree was pruned on it: its
        // first instance is the training set's first, z-scored.
        ASSERT_GT(countinstances(*run.pruneset), 0);
        Pnode first = newset();
        addinstance(*first, run.traincopy->instances.front());
        applynormalization(*first, run.data, run.means, run.deviations);
        EXPECT_EQ(run.pruneset->instances.front().features[1].realvalue, first->instances.front().features[1].realvalue);
    }
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
}

INSTANTIATE_TEST_SUITE_P(Demo, CartrunTest, ::testing::Values("iris", "vote"));

class CartfileTest : public CartrunTest {};

TEST_F(CartfileTest, TreesGoUnderCartOrFsCartAndTheSameDataGiveTheSameBytes) {
    select("iris");
    struct Case {
        int featureselection;
        const char* folder;
    };
    for (const Case& c : {Case{0, "Cart"}, Case{1, "fsCart"}}) {
        options.featureselection = c.featureselection;
        const fs::path tree = options.treedir / "iris" / c.folder / "pre" / "5" / "train.tree";
        std::string bytes;
        for (int round = 0; round < 2; ++round) {
            host.publisher.saved.clear();
            ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 0, 0));
            TMultivariate& run = runended();
            EXPECT_EQ(run.runname, "-Cart--S");
            ASSERT_EQ(host.publisher.saved, (std::vector<fs::path>{tree}));
            EXPECT_GT(countnodes(*run.trainset, false), 1);
            if (round == 0)
                bytes = testing::readbytes(tree);
            else
                EXPECT_EQ(testing::readbytes(tree), bytes) << c.folder;
        }
    }
    // Another feature selection saves no tree, and the run no longer asks to.
    options.featureselection = 2;
    host.publisher.saved.clear();
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 0, 0));
    TMultivariate& run = runended();
    EXPECT_TRUE(host.publisher.saved.empty());
    EXPECT_FALSE(run.savepending);
}

}  // namespace
}  // namespace varno
