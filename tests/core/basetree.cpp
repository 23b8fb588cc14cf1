#include "core/tree/basetree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/tree/cutfloor.h"
#include "core/tree/cutsearch.h"
#include "platform/numbertext.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using testing::RecordingPublisher;
using testing::RecordingRunview;

class Scriptedtree : public TBasetree {
public:
    using TBasetree::TBasetree;
    std::function<void(Scriptedtree&)> body;

    Tfamily kind = Tfamily::univariate;

    Tfamily family() const override { return kind; }
    void publishresults() override { finished = true; }

protected:
    void Execute() override {
        if (body) body(*this);
    }
};

Tfeature realvalue(double v) {
    Tfeature f;
    f.kind = Real;
    f.realvalue = v;
    return f;
}

Tfeature intvalue(std::int32_t v) {
    Tfeature f;
    f.kind = Integer;
    f.intvalue = v;
    return f;
}

Tfeature textvalue(const std::string& text) {
    Tfeature f;
    f.kind = String;
    f.text = text;
    return f;
}

class BasetreeTest : public ::testing::Test {
protected:
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    Runptr<Scriptedtree> run = makerun<Scriptedtree>(Runlinks{bridge, view, publisher, false});

    void SetUp() override { setdecimalseparator('.'); }

    void setup() {
        run->trainset = newset();
        run->testset = newset();
        run->traincopy = newset();
        run->testcopy = newset();
        run->OnTerminate = [](TRuntype& ended) { ended.finished = true; };
    }

    // A dataset of the given feature kinds, from 1.
    void definefeatures(const std::vector<Tfeaturekind>& kinds) {
        run->data.featurecount = static_cast<std::int32_t>(kinds.size());
        run->data.featuredefs.assign(kinds.size() + 1, {});
        for (std::size_t k = 0; k < kinds.size(); ++k) run->data.featuredefs[k + 1].kind = kinds[k];
    }

    // A set of instances, one row of values (features from 1) each.
    static Tnode setof(const std::vector<std::vector<Tfeature>>& rows) {
        Tnode set;
        for (const auto& row : rows) {
            Telement e;
            e.features.push_back({});
            e.features.insert(e.features.end(), row.begin(), row.end());
            set.instances.push_back(e);
        }
        return set;
    }
};

// The page's progress bar, curves and error curve change only on the main
// thread; the page gets the curves as they were when shown.
TEST_F(BasetreeTest, ARunReachesItsPageControlsThroughTheMainThread) {
    setup();
    run->datasize = 8;
    run->body = [](Scriptedtree& self) {
        self.initrun();
        self.setcurvepoint(1, 3, 4, 1, 2);
        self.redrawcurves();
        self.setcurvepoint(1, 4, 4, 2, 2);
        self.placedcount = 1;
        self.showprogress();
        self.showprogress(3, 4);
        self.msecurve = {0.5, 0.25};
        self.showmsecurve();
        self.trainset->children.push_back(newnode("Feature1=a", "a", '=', self.trainset.get(), {}, 1));
        self.showtree();
        self.hideprogress();
    };
    run->start();
    run->waitfor();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"setprogressvisible(1)", "setprogress(0)", "showcurves()",
                                                    "setprogress(12)", "setprogress(75)", "showmsecurve()",
                                                    "setprogressvisible(0)"}));
    EXPECT_TRUE(view.allonmain());
    EXPECT_EQ(view.tree.calls, (std::vector<std::string>{"clear()", "additem(-1,All)", "additem(0,Feature1=a)"}));
    EXPECT_TRUE(view.tree.allonmain());
    EXPECT_EQ(view.train.at(1), 75);
    EXPECT_EQ(view.test.at(1), 50);
    EXPECT_EQ(run->trainacc.at(1), 100);
    EXPECT_EQ(view.mse, (std::vector<double>{0.5, 0.25}));
}

TEST_F(BasetreeTest, InitrunLeavesBothCurvesWith500Zeros) {
    run->setcurvepoint(3, 1, 1, 1, 1);
    run->setcurvepoint(700, 1, 1, 1, 1);
    run->initrun();
    EXPECT_EQ(run->trainacc.points(), 500);
    EXPECT_EQ(run->testacc.points(), 500);
    for (int n = 1; n <= 500; ++n) ASSERT_EQ(run->trainacc.at(n) + run->testacc.at(n), 0) << n;
}

TEST_F(BasetreeTest, CurvePointsArePercentsRoundedHalfToEven) {
    struct Case {
        int correct, count, percent;
    };
    const Case cases[] = {
        {2, 3, 67}, {1, 3, 33}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {1, 200, 0}, {1, 40, 2},
        {0, 5, 0},  {5, 5, 100},
        {0, 0, 0},   // an empty copy scores 0 %
    };
    for (const Case& c : cases) {
        run->setcurvepoint(1, c.correct, c.count, c.count - c.correct, c.count);
        EXPECT_EQ(run->trainacc.at(1), c.percent) << c.correct << "/" << c.count;
        EXPECT_EQ(run->trainacc.at(1) + run->testacc.at(1), c.count > 0 ? 100 : 0) << c.correct << "/" << c.count;
    }
}

// A tree of more nodes than a curve first holds keeps every point; a point
// outside the curve is neither written nor read.
TEST_F(BasetreeTest, ACurveGrowsForABigTreeAndIgnoresPointsBelowOne) {
    run->setcurvepoint(499, 1, 2, 1, 4);
    run->setcurvepoint(1200, 3, 4, 1, 1);
    run->setcurvepoint(0, 1, 1, 1, 1);
    run->setcurvepoint(-5, 1, 1, 1, 1);
    EXPECT_EQ(run->trainacc.points(), 1200);
    EXPECT_EQ(run->trainacc.at(499), 50);
    EXPECT_EQ(run->testacc.at(499), 25);
    EXPECT_EQ(run->trainacc.at(1200), 75);
    EXPECT_EQ(run->trainacc.at(800), 0);
    EXPECT_EQ(run->trainacc.at(0), 0);
    EXPECT_EQ(run->trainacc.at(1201), 0);
    run->setcurvepoint(1200, 1, 4, 1, 1);
    EXPECT_EQ(run->trainacc.at(1200), 25);
}

TEST_F(BasetreeTest, ProgressStaysWithinTheBar) {
    struct Case {
        int done, total, percent;
    };
    const Case cases[] = {
        {0, 10, 0}, {1, 8, 12}, {3, 8, 38}, {10, 10, 100},
        {15, 10, 100},   // more placed than the data size
        {5, 0, 0},       // no data size
        {-1, 10, 0},
    };
    for (const Case& c : cases) {
        run->showprogress(c.done, c.total);
        EXPECT_EQ(view.progress, c.percent) << c.done << "/" << c.total;
    }
}

TEST_F(BasetreeTest, ValueListsHoldEachNumericTextOnceInFirstSeenOrder) {
    definefeatures({Integer, Real, String, Integer, ClassDef});
    const Tnode set = setof({
        {intvalue(5), realvalue(1.5), textvalue("red"), intvalue(2), textvalue("a")},
        {intvalue(2), realvalue(1.5), textvalue("blue"), intvalue(2), textvalue("b")},
        {intvalue(5), realvalue(1.0 / 3.0), textvalue("red"), intvalue(2), textvalue("a")},
        {intvalue(-7), realvalue(0.1 + 0.2), textvalue("red"), intvalue(2), textvalue("a")},
    });
    run->collectvalues(set);
    ASSERT_EQ(run->valuelists.size(), 6u);
    EXPECT_EQ(run->valuelists[1], (std::vector<std::string>{"5", "2", "-7"}));
    EXPECT_EQ(run->valuelists[2], (std::vector<std::string>{"1.5", "0.333333333333333", "0.3"}));
    EXPECT_TRUE(run->valuelists[3].empty());
    EXPECT_EQ(run->valuelists[4], (std::vector<std::string>{"2"}));
    EXPECT_TRUE(run->valuelists[5].empty());
}

TEST_F(BasetreeTest, ValueListsAreRebuiltOnEveryCall) {
    definefeatures({Integer});
    run->collectvalues(setof({{intvalue(2)}, {intvalue(2)}, {intvalue(2)}, {intvalue(5)}, {intvalue(5)}, {intvalue(7)}}));
    EXPECT_EQ(run->valuelists[1], (std::vector<std::string>{"2", "5", "7"}));
    run->collectvalues(setof({{intvalue(7)}}));
    EXPECT_EQ(run->valuelists[1], (std::vector<std::string>{"7"}));
}

// Values of a numeric feature that hold no number (a String left in place of
// a missing value) and instances without the feature give no text.
TEST_F(BasetreeTest, ValueListsSkipValuesThatAreNoNumbers) {
    definefeatures({String, Real});
    const Tnode set = setof({{textvalue("x"), textvalue("?")}, {textvalue("y")}, {textvalue("z"), realvalue(2.0)}});
    run->collectvalues(set);
    EXPECT_TRUE(run->valuelists[1].empty());
    EXPECT_EQ(run->valuelists[2], (std::vector<std::string>{"2"}));
}

// Instances of one feature, the class, with these class texts.
Pnode classset(const std::vector<std::string>& classes, bool marked) {
    Pnode set = newset();
    for (const std::string& c : classes) {
        Telement e;
        e.marked = marked;
        e.features = {Tfeature{}, textvalue(c)};
        set->instances.push_back(e);
    }
    return set;
}

Pnode leaf(Tnode* parent, int majority) {
    Pnode node = newnode("leaf", "", ' ', parent, {}, 0);
    node->majority = majority;
    return node;
}

class TreecountTest : public BasetreeTest {
protected:
    void SetUp() override {
        BasetreeTest::SetUp();
        definefeatures({ClassDef});
        run->data.classfeature = 1;
        run->data.classes = {"a", "b"};
    }
};

TEST_F(TreecountTest, ACurvePointCountsBothCopiesAndLeavesTheirMarks) {
    run->traincopy = classset({"a", "a", "b"}, true);
    run->testcopy = newset();
    const Pnode root = leaf(nullptr, 1);
    run->recordcurvepoint(4, *root);
    EXPECT_EQ(run->trainacc.at(4), 67);
    EXPECT_EQ(run->testacc.at(4), 0);
    for (const Telement& e : run->traincopy->instances) EXPECT_TRUE(e.marked);

    // A forest of three trees voting a, b, b predicts b.
    run->forest = true;
    Pnode forest = newnode("Trees", "", ' ', nullptr, {}, 0);
    for (int majority : {1, 2, 2}) forest->children.push_back(leaf(forest.get(), majority));
    run->recordcurvepoint(5, *forest);
    EXPECT_EQ(run->trainacc.at(5), 33);
}

TEST_F(TreecountTest, PostPruningScoresTheWholeTreeOnThePruneSet) {
    run->trainset = leaf(nullptr, 1);
    run->trainset->children.push_back(leaf(run->trainset.get(), 2));
    run->postprune(*run->trainset);
    EXPECT_EQ(run->trainset->children.size(), 1u);   // no prune set: nothing is pruned

    run->pruneset = classset({"a", "a", "b"}, false);
    run->postprune(*run->trainset);
    EXPECT_TRUE(run->trainset->children.empty());
    EXPECT_EQ(run->trainset->majority, 1);
}

class SplitsearchTest : public BasetreeTest {
protected:
    void SetUp() override {
        BasetreeTest::SetUp();
        definefeatures({Integer, ClassDef});
        run->data.classfeature = 2;
        run->data.classes = {"a", "b"};
    }
    static std::vector<Tfeature> row(Tfeature value, const std::string& c) { return {value, textvalue(c)}; }
};

TEST_F(SplitsearchTest, OneCutBetweenTwoPureParts) {
    const Tnode set = setof({row(intvalue(1), "a"), row(intvalue(2), "a"), row(intvalue(3), "b")});
    EXPECT_EQ(run->bestcuts(set, 1, 1), 0.0);
    EXPECT_EQ(run->cuts, (std::vector<double>{-2147483647.0, 2.0, 2147483647.0}));
    EXPECT_EQ(run->valuelists[1], (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(SplitsearchTest, TheSplitFollowsTheCutsOfTheLastSearch) {
    Tnode node = setof({row(intvalue(1), "a"), row(intvalue(2), "a"), row(intvalue(3), "b")});
    run->bestcuts(node, 1, 1);
    ASSERT_TRUE(run->splitcontinuous(node, 1, 1));
    ASSERT_EQ(node.children.size(), 2u);
    EXPECT_EQ(node.children[0]->label, "Feature1<2");
    EXPECT_EQ(node.children[1]->label, "Feature1>2");
    EXPECT_EQ(node.children[0]->instances.size(), 2u);
    run->cuts.clear();
    Tnode other = setof({row(intvalue(1), "a")});
    EXPECT_FALSE(run->splitcontinuous(other, 1, 1));
    EXPECT_TRUE(other.children.empty());
}

// The loop over 1 to Split No cuts picks what a search of its own per number
// of cuts finds, the fewer cuts on equal merits, and leaves cuts alone.
TEST_F(SplitsearchTest, TheBestCutsUpToSplitNoTakeTheFewestCutsOfTheLowestMerit) {
    // a a b b a a: two cuts separate the classes, one cannot.
    const Tnode two = setof({row(intvalue(1), "a"), row(intvalue(2), "a"), row(intvalue(3), "b"),
                             row(intvalue(4), "b"), row(intvalue(5), "a"), row(intvalue(6), "a")});
    // a a b b: one cut separates them, a second adds nothing.
    const Tnode one = setof({row(intvalue(1), "a"), row(intvalue(2), "a"), row(intvalue(3), "b"),
                             row(intvalue(4), "b")});
    struct Case {
        const Tnode* set;
        int most;
        int count;
    };
    for (const Case& c : {Case{&two, 1, 1}, Case{&two, 3, 2}, Case{&one, 3, 1}}) {
        std::vector<double> merits;
        std::vector<std::vector<double>> bounds;
        for (int m = 1; m <= c.most; ++m) {
            merits.push_back(run->bestcuts(*c.set, 1, m));
            bounds.push_back(run->cuts);
        }
        run->collectvalues(*c.set);
        run->cuts = {7.0};
        const Tcutpick pick = run->bestcutsupto(*c.set, 1, c.most);
        ASSERT_TRUE(pick.found());
        EXPECT_EQ(pick.count, c.count) << c.most;
        EXPECT_EQ(pick.merit, merits[static_cast<std::size_t>(c.count) - 1]);
        EXPECT_EQ(pick.cuts, bounds[static_cast<std::size_t>(c.count) - 1]);
        EXPECT_EQ(run->cuts, (std::vector<double>{7.0}));
    }

    const Tnode missing = setof({row(textvalue("?"), "a"), row(textvalue("?"), "b")});
    run->collectvalues(missing);
    EXPECT_FALSE(run->bestcutsupto(missing, 1, 3).found());
    EXPECT_EQ(run->bestcutsupto(missing, 1, 3).merit, 100.0);
    EXPECT_FALSE(run->bestcutsupto(missing, 2, 3).found());   // the class feature has no value list
}

// The run's family says how numeric branches test: by the feature's value
// against the branch text, or by the projection on the branch's hyperplane
// against its threshold. Classifying, counting and pruning all follow it.
// The floors of fewer cuts leave a number of cuts out only where it cannot
// be the pick: on small nodes full of ties, where fewer cuts often reach the
// merit of more (a pure partition), the pick is the one of the search of every
// number of cuts, bit for bit.
TEST_F(SplitsearchTest, FloorsLeaveOutOnlyCutCountsThatCannotBeThePick) {
    std::mt19937 random(31337);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int leftout = 0, fewer = 0;
    for (int round = 0; round < 3000; ++round) {
        const int classcount = 2 + pick(3);
        run->data.classes.assign(static_cast<std::size_t>(classcount), "c");
        run->partitionmerit = pick(3);
        run->classweights.assign(static_cast<std::size_t>(classcount) + 1, 1.0);
        if (pick(2) == 0)
            for (int c = 1; c <= classcount; ++c) run->classweights[static_cast<std::size_t>(c)] = 0.5 + pick(4) / 3.0;
        static const double offsets[] = {0.0, 0.00003, 0.00005, 0.0001, 0.00015};
        const int distinct = 2 + pick(round < 1500 ? 8 : 90);
        std::vector<double> keys;
        std::vector<int> classes;
        const int n = distinct + pick(3 * distinct);
        for (int i = 0; i < n; ++i) {
            const int v = pick(distinct);
            keys.push_back(v + offsets[v % 5]);
            classes.push_back(pick(15) == 0 ? -1 : 1 + (pick(3) == 0 ? pick(classcount) : v / 3 % classcount));
        }
        const Tkeyhistogram histogram(keys, classes, classcount);
        std::vector<Tcutcandidate> ascending;
        for (const double k : keys)
            if (std::none_of(ascending.begin(), ascending.end(), [&](const Tcutcandidate& c) { return c.value == k; }))
                ascending.push_back({static_cast<int>(ascending.size()), k, histogram.below(k + 0.0001), histogram.atmost(k)});
        std::sort(ascending.begin(), ascending.end(),
                  [](const Tcutcandidate& a, const Tcutcandidate& b) { return a.value < b.value; });
        const std::vector<double> floors = cutmeritfloors(histogram, run->classweights, run->partitionmerit, 5);
        const Tcutpick all = run->bestcutsupto(5, histogram, ascending);
        const Tcutpick floored = run->bestcutsupto(5, histogram, ascending, 100.0, floors);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(all.merit), std::bit_cast<std::uint64_t>(floored.merit)) << round;
        ASSERT_EQ(all.count, floored.count) << round;
        ASSERT_EQ(all.cuts, floored.cuts) << round;
        fewer += all.count < 5;
        for (int m = 2; m < 5; ++m) leftout += floors[static_cast<std::size_t>(m) - 1] > all.merit;
    }
    // Both cases are common: numbers of cuts left out, and picks of fewer cuts.
    EXPECT_GT(leftout, 1000);
    EXPECT_GT(fewer, 500);
}

// Numbers of cuts are left out where their floors show that no choice of
// them comes below both the single cut and the merit the caller wants; a pick
// below that merit is still the one of the search of every number of cuts,
// bit for bit, and otherwise nothing below it is returned. The nodes reach
// sizes the programme searches, full of pure partitions and near-ties, and
// the merit wanted is often the pick's own or one unit in the last place
// beside it.
TEST_F(SplitsearchTest, LeftOutCutCountsNeverChangeAPickBelowTheMeritWanted) {
    std::mt19937 random(4242);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int leftout = 0, exactleftout = 0, taken = 0;
    for (int round = 0; round < 1000; ++round) {
        const int classcount = 2 + pick(3);
        run->data.classes.assign(static_cast<std::size_t>(classcount), "c");
        run->partitionmerit = pick(3);
        run->classweights.assign(static_cast<std::size_t>(classcount) + 1, 1.0);
        if (pick(3) == 0)
            for (int c = 1; c <= classcount; ++c) run->classweights[static_cast<std::size_t>(c)] = 0.5 + pick(4) / 3.0;
        static const double offsets[] = {0.0, 0.00003, 0.00005, 0.0001, 0.00015};
        const int distinct = 2 + pick(round < 400 ? 12 : 120);
        // 0 runs of one class, 1 few class changes, 2 noisy, 3 one cut parts the classes
        const int layout = pick(4);
        std::vector<double> keys;
        std::vector<int> classes;
        const int n = distinct + pick(3 * distinct);
        for (int i = 0; i < n; ++i) {
            const int v = pick(distinct);
            keys.push_back(v + offsets[v % 5]);
            if (layout == 3) {
                classes.push_back(v < distinct / 2 ? 1 : 2);
                continue;
            }
            int c = layout == 0 ? 1 + v / 3 % classcount : layout == 1 ? 1 + v * 3 / distinct % classcount : 0;
            if (c == 0 || pick(layout == 2 ? 2 : 12) == 0) c = 1 + pick(classcount);
            classes.push_back(pick(15) == 0 ? -1 : c);
        }
        // The value list in first-seen order, and its entries ascending.
        std::vector<double> values;
        for (const double k : keys)
            if (std::find(values.begin(), values.end(), k) == values.end()) values.push_back(k);
        const Tkeyhistogram histogram(keys, classes, classcount);
        std::vector<Tcutcandidate> ascending;
        for (std::size_t i = 0; i < values.size(); ++i)
            ascending.push_back({static_cast<int>(i), values[i], histogram.below(values[i] + 0.0001),
                                 histogram.atmost(values[i])});
        std::sort(ascending.begin(), ascending.end(),
                  [](const Tcutcandidate& a, const Tcutcandidate& b) { return a.value < b.value; });
        const Tcutpick all = run->bestcutsupto(5, keys, values, classes);
        ASSERT_TRUE(all.found()) << round;
        const double wanteds[] = {100.0, all.merit, std::nextafter(all.merit, 200.0), std::nextafter(all.merit, -1.0),
                                  all.merit + 1e-12, all.merit * (0.9 + pick(3) * 0.1)};
        const std::vector<double> floors = cutmeritfloors(histogram, run->classweights, run->partitionmerit, 5);
        // Where the programme's floor of the most cuts alone leaves them out.
        const Tcutsearch search(keys, classes, values, run->classweights, classcount, run->partitionmerit, 5);
        const bool programmed = search.programmes(5);
        search.makepasses();
        const double one = search.best(1).merit;
        for (const double wanted : wanteds) {
            if (programmed && search.passfloor(5) >= std::min(one, wanted)) ++(all.merit < wanted ? exactleftout : leftout);
            const Tcutpick floored = run->bestcutsupto(5, histogram, ascending, wanted, floors);
            if (all.merit < wanted) {
                ++taken;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(all.merit), std::bit_cast<std::uint64_t>(floored.merit))
                    << round << ' ' << wanted;
                ASSERT_EQ(all.count, floored.count) << round << ' ' << wanted;
                ASSERT_EQ(all.cuts, floored.cuts) << round << ' ' << wanted;
            } else {
                ASSERT_FALSE(floored.found() && floored.merit < wanted) << round << ' ' << wanted;
            }
        }
    }
    EXPECT_GT(leftout, 200);
    EXPECT_GT(exactleftout, 200);
    EXPECT_GT(taken, 3000);
}

TEST_F(SplitsearchTest, TheRunsFamilyChoosesHowItsTreesTestNumericBranches) {
    run->data.inputcount = 1;
    run->trainset = newnode("All", "", ' ', nullptr, {}, 0);
    Tnode& root = *run->trainset;
    root.majority = 1;
    for (const char op : {'<', '>'}) {
        Tnode* child = root.children.emplace_back(newnode(std::string("Feature1") + op + "5", "5", op, &root, {}, 1)).get();
        child->weights = {0.0, 2.0, 3.0};   // 2 x input 1 against 3
        child->majority = op == '<' ? 1 : 2;
    }
    // Feature 1 is 2: at most 5, but twice it is above 3.
    Tnode set = setof({row(intvalue(2), "b")});
    struct Case {
        Tfamily family;
        bool correct;
    };
    for (const Case& c : {Case{Tfamily::univariate, false}, Case{Tfamily::multivariate, true}}) {
        run->kind = c.family;
        EXPECT_EQ(run->classify(root, set.instances[0]), c.correct);
        EXPECT_EQ(run->countcorrect(root, set), c.correct ? 1 : 0);
        run->traincopy = newset();
        copyset(set, run->traincopy, false);
        run->recordcurvepoint(3, root);
        EXPECT_EQ(run->trainacc.at(3), c.correct ? 100 : 0);
    }
    // Pruning scores the prune set the same way: the multivariate tree is
    // right where the root alone is wrong, so it stays.
    run->pruneset = newset();
    copyset(set, run->pruneset, false);
    run->postprune(root);
    EXPECT_EQ(root.children.size(), 2u);
    run->kind = Tfamily::univariate;
    run->postprune(root);
    EXPECT_TRUE(root.children.empty());
}

TEST_F(SplitsearchTest, ThresholdsAlongAFeatureOrAProjection) {
    run->data.inputcount = 1;
    const Tnode two = setof({row(intvalue(1), "a"), row(intvalue(3), "b")});
    EXPECT_EQ(run->bestfeaturethreshold(two, 1), 0.0);
    EXPECT_EQ(run->threshold, 1.0);
    EXPECT_EQ(run->bestthreshold(two, 0, {0.0, 2.0}), 0.0);
    EXPECT_EQ(run->threshold, 2.0);

    const Tnode same = setof({row(intvalue(4), "a"), row(intvalue(4), "b")});
    EXPECT_EQ(run->bestfeaturethreshold(same, 1), 100.0);
    EXPECT_EQ(run->threshold, 2.0);
    EXPECT_EQ(run->bestfeaturethreshold(setof({row(intvalue(4), "a")}), 1), 0.0);
    EXPECT_EQ(run->threshold, 2.0);
}

TEST_F(SplitsearchTest, OneDistinctValueScoresTheWholeSetAndNoValueOffersNoCut) {
    const Tnode same = setof({row(intvalue(4), "a"), row(intvalue(4), "a"), row(intvalue(4), "b")});
    EXPECT_DOUBLE_EQ(run->bestcuts(same, 1, 1), run->nodeimpurity(same, InformationGain));
    EXPECT_DOUBLE_EQ(run->nodeimpurity(same, InformationGain), 0.9182958340544896);

    run->cuts = {1.0};
    const Tnode missing = setof({row(textvalue("?"), "a"), row(textvalue("?"), "b")});
    EXPECT_EQ(run->bestcuts(missing, 1, 2), 100.0);
    EXPECT_EQ(run->cuts, (std::vector<double>{1.0}));
}

// The run's class weights reach every merit; an empty or pure set has none.
TEST_F(SplitsearchTest, ImpuritiesUseTheRunsClassWeights) {
    const Tnode set = setof({row(intvalue(1), "a"), row(intvalue(2), "b"), row(intvalue(3), "c")});
    EXPECT_EQ(run->classesof(set), (std::vector<int>{1, 2, -1}));
    EXPECT_DOUBLE_EQ(run->nodeimpurity(set, GiniIndex), 0.5);
    run->classweights = {0.0, 3.0, 1.0};
    EXPECT_DOUBLE_EQ(run->nodeimpurity(set, GiniIndex), 0.375);
    Tcounttable table(2, 2);
    table.add(1, 1);
    table.add(2, 2);
    EXPECT_EQ(run->merit(table, GiniIndex, 2), 0.0);
    EXPECT_EQ(run->nodeimpurity(Tnode{}, GiniIndex), 0.0);
    EXPECT_EQ(run->nodeimpurity(setof({row(intvalue(1), "b"), row(intvalue(5), "B")}), SquareRoot), 0.0);
}

TEST_F(BasetreeTest, FreesetsAlsoEmptiesTheErrorCurveAndTheValueLists) {
    setup();
    definefeatures({Integer});
    run->trainset->instances.resize(2);
    run->collectvalues(setof({{intvalue(4)}}));
    run->msecurve = {0.1};
    run->start();
    run->waitfor();
    run->freesets();
    EXPECT_TRUE(run->msecurve.empty());
    EXPECT_TRUE(run->valuelists.empty());
    ASSERT_TRUE(run->trainset);
    EXPECT_TRUE(run->trainset->instances.empty());
}

}  // namespace
}  // namespace varno
