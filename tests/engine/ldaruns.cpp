// LDA runs set up by the run driver: every path (interactive, batch, a
// client's own and a client's job) grows and publishes a discriminant tree;
// a class selection outside the methods is refused at set-up; the same seed
// gives the same tree file.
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
#include "learners/lda.h"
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

constexpr int kLda = 5;

using LdarunTest = testing::Driverruntest<TLDA, kLda>;

// The figure correct of "correct/count" texts and of status texts "correct OUT OF count".
int leadingnumber(const std::string& text) { return *parseint(text.substr(0, text.find_first_of("/ "))); }

TEST_F(LdarunTest, EveryPathGrowsAndPublishesADiscriminantTree) {
    select("iris");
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
        options.ldaclassselection = Meanexchange;
        ASSERT_TRUE(driver->runall('L', Trunsource::separatefiles, 3, 1)) << driver->refusal();
        TLDA& run = runended();
        EXPECT_GT(countnodes(*run.trainset, false), 1);
        EXPECT_EQ(run.trainset->children.front()->op, 'L');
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
    }
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
}

TEST_F(LdarunTest, AClassSelectionOutsideTheMethodsIsRefusedAtSetUp) {
    select("iris");
    options.ldaclassselection = -1;   // a stored choice that names no item
    EXPECT_FALSE(driver->runall('L', Trunsource::separatefiles, 0, 0));
    EXPECT_NE(driver->refusal().find("class selection -1"), std::string::npos) << driver->refusal();
    EXPECT_EQ(driver->pagerun(kLda), nullptr);
}

TEST_F(LdarunTest, TreesGoUnderLdaAndTheSameSeedGivesTheSameBytes) {
    select("iris");
    for (const int method : {Exchange, Selection, Withall}) {
        options.ldaclassselection = method;
        const fs::path tree = options.treedir / "iris" / "LDA" / "pre" / "5" / "train.tree";
        std::string bytes;
        for (int round = 0; round < 2; ++round) {
            host.publisher.saved.clear();
            host.random.seed(4711);
            ASSERT_TRUE(driver->runall('L', Trunsource::separatefiles, 0, 0));
            TLDA& run = runended();
            EXPECT_EQ(run.runname, "-LDA--S");
            // A selection places a class on the side whose region holds most
            // of it by the other side's training, so only the other methods
            // are sure to find the two lines iris needs.
            if (method != Selection) {
                Pnode test;
                copyset(*run.testcopy, test, true);
                applynormalization(*test, run.data, run.means, run.deviations);
                EXPECT_GE(run.countcorrect(*run.trainset, *test), 68) << method;
            }
            ASSERT_EQ(host.publisher.saved, (std::vector<fs::path>{tree}));
            if (round == 0)
                bytes = testing::readbytes(tree);
            else
                EXPECT_EQ(testing::readbytes(tree), bytes) << method;
        }
    }
}

}  // namespace
}  // namespace varno
