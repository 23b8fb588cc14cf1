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
#include "tests/support/recording_view.h"
#include "tests/support/tempfolder.h"
#include "workbench/engine/rundriver.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::TempFolder;

const fs::path kDemo = fs::path(VARNO_SOURCE_DIR) / "demo";
constexpr int kCart = 2;

class Quietprompter : public Prompter {
public:
    Quietprompter() : previous_(setprompter(this)) {}
    ~Quietprompter() override { setprompter(previous_); }
    std::vector<std::string> messages;
    void message(const std::string& text) override { messages.push_back(text); }
    bool confirm(const std::string&) override { return false; }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }

private:
    Prompter* previous_;
};

class Host : public Rundriverhost {
public:
    explicit Host(Mainbridge& bridge) : bridge_(bridge) {}
    bool clientmode = false;
    RecordingRunview view;
    RecordingPublisher publisher;
    Runlinks runlinks(int) override { return Runlinks{bridge_, view, publisher, clientmode}; }
    int maxthreads() override { return 1; }
    void forgetrun(int, const TRuntype&) override {}
    void setviewcolumns(const std::vector<std::string>&) override {}

private:
    Mainbridge& bridge_;
};

std::vector<std::string> lines(const fs::path& file) {
    std::istringstream in(testing::readbytes(file));
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) result.push_back(line);
    }
    return result;
}

// The demo catalogue with a selected pair of files of one dataset: every
// second line to train on, the others to test on.
class CartrunTest : public ::testing::TestWithParam<const char*> {
protected:
    CartrunTest() : host(bridge) {
        setdecimalseparator('.');
        EXPECT_TRUE(catalogue.load(kDemo / kCataloguename));
        const std::vector<std::string> names = datasetnames(catalogue);
        for (const std::string& name : names) {
            fs::path dir = kDemo;
            datasets.push_back(TData::Create(catalogue, name, dir, {kDemo}));
        }
        options.treedir = temp / "trees";
        driver = std::make_unique<Rundriver>(
            Rundriverlinks{host, catalogue, datasets, datadir, options, random, learnertable(), {kDemo}});
    }

    void select(const std::string& name) {
        const std::vector<std::string> names = datasetnames(catalogue);
        driver->datasetindex = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        const TData& data = datasets[static_cast<std::size_t>(driver->datasetindex)];
        const std::vector<std::string> all = lines(data.datafile);
        std::string train, test;
        for (std::size_t i = 0; i < all.size(); ++i) (i % 2 ? test : train) += all[i] + "\r\n";
        testing::writebytes(trainpath, train);
        testing::writebytes(testpath, test);
        driver->trainfile = trainpath;
        driver->testfile = testpath;
    }

    TMultivariate& runended() {
        auto* r = dynamic_cast<TMultivariate*>(driver->pagerun(kCart));
        if (!r) throw std::logic_error("no Cart run");
        r->waitfor();
        EXPECT_TRUE(r->finished);
        EXPECT_FALSE(r->failed) << r->failure;
        return *r;
    }

    TempFolder temp;
    Quietprompter prompter;
    Mainbridge bridge;
    Host host;
    TIniFile catalogue;
    std::vector<TData> datasets;
    fs::path datadir = kDemo;
    TOptions options;
    TRandom random;
    const fs::path trainpath = temp / "sel" / "train.data";
    const fs::path testpath = temp / "sel" / "test.data";
    std::unique_ptr<Rundriver> driver;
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
