// Network tree runs set up by the run driver: every path (interactive,
// batch, a client's own and a client's job) grows and publishes a network
// tree with its counts of split kinds; settings outside their ranges are
// refused at set-up; the same seed gives the same tree file.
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
#include "learners/neural.h"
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

// The index of letter E in the learner table, which also serves as the page number given to
// pagerun.
constexpr int kNeural = 6;

using NeuralrunTest = testing::Driverruntest<TNeural, kNeural>;

// The figure correct of "correct/count" texts and of status texts "correct OUT OF count".
int leadingnumber(const std::string& text) { return *parseint(text.substr(0, text.find_first_of("/ "))); }

// "nodes/leaves/single/hidden": the split kinds of a network tree after its size.
std::string nodecell(const Tnode& root) {
    // With 7 nodes, 4 of them leaves, and 3 splits of the hidden kind, the text is 7/4/0/3. The
    // second argument picks what is counted: leaves instead of all nodes, and hidden instead of
    // single splits.
    return formatint(countnodes(root, false)) + "/" + formatint(countnodes(root, true)) + "/" +
           formatint(countsplitkind(root, false)) + "/" + formatint(countsplitkind(root, true));
}

TEST_F(NeuralrunTest, EveryPathGrowsAndPublishesANetworkTreeWithItsSplitKinds) {
    select("iris");
    struct Path {
        const char* name;
        bool batch;
        bool client;
        int layered;
    };
    // The four rows cover each pairing of batch and client mode. Uni and Multi are spread so that
    // both kinds of split are counted with and without batch mode.
    for (const Path& path : {Path{"interactive", false, false, Uni}, Path{"batch", true, false, Multi},
                             Path{"a client's own run", false, true, Uni}, Path{"a client's job", true, true, Multi}}) {
        SCOPED_TRACE(path.name);
        // All four paths share one fixture, so the recorders are emptied first; the checks for one
        // sent message and 21 error values would otherwise count those of earlier paths.
        host.publisher.sent.clear();
        host.publisher.batchrows.clear();
        host.view.status.clear();
        host.view.mse.clear();
        driver->batchmode = path.batch;
        host.clientmode = path.client;
        options.postpruning = true;
        options.neuralclassselection = Meanexchange;
        options.neurallayered = path.layered;
        options.neuralrunsize = 20;
        options.learningrate = 0.5;
        // Run number 3 and split number 1 come back below, as fields 2 and 3 of the client's
        // message and as the key of the batch row.
        ASSERT_TRUE(driver->runall('E', Trunsource::separatefiles, 3, 1)) << driver->refusal();
        TNeural& run = runended();
        ASSERT_GT(countnodes(*run.trainset, false), 1);
        EXPECT_EQ(run.trainset->network.netcode, 1);
        EXPECT_EQ(run.trainset->children.front()->op, 'N');
        // Nodes less leaves are the inner nodes, and each of them must hold the kind of split that
        // the setting asks for: hidden under Multi, single under Uni. A tree of 7 nodes and 4
        // leaves needs 3 such splits.
        EXPECT_EQ(countsplitkind(*run.trainset, path.layered == Multi), countnodes(*run.trainset, false) -
                                                                              countnodes(*run.trainset, true));
        // One value more than the run size of 20.
        EXPECT_EQ(host.view.mse.size(), 21u);
        Pnode once;
        copyset(*run.testcopy, once, true);
        // The count is made again on a z-scored copy of the test set, apart from the driver's own
        // count, and then compared with what each path published.
        applynormalization(*once, run.data, run.means, run.deviations);
        const int correct = run.countcorrect(*run.trainset, *once);
        if (!path.batch) {
            EXPECT_EQ(leadingnumber(host.view.status[2]), correct) << host.view.status[2];
        }
        // A client's job has both flags set and reports by message, so client is asked before
        // batch; the other order would look for its result among the batch rows.
        if (path.client) {
            ASSERT_EQ(host.publisher.sent.size(), 1u);
            const std::string& sent = host.publisher.sent[0];
            EXPECT_EQ(sent.rfind("1;2;3;1;" + formatint(correct) + "/", 0), 0u) << sent;
            // The node counts are the last field and no semicolon follows them, so everything
            // after the last one is the cell.
            EXPECT_EQ(sent.substr(sent.rfind(';') + 1), nodecell(*run.trainset)) << sent;
        } else if (path.batch) {
            ASSERT_EQ(host.publisher.batchrows.count(3), 1u);
            // Cell 1 holds the performance and cell 2 the node counts, the same order that
            // resultcells gives to a result read from a message.
            EXPECT_EQ(leadingnumber(host.publisher.batchrows[3][1]), correct);
            EXPECT_EQ(host.publisher.batchrows[3][2], nodecell(*run.trainset));
        }
    }
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
}

TEST_F(NeuralrunTest, SettingsOutsideTheirRangesAreRefusedAtSetUp) {
    select("iris");
    struct Case {
        int classselection, layered, runsize;
        double learningrate;
        const char* says;
    };
    // Each row has one setting out of range and the others valid, so the refusal must come from
    // the setting it names, with the value it had.
    for (const Case& c : {Case{-1, Uni, 20, 0.5, "class selection -1"}, Case{Exchange, 4, 20, 0.5, "network type 4"},
                          Case{Exchange, Uni, 0, 0.5, "run size 0"},
                          // The page's Learning Rate starts empty, so its option value is 0.
                          Case{Exchange, Uni, 20, 0.0, "learning rate 0"}}) {
        options.neuralclassselection = c.classselection;
        options.neurallayered = c.layered;
        options.neuralrunsize = c.runsize;
        options.learningrate = c.learningrate;
        EXPECT_FALSE(driver->runall('E', Trunsource::separatefiles, 0, 0));
        EXPECT_NE(driver->refusal().find(c.says), std::string::npos) << driver->refusal();
        // After a refusal the page has no run, so nothing half set up is left for a caller to pick
        // up.
        EXPECT_EQ(driver->pagerun(kNeural), nullptr);
    }
}

TEST_F(NeuralrunTest, TreesGoUnderNeuralAndTheSameSeedGivesTheSameBytes) {
    select("iris");
    options.neuralrunsize = 5;
    options.learningrate = 0.3;
    for (const int layered : {Unimultif, Unimultit}) {
        options.neurallayered = layered;
        options.neuralclassselection = Withall;
        const fs::path tree = options.treedir / "iris" / "Neural" / "pre" / "5" / "train.tree";
        // Emptied for each network type, because the bytes are compared between two rounds of one
        // type and not across types.
        std::string bytes;
        for (int round = 0; round < 2; ++round) {
            host.publisher.saved.clear();
            // Training draws on the host's generator, so both rounds must start from the same seed
            // to give the same bytes.
            host.random.seed(4711);
            ASSERT_TRUE(driver->runall('E', Trunsource::separatefiles, 0, 0));
            TNeural& run = runended();
            EXPECT_EQ(run.runname, "-Neural--S");
            // The path doesn't contain the network type, so a later run writes over the same file.
            // The bytes are therefore read right after each run.
            ASSERT_EQ(host.publisher.saved, (std::vector<fs::path>{tree}));
            if (round == 0)
                bytes = testing::readbytes(tree);
            else
                EXPECT_EQ(testing::readbytes(tree), bytes) << layered;
        }
    }
}

}  // namespace
}  // namespace varno
