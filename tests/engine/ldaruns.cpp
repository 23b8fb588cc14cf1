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
constexpr int kLda = 5;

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
    TRandom random;
    Runlinks runlinks(int) override { return Runlinks{bridge_, view, publisher, clientmode, random}; }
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
class LdarunTest : public ::testing::Test {
protected:
    LdarunTest() : host(bridge) {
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

    TLDA& runended() {
        auto* r = dynamic_cast<TLDA*>(driver->pagerun(kLda));
        if (!r) throw std::logic_error("no LDA run");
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
