/*
 * Checks a classifier that gives each instance the class whose mean lies nearest, first step by
 * step and then as whole runs. The step tests call buildmeans, which moves the training instances
 * into one node per class and derives a mean from each, and then countcorrect, which needs those
 * means to mark and count the test instances. The run tests reach the same work through start and
 * waitfor, read the outcome back from a recording view and publisher, and cover the scaling of
 * Integer inputs. The last test takes a real data set through reading, halving and running.
 */
#include "learners/nearestmin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "learners/publish.h"
#include "platform/inifile.h"
#include "platform/random.h"
#include "platform/numbertext.h"
#include "tests/support/kindeddata.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using testing::classvalue;
using testing::instanceof;
using testing::kindeddata;
using testing::realvalue;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::stringvalue;

// Feature 1 Real, feature 2 String, feature 3 the class; classes a, b and c.
TData toydata() { return kindeddata({Real, String}, {"a", "b", "c"}); }

// The values stand in the order of toydata's definitions, so features[1] is the number,
// features[2] the colour and features[3] the class. The mark can be preset to show that a count
// overwrites it.
Telement instance(double x, const std::string& colour, const std::string& classname, bool marked = false) {
    return instanceof({realvalue(x), stringvalue(colour), classvalue(classname)}, marked);
}

// The runs of one test share these links: a second run writes into the same view and publisher as
// the first, so what the first one showed must be checked before the second starts.
class NearestminTest : public ::testing::Test {
protected:
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;

    // Gives the run empty sets and the toy definitions but no OnTerminate handler, which is enough
    // for calling buildmeans and countcorrect directly; setuprun adds what a started run needs.
    Runptr<TNearestmin> newrun(bool clientmode = false) {
        auto run = makerun<TNearestmin>(Runlinks{bridge, view, publisher, clientmode});
        run->data = toydata();
        run->trainset = newset();
        run->testset = newset();
        run->traincopy = newset();
        run->testcopy = newset();
        return run;
    }

    // Class a: 1, 3, 2 with red, red, blue (mean 2, red); class b: 10, 12,
    // both blue (mean 11, blue); class c none; one instance of no class.
    static void fillcase(TNearestmin& run) {
        // The classes come interleaved, so that the order inside a class node can be checked. "A"
        // counts as class a in spite of its case, while "zz" matches no class name.
        for (Telement e : {instance(1, "red", "a"), instance(10, "blue", "b"), instance(5, "red", "zz"),
                           instance(3, "red", "A"), instance(12, "blue", "b"), instance(2, "blue", "a")})
            addinstance(*run.trainset, std::move(e));
    }
};

TEST_F(NearestminTest, TheClassNodesTakeTheTrainingInstancesAndGiveTheMeans) {
    auto run = newrun();
    fillcase(*run);
    run->buildmeans(*run->trainset);
    // Classes are numbered from 1 and slot 0 is spare, hence four entries for three classes.
    ASSERT_EQ(run->classnode.size(), 4u);
    ASSERT_EQ(run->classmean.size(), 4u);
    std::vector<double> firstclass;
    for (const Telement& e : run->classnode[1]->instances) firstclass.push_back(e.features[1].realvalue);
    EXPECT_EQ(firstclass, (std::vector<double>{1, 3, 2}));
    EXPECT_EQ(countinstances(*run->classnode[2]), 2);
    EXPECT_EQ(countinstances(*run->classnode[3]), 0);
    ASSERT_EQ(countinstances(*run->trainset), 1);   // the instance of no class stays
    EXPECT_EQ(run->trainset->instances[0].features[3].text, "zz");

    // The Real feature gets the average, (1 + 3 + 2) / 3 = 2, and the String feature the most
    // frequent text, red twice against blue once.
    const Telement& a = run->classmean[1];
    EXPECT_FALSE(a.marked);
    EXPECT_EQ(a.features[1].kind, Real);
    EXPECT_DOUBLE_EQ(a.features[1].realvalue, 2.0);
    EXPECT_EQ(a.features[2].text, "red");
    EXPECT_EQ(a.features[3].kind, ClassDef);
    EXPECT_DOUBLE_EQ(run->classmean[2].features[1].realvalue, 11.0);
    EXPECT_EQ(run->classmean[2].features[2].text, "blue");
    // A class without instances gets a marked mean, which distance puts at 1000, far beyond the
    // other means of this test.
    EXPECT_TRUE(run->classmean[3].marked);
    EXPECT_DOUBLE_EQ(distance(instance(2, "red", "c"), run->classmean[3], 3), 1000.0);
}

TEST_F(NearestminTest, EachInstanceGoesToTheNearestMeanTiesToTheLowerClass) {
    auto run = newrun();
    fillcase(*run);
    run->buildmeans(*run->trainset);
    // Distances to the means of a (2, red) and b (11, blue); c is at 1000.
    const std::vector<std::pair<Telement, bool>> cases = {
        {instance(2.5, "red", "a", true), true},      // 0.25 against 73.25
        {instance(6.5, "red", "b", true), false},     // 20.25 against 21.25: a
        {instance(6.5, "blue", "b"), true},           // 21.25 against 20.25
        {instance(6.5, "green", "A"), true},          // 21.25 both: the lower class a
        {instance(2, "red", "c", true), false},       // the class without instances is never nearer
        {instance(11, "blue", "nobody", true), false},
    };
    // The distance is the squared difference of the numbers plus 1 for differing colours: 6.5 red
    // lies 4.5 * 4.5 = 20.25 from a and 20.25 + 1 from b. Three instances that end up wrong arrive
    // marked and two that end up right arrive unmarked, so countcorrect has to write the mark both
    // ways.
    for (const auto& [e, correct] : cases) addinstance(*run->testset, e);
    EXPECT_EQ(run->countcorrect(*run->testset), 3);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(run->testset->instances[i].marked, cases[i].second) << i;
    // The instance of class nobody can't be right but still counts in the total of 6.
    EXPECT_EQ(view.status[1], "3 OUT OF 6");
    EXPECT_EQ(run->countcorrect(*run->testset), 3);   // flags of the first count change nothing
}

TEST_F(NearestminTest, AStopBeforeTheMeansLeavesEveryInstanceInOneList) {
    auto run = newrun();
    fillcase(*run);
    run->Terminate();
    // With the stop already requested, buildmeans still sets up the class nodes and means but
    // moves no instance, so nothing is split between two lists.
    run->buildmeans(*run->trainset);
    EXPECT_EQ(countinstances(*run->trainset), 6);
    for (std::size_t c = 1; c <= 3; ++c) {
        EXPECT_EQ(countinstances(*run->classnode[c]), 0) << c;
        EXPECT_TRUE(run->classmean[c].marked) << c;
    }
}

// A run on Integer values 0 and 2 (class a, red) and 10 and 12 (class b,
// blue): z-scored with mean 6, the class means lie at -0.85 and 0.85.
class NearestminRunTest : public NearestminTest {
protected:
    // The number goes into the integer field with 0.0 in the real one, so a run that read the real
    // value without converting would see 0 for every instance.
    static Telement integerinstance(int x, const std::string& colour, const std::string& classname) {
        Telement e = instance(x, colour, classname);
        e.features[1] = {Integer, formatint(x), 0.0, x};
        return e;
    }

    // The definition's kind has to agree with the Integer instances. savepending starts true so
    // that a test can see it cleared; runno picks the batch row and iteration ends the name in it.
    Runptr<TNearestmin> setuprun(bool clientmode, bool batchmode) {
        auto run = newrun(clientmode);
        run->data.featuredefs[1].kind = Integer;
        run->batchmode = batchmode;
        run->savepending = true;
        run->runname = "-Nearestmean--R";
        run->runno = 5;
        run->iteration = 1;
        for (Telement e : {integerinstance(0, "red", "a"), integerinstance(10, "blue", "b"),
                           integerinstance(2, "red", "a"), integerinstance(12, "blue", "b")})
            addinstance(*run->trainset, std::move(e));
        // Right, right, and the middle one goes to a by its colour.
        for (Telement e : {integerinstance(1, "red", "a"), integerinstance(11, "blue", "b"),
                           integerinstance(6, "red", "b")})
            addinstance(*run->testset, std::move(e));
        run->OnTerminate = &TRuntype::runterminate;
        return run;
    }

    // A run's results may be read only after waitfor has returned.
    static void finish(TRuntype& run) {
        run.start();
        run.waitfor();
    }
};

TEST_F(NearestminRunTest, AnInteractiveRunShowsItsClassesResultTimeAndMemory) {
    auto run = setuprun(false, false);
    finish(*run);
    ASSERT_FALSE(run->failed) << run->failure;
    EXPECT_TRUE(run->finished);
    EXPECT_EQ(view.columns, (std::vector<std::string>{"F1", "F2", "F3"}));
    EXPECT_EQ(view.classlist, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(view.status[1], "2 OUT OF 3");
    EXPECT_EQ(view.status[2], runtimetext(run->seconds));
    // Guards the next line: with a shorter text size() - 3 would wrap around and substr would
    // throw.
    ASSERT_GE(view.status[3].size(), 3u);
    EXPECT_EQ(view.status[3].substr(view.status[3].size() - 3), " KB");
    EXPECT_TRUE(view.listpopup);
    EXPECT_TRUE(view.allonmain());
    EXPECT_FALSE(run->savepending);
    EXPECT_TRUE(publisher.calls.empty());

    // Integer values count as Real z-scores, in the sets and the definition.
    EXPECT_EQ(run->data.featuredefs[1].kind, Real);
    EXPECT_EQ(run->testset->instances[0].features[1].kind, Real);
    // The training values 0, 10, 2 and 12 deviate from 6 by -6, 4, -4 and 6, whose squares sum to
    // 104; over n - 1 = 3 that is the variance. Class a's raw mean 1 lies 5 below 6, class b's 11
    // lies 5 above.
    EXPECT_NEAR(run->classmean[1].features[1].realvalue, -5.0 / std::sqrt(104.0 / 3.0), 1e-12);
    EXPECT_NEAR(run->classmean[2].features[1].realvalue, 5.0 / std::sqrt(104.0 / 3.0), 1e-12);
    std::vector<bool> marks;
    for (const Telement& e : run->testset->instances) marks.push_back(e.marked);
    EXPECT_EQ(marks, (std::vector<bool>{true, true, false}));
}

TEST_F(NearestminRunTest, ABatchRowLeavesTheNodeCellAndAClientSendsNoNodeFigures) {
    // The row is filled beforehand to show that the run replaces cells 0, 1 and 3 but leaves cell
    // 2.
    publisher.batchrows[5] = {"", "", "kept", ""};
    auto batch = setuprun(false, true);
    finish(*batch);
    ASSERT_FALSE(batch->failed) << batch->failure;
    EXPECT_EQ(publisher.batchrows[5], (std::vector<std::string>{"-Nearestmean--R1", "2/3", "kept", view.status[2]}));
    EXPECT_EQ(view.status[1], "2 OUT OF 3");   // the publishing counted
    EXPECT_TRUE(view.classlist.empty());

    auto client = setuprun(true, true);
    finish(*client);
    ASSERT_FALSE(client->failed) << client->failure;
    EXPECT_EQ(publisher.sent, (std::vector<std::string>{"1;1;5;1;2/3;" + view.status[2]}));
    EXPECT_TRUE(publisher.saved.empty());
}

// Iris from the demo catalogue over the seeded half split, set up as the run
// driver sets up a batch run: well-known nearest-mean accuracy there is
// around 90 %.
TEST(NearestminIris, TheSeededHalfSplitOfIrisIsClassifiedAtLeastFourFifthsRight) {
    const std::filesystem::path demo = std::filesystem::path(VARNO_SOURCE_DIR) / "demo";
    TIniFile catalogue;
    ASSERT_TRUE(catalogue.load(demo / kCataloguename));
    std::filesystem::path datadir = demo;
    const TData data = TData::Create(catalogue, "iris", datadir, {demo});
    ASSERT_TRUE(data.catalogued && data.defined);

    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    auto run = makerun<TNearestmin>(Runlinks{bridge, view, publisher, false});
    TDatareader reader;
    ASSERT_TRUE(reader.loaddatafile(run->trainset, data.datafile, data));
    TRandom random(kStartseed);
    // halfsplit moves instances from the training set into the test set, and the fixed seed
    // repeats the same split. The copies must follow it, or they would hold the whole file.
    reader.halfsplit(*run->trainset, run->testset, random);
    copyset(*run->trainset, run->traincopy, true);
    copyset(*run->testset, run->testcopy, true);
    run->data = data;
    run->batchmode = true;
    run->runno = 1;
    run->runname = "-Nearestmean--R";
    run->OnTerminate = &TRuntype::runterminate;
    run->start();
    run->waitfor();
    ASSERT_FALSE(run->failed) << run->failure;

    const int tested = countinstances(*run->testset);
    EXPECT_EQ(tested, 75);
    int correct = 0;
    for (const Telement& e : run->testset->instances) correct += e.marked ? 1 : 0;
    RecordProperty("correct", correct);
    // In whole numbers 80 * 75 = 6000, so at least 60 right answers are needed.
    EXPECT_GE(correct * 100, 80 * tested) << correct << " of " << tested;
    EXPECT_EQ(publisher.batchrows[1][1], formatint(correct) + "/" + formatint(tested));
    int trained = 0;
    // buildmeans has moved the training half into the class nodes, so the instances are counted
    // there, from class 1 on.
    for (std::size_t c = 1; c < run->classnode.size(); ++c) trained += countinstances(*run->classnode[c]);
    EXPECT_EQ(trained, 75);
    EXPECT_EQ(countinstances(*run->trainset), 0);
}

}  // namespace
}  // namespace varno
