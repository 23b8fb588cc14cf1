/*
 * Checks how the classes found in a node are divided into two groups for a separator to split.
 * Nodes are built by hand, markclasses records which classes are present, and choosegrouping then
 * tries divisions through the overridden hooks, so markclasses has to run first. One learner
 * scripts success, merit and stopping and logs its trainings; a second derives from it and puts a
 * real linear discriminant behind the same hooks. Both read the current division from the shared
 * classside, and the tests compare the log and the kept training with what each selection method
 * should produce.
 */
#include "learners/classbased.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "learners/discriminant.h"
#include "platform/random.h"

namespace varno {
namespace {

// n Real inputs, then the class; classes "c1".."cK".
TData griddata(int classes, int n) {
    // Features and classes are numbered from 1, so slot 0 of featuredefs is left unused. With n =
    // 1 there are three slots: 0 unused, 1 the input, 2 the class.
    TData data;
    for (int c = 1; c <= classes; ++c) data.classes.push_back("c" + std::to_string(c));
    data.classcount = classes;
    data.inputcount = n;
    data.featurecount = n + 1;
    data.classfeature = n + 1;
    data.featuredefs.resize(static_cast<std::size_t>(n) + 2);
    for (int k = 1; k <= n; ++k) data.featuredefs[static_cast<std::size_t>(k)].kind = Real;
    data.featuredefs[static_cast<std::size_t>(n) + 1].kind = ClassDef;
    return data;
}

// Lays the values out as griddata declares them: slot 0 unused, inputs from 1, the class last. The
// number of inputs must equal the n given to griddata, or the class lands in the wrong slot.
Telement instance(const std::vector<double>& inputs, const std::string& classname) {
    Telement e;
    e.features.resize(inputs.size() + 2);
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        e.features[k + 1].kind = Real;
        e.features[k + 1].realvalue = inputs[k];
    }
    e.features.back().kind = ClassDef;
    e.features.back().text = classname;
    return e;
}

// A learner whose separator is scripted: the merit of a division is what the
// test says, every training is logged.
class Scripted : public TClassbased {
public:
    Scripted(TData d, std::uint32_t seed = 1) : data(std::move(d)), random(seed) {}

    TData data;
    TRandom random;
    std::vector<Tsides> trained;
    // Stays -1 until a training is kept, which lets a test tell "nothing kept" from "the first one
    // kept".
    int kept = -1;   // index into trained of the training kept last
    std::function<double(const Tsides&)> merit = [](const Tsides&) { return 0.5; };
    std::function<bool(const Tsides&)> trainable = [](const Tsides&) { return true; };
    std::function<double(int)> fraction = [](int) { return 0.0; };
    // A negative value means the learner is not stopped; otherwise the stop takes effect once this
    // many trainings are logged.
    int stopafter = -1;

protected:
    const TData& groupingdata() const override { return data; }
    TRandom& groupingrandom() override { return random; }
    bool groupingstopped() const override {
        return stopafter >= 0 && static_cast<int>(trained.size()) >= stopafter;
    }
    double groupingimpurity(const Tnode&) const override { return 1.0; }
    // The division is logged before the scripted answer is asked, so failed trainings appear in
    // the log too and count towards stopafter.
    bool traingrouping(const Tnode&) override {
        trained.push_back(classside);
        return trainable(classside);
    }
    double groupingmerit(const Tnode&) override { return merit(classside); }
    // The positions are taken to belong to one class, so the first of them is enough to look up
    // the scripted fraction.
    double firstfraction(const Tnode&, const std::vector<int>& positions) override {
        return positions.empty() ? 0.0 : fraction(classat(positions.front()));
    }
    // Takes the newest log entry as the kept one, which holds as long as keeping follows its
    // training before another one starts.
    void keeptraining() override { kept = static_cast<int>(trained.size()) - 1; }
};

// One instance per listed class at input position x.
Pnode nodeof(const std::vector<std::pair<std::string, double>>& members) {
    // Instances get positions from 0 in the order listed, and the tests rely on that when they
    // compare groupnode.
    Pnode node = newset();
    for (const auto& [name, x] : members) addinstance(*node, instance({x}, name));
    return node;
}

// Writes a division as numbers for classes 1, 2 and so on, with a filler in slot 0 so that a class
// number is its index. 0 is the first group, 1 the second, 2 present but not yet placed, 3 absent.
Tsides sides(std::vector<int> s) {
    Tsides out(1, Absent);
    for (int v : s) out.push_back(static_cast<Tclassside>(v));
    return out;
}

TEST(Classbased, divisionsteps) {
    Scripted g(griddata(4, 1));
    // A division is one-sided unless both 0 and 1 occur. Unplaced and absent classes fill no side,
    // so four absent classes count as one-sided too.
    EXPECT_TRUE(g.onesided(sides({1, 1, 3, 2})));
    EXPECT_FALSE(g.onesided(sides({0, 1, 3, 2})));
    EXPECT_TRUE(g.onesided(sides({3, 3, 3, 3})));

    // Tried divisions are stored from 1, and the second argument says how many of them to search.
    // The mirror {1, 0, 0, 3} matches because swapping the sides gives the same split; with a
    // count of 0 nothing is found.
    g.triedsides = {Tsides{}, sides({0, 1, 1, 3})};
    EXPECT_TRUE(g.alreadytried(sides({0, 1, 1, 3}), 1));
    EXPECT_TRUE(g.alreadytried(sides({1, 0, 0, 3}), 1));
    EXPECT_FALSE(g.alreadytried(sides({0, 0, 1, 3}), 1));
    EXPECT_FALSE(g.alreadytried(sides({0, 1, 1, 3}), 0));

    g.classside = sides({0, 1, 1, 3});
    // Class 1 is alone on side 0, so moving it would empty that side. Class 2 may move because
    // class 3 stays behind on side 1. Asking must leave classside as it was.
    EXPECT_FALSE(g.canflip(1));
    EXPECT_TRUE(g.canflip(2));
    EXPECT_EQ(g.classside, sides({0, 1, 1, 3}));

    // Repeated because the sides are drawn at random. Present classes end on 0 or 1 whatever they
    // held before, and the absent class 2 keeps its mark.
    for (int i = 0; i < 20; ++i) {
        Tsides s = sides({2, 3, 0, 2});
        g.randomsides(s);
        EXPECT_EQ(s[2], Absent);
        for (int c : {1, 3, 4}) EXPECT_TRUE(s[static_cast<std::size_t>(c)] <= Secondgroup);
    }
}

TEST(Classbased, markingskipsunknownclassesandgroupsbuildfromthesides) {
    Scripted g(griddata(3, 1));
    // "zz" is no declared class and is passed over, while "C1" counts as c1 because names match
    // without regard to case. That leaves two present classes at positions 0, 2 and 3.
    const Pnode node = nodeof({{"c1", 1.0}, {"zz", 5.0}, {"c3", 3.0}, {"C1", 2.0}});
    g.markclasses(*node);
    EXPECT_EQ(g.presentcount, 2);
    EXPECT_EQ(g.classside, sides({2, 3, 2}));
    // With both present classes on side 0, group 2 is empty and has no centroid, and entry 3, the
    // union of the groups, equals group 1. The centroid is (1 + 3 + 2) / 3 = 2.
    g.classside = sides({0, 3, 0});
    g.buildgroups();
    EXPECT_EQ(g.groupnode[1], (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(g.groupnode[2].empty());
    EXPECT_TRUE(g.groupcentroid[2].empty());
    EXPECT_EQ(g.groupnode[3], (std::vector<int>{0, 2, 3}));
    EXPECT_DOUBLE_EQ(g.groupcentroid[1](1, 1), 2.0);
}

TEST(Classbased, meanselectionplacesthefarthestpairthenthenearest) {
    // Class means pairwise 1, 4 and 9 apart (1-2, 1-3, 2-3).
    Scripted g(griddata(3, 1));
    const Pnode node = nodeof({{"c1", 0.0}, {"c2", -1.0}, {"c3", 2.0}});
    g.markclasses(*node);
    // The distances are squared. The first call places the farthest pair, 2 and 3, on sides 0 and
    // 1. The next puts class 1 on side 0, being 1 from class 2 and 4 from class 3. A call with
    // nothing left to place returns false.
    EXPECT_TRUE(g.meanselect());
    EXPECT_EQ(g.classside, sides({2, 0, 1}));
    EXPECT_TRUE(g.meanselect());
    EXPECT_EQ(g.classside, sides({0, 0, 1}));
    EXPECT_FALSE(g.meanselect());
}

TEST(Classbased, meanselectionplacesaclassevenbeyondthefarthestmean) {
    Scripted g(griddata(3, 1));
    const Pnode node = nodeof({{"c1", 0.0}, {"c2", 1.0}, {"c3", 1e6}});
    g.markclasses(*node);
    // Class 3 is about 1e12 from either mean in squared distance, so a search for the nearest must
    // not start from a smaller bound. Class 2 is slightly nearer, hence side 1.
    g.classside = sides({0, 1, 2});
    EXPECT_TRUE(g.meanselect());
    EXPECT_EQ(g.classside, sides({0, 1, 1}));
}

// Means that give no order (inputs without a value) place no class; the mean
// exchange then trains once on what it has instead of asking for ever.
TEST(Classbased, meanexchangeendswhenameanstepplacesnoclass) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Scripted g(griddata(3, 1));
    g.classselection = Meanexchange;
    const Pnode node = nodeof({{"c1", nan}, {"c2", nan}, {"c3", nan}});
    g.markclasses(*node);
    g.choosegrouping(*node);
    ASSERT_EQ(g.trained.size(), 1u);
    EXPECT_EQ(g.trained[0], sides({2, 2, 2}));
}

TEST(Classbased, withalltriesthelistedgroupingsinorder) {
    struct Case {
        int classes;
        std::vector<std::pair<std::string, double>> members;
        std::vector<Tsides> expected;
    };
    // The lowest-numbered present class stays on side 0, which leaves out mirrors: three present
    // classes give 2^(3-1) - 1 = 3 divisions and two give one. Absent classes keep their 3, and
    // the order of instances in the node has no effect.
    const std::vector<Case> cases = {
        {3, {{"c1", 0}, {"c2", 1}, {"c3", 2}}, {sides({0, 1, 1}), sides({0, 1, 0}), sides({0, 0, 1})}},
        {4, {{"c4", 0}, {"c2", 1}, {"c1", 2}}, {sides({0, 1, 3, 1}), sides({0, 1, 3, 0}), sides({0, 0, 3, 1})}},
        {3, {{"c2", 0}, {"c3", 1}}, {sides({3, 0, 1})}},
    };
    for (const Case& c : cases) {
        Scripted g(griddata(c.classes, 1));
        g.classselection = Withall;
        const Pnode node = nodeof(c.members);
        g.markclasses(*node);
        g.merit = [](const Tsides& s) { return s == sides({0, 1, 0}) ? 0.1 : 0.5; };
        EXPECT_TRUE(g.choosegrouping(*node));
        EXPECT_EQ(g.trained, c.expected);
        // A lower merit wins, so the first case keeps its second training at 0.1. In the other
        // cases the merits tie at 0.5 and the earliest training stays.
        const int best = c.classes == 3 && c.expected.size() == 3 ? 1 : 0;
        EXPECT_EQ(g.kept, best);
    }
}

TEST(Classbased, exchangeneverretriesadivisionoritsmirror) {
    for (const int method : {Exchange, Meanexchange}) {
        Scripted g(griddata(5, 1), 99);
        g.classselection = method;
        const Pnode node = nodeof({{"c1", 0}, {"c2", 1}, {"c3", 5}, {"c4", 6}, {"c5", 9}});
        g.markclasses(*node);
        // The division {1, 2} | {3, 4, 5} alone gains the most.
        g.merit = [](const Tsides& s) {
            // Compares sides with one another instead of with 0 or 1, so the best division scores
            // 0 in either orientation. The others score 0.2, or 0.3 when classes 1 and 5 share a
            // side.
            const bool a = s[1] == s[2] && s[3] == s[4] && s[4] == s[5] && s[1] != s[3];
            return a ? 0.0 : 0.2 + 0.1 * (s[5] == s[1]);
        };
        EXPECT_TRUE(g.choosegrouping(*node));
        EXPECT_TRUE(g.classside[1] == g.classside[2] && g.classside[3] == g.classside[5] &&
                    g.classside[4] == g.classside[5] && g.classside[1] != g.classside[3]);
        // After a successful choice classside must hold the kept division again, not the last one
        // tried.
        EXPECT_EQ(g.trained[static_cast<std::size_t>(g.kept)], g.classside);
        // Every division stored once; each round's own division was stored before.
        for (int i = 1; i <= g.partcount; ++i)
            EXPECT_FALSE(g.alreadytried(g.triedsides[static_cast<std::size_t>(i)], i - 1)) << i;
        for (const Tsides& s : g.trained) EXPECT_TRUE(g.alreadytried(s, g.partcount));
        EXPECT_LE(g.partcount, 15);   // 2^(5-1) - 1 divisions with both sides used
    }
}

TEST(Classbased, selectionplacesbythesidefractions) {
    Scripted g(griddata(4, 1));
    g.classselection = Meanselection;
    const Pnode node = nodeof({{"c1", 0}, {"c2", 1}, {"c3", 2}, {"c4", 10}});
    g.markclasses(*node);
    // Mean selection starts with classes 1 and 4; class 2 passes the side test
    // (fraction 0.9, so side 0), class 3 mostly fails it (side 1).
    g.fraction = [](int c) { return c == 2 ? 0.9 : c == 3 ? 0.3 : 0.5; };
    // By distance class 3, at 2, would join class 1, so its place on side 1 comes from the
    // fraction. A training follows each placement, and the last is kept although its merit only
    // ties with the earlier ones.
    EXPECT_TRUE(g.choosegrouping(*node));
    ASSERT_EQ(g.trained.size(), 3u);
    EXPECT_EQ(g.trained[0], sides({0, 2, 2, 1}));
    EXPECT_EQ(g.trained[1], sides({0, 0, 2, 1}));
    EXPECT_EQ(g.trained[2], sides({0, 0, 1, 1}));
    EXPECT_EQ(g.kept, 2);
}

TEST(Classbased, randomselectiondrawsapairofpresentclasses) {
    // Classes 1, 3 and 5 are absent and must not be drawn. With two present classes the starting
    // pair is already the whole division, so one training is enough, in either orientation.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Scripted g(griddata(5, 1), seed);
        g.classselection = Selection;
        const Pnode node = nodeof({{"c2", 0}, {"c4", 1}});
        g.markclasses(*node);
        EXPECT_TRUE(g.choosegrouping(*node));
        ASSERT_EQ(g.trained.size(), 1u);
        const Tsides& s = g.trained[0];
        EXPECT_TRUE((s[2] == Firstgroup && s[4] == Secondgroup) || (s[2] == Secondgroup && s[4] == Firstgroup));
    }
}

TEST(Classbased, nosplitwithoutatrainablegroupingortwoclassesorwhenstopped) {
    const Pnode node = nodeof({{"c1", 0}, {"c2", 1}, {"c3", 2}});
    for (const int method : {Exchange, Meanexchange, Meanselection, Selection, Withall}) {
        Scripted g(griddata(3, 1));
        g.classselection = method;
        g.markclasses(*node);
        g.trainable = [](const Tsides&) { return false; };
        EXPECT_FALSE(g.choosegrouping(*node)) << method;
        EXPECT_EQ(g.kept, -1);

        Scripted s(griddata(3, 1));
        s.classselection = method;
        s.markclasses(*node);
        // The first training succeeds, yet a stop after it must make the choice fail, and the log
        // shows that no second training was begun.
        s.stopafter = 1;
        EXPECT_FALSE(s.choosegrouping(*node)) << method;
        EXPECT_EQ(s.trained.size(), 1u) << method;
    }
    Scripted one(griddata(3, 1));
    // One known class cannot be divided, and the unknown "zz" does not count as a second, so the
    // method gives up before training.
    const Pnode single = nodeof({{"c1", 0}, {"zz", 1}});
    one.markclasses(*single);
    EXPECT_FALSE(one.choosegrouping(*single));
    EXPECT_TRUE(one.trained.empty());

    Scripted bad(griddata(3, 1));
    bad.classselection = 5;
    bad.markclasses(*node);
    EXPECT_FALSE(bad.choosegrouping(*node));
    EXPECT_TRUE(classselectionrefusal(5));
    EXPECT_TRUE(classselectionrefusal(-1));
    for (int c = 0; c <= 4; ++c) EXPECT_FALSE(classselectionrefusal(c));
}

// The discriminant as the separator, Gini as the merit.
class Discriminating : public Scripted {
public:
    using Scripted::Scripted;
    // latest is replaced by every successful training; chosen is the copy taken when a training is
    // kept.
    Tldatraining latest, chosen;
    TMatrix centre;

protected:
    // One minus the sum of squared class shares: two classes with equal counts give 1 - 0.25 -
    // 0.25 = 0.5. It needs at least one position, since the shares divide by the size.
    double gini(const std::vector<int>& positions) const {
        std::vector<double> counts(static_cast<std::size_t>(data.classcount) + 1, 0.0);
        for (int p : positions) counts[static_cast<std::size_t>(classat(p))] += 1.0;
        double g = 1.0;
        for (double c : counts) g -= (c / positions.size()) * (c / positions.size());
        return g;
    }
    std::vector<int> firstside(const std::vector<int>& positions, const Tldatraining& t) const {
        std::vector<int> out;
        for (int p : positions)
            if (ldaside(inputrows({p}), centre, t)) out.push_back(p);
        return out;
    }
    // The base call is made for its log entry and its answer is ignored. The groups must already
    // be built from classside. When training fails, latest keeps its earlier value and false is
    // returned.
    bool traingrouping(const Tnode& node) override {
        Scripted::traingrouping(node);
        centre = meanrow(nodeinputs());
        const auto t = trainlda(inputrows(groupnode[1]), inputrows(groupnode[2]), centre, false);
        if (t) latest = *t;
        return t.has_value();
    }
    double groupingmerit(const Tnode&) override {
        std::vector<int> all(static_cast<std::size_t>(nodeinputs().rows()));
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        const std::vector<int> left = firstside(all, latest);
        std::vector<int> right;
        for (int p : all)
            if (!ldaside(inputrows({p}), centre, latest)) right.push_back(p);
        // A separator that leaves one side empty gets a merit far above the weighted Gini below,
        // which stays under 1, so a real split beats it. Returning here also keeps gini from
        // dividing by zero.
        if (left.empty() || right.empty()) return 10000.0;
        return (left.size() * gini(left) + right.size() * gini(right)) / all.size();
    }
    double firstfraction(const Tnode&, const std::vector<int>& positions) override {
        return positions.empty() ? 0.0 : static_cast<double>(firstside(positions, latest).size()) / positions.size();
    }
    void keeptraining() override {
        // The copy is needed because later trials overwrite latest.
        Scripted::keeptraining();
        chosen = latest;
    }
};

TEST(Classbased, threeseparatedgroupssplitperfectly) {
    TRandom draws(4242);
    const std::vector<std::vector<double>> means = {{0, 0}, {8, 0}, {0, 8}};
    Pnode node = newset();
    for (int i = 0; i < 60; ++i) {
        // Twenty instances go to each class. The noise is at most 0.5 per input while the means
        // lie at least 8 apart, so a straight line can part one class from the other two.
        const int c = i % 3;
        const double dx = draws.draw(1000) / 1000.0 - 0.5, dy = draws.draw(1000) / 1000.0 - 0.5;
        addinstance(*node, instance({means[static_cast<std::size_t>(c)][0] + dx, means[static_cast<std::size_t>(c)][1] + dy},
                                    "c" + std::to_string(c + 1)));
    }
    for (const int method : {Exchange, Meanexchange, Meanselection, Selection, Withall}) {
        Discriminating g(griddata(3, 2), 7);
        g.classselection = method;
        g.markclasses(*node);
        ASSERT_TRUE(g.choosegrouping(*node)) << method;
        std::vector<int> firstcount(4, 0), count(4, 0);
        for (int p = 0; p < 60; ++p) {
            const int c = g.classat(p);
            ++count[static_cast<std::size_t>(c)];
            firstcount[static_cast<std::size_t>(c)] += ldaside(g.inputrows({p}), g.centre, g.chosen) ? 1 : 0;
        }
        int whole = 0, none = 0;
        for (int c = 1; c <= 3; ++c) {
            // The kept separator may not cut through a class: its instances lie together on one
            // side. The two counts after the loop then require a class on both sides.
            EXPECT_TRUE(firstcount[static_cast<std::size_t>(c)] == 0 ||
                        firstcount[static_cast<std::size_t>(c)] == count[static_cast<std::size_t>(c)])
                << method << " class " << c;
            whole += firstcount[static_cast<std::size_t>(c)] == count[static_cast<std::size_t>(c)] ? 1 : 0;
            none += firstcount[static_cast<std::size_t>(c)] == 0 ? 1 : 0;
        }
        EXPECT_GT(whole, 0) << method;
        EXPECT_GT(none, 0) << method;
    }
}

}  // namespace
}  // namespace varno
