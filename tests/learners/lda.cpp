/*
 * Grows trees with TLDA on small generated sets of real-valued inputs and checks their shape,
 * branch tests, status texts and encoded bytes. The tests build a training set from their own
 * local generator or by hand, pass it through makelda to get a configured run, and call grow on
 * that run. The fixture's recording view and publisher collect what the run displays, while its
 * random generator is lent to every run and carries its state from one to the next. Results are
 * then read from the run's trainset, which becomes the root of the grown tree.
 */
#include "learners/lda.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/realinputs.h"
#include "tests/support/recording_view.h"
#include "tests/support/trainingrun.h"

namespace varno {
namespace {

using testing::clusters;
using testing::grow;
using testing::instance;
using testing::realdata;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::setuptrainingrun;

class LdaTest : public ::testing::Test {
protected:
    Runptr<TLDA> makelda(const TData& data, const Tnode& train, int classselection, bool pcaalways = false) {
        auto run = makerun<TLDA>(Runlinks{bridge, view, publisher, false, random}, classselection, pcaalways);
        setuptrainingrun(*run, data, train);
        return run;
    }

    // The links handed to a run live in the fixture, so they outlast the runs, which are locals of
    // the test bodies.
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    TRandom random{2024};
};

// The numbers of a side-count text "(12,0,3)".
std::vector<int> counts(const std::string& text) {
    std::vector<int> result;
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return result;
    // The added comma ends the last number like the others: "(12,0,3)" becomes "12,0,3," and
    // yields 12, 0 and 3. A text without the parentheses gives an empty vector, which the callers'
    // size checks catch.
    std::string inner = text.substr(1, text.size() - 2) + ",";
    for (std::size_t from = 0, comma; (comma = inner.find(',', from)) != std::string::npos; from = comma + 1)
        if (const auto n = parseint(inner.substr(from, comma - from))) result.push_back(*n);
    return result;
}

// Every instance under a split node lies in the child whose branch test
// admits it, and the other child's refuses it.
void expectchildrenadmittheirown(const Tnode& node, int n) {
    for (const Pnode& child : node.children) {
        // With two children, an instance held by the first must pass the first test and fail the
        // second, so a value on the boundary that both or neither admit is caught. The recursion
        // ends at leaves, which have no children.
        for (const Telement& e : child->instances)
            for (const Pnode& other : node.children)
                EXPECT_EQ(admits(*other, e, true, n), other.get() == child.get()) << child->label;
        expectchildrenadmittheirown(*child, n);
    }
}

TEST_F(LdaTest, threeseparatedgroupsgiveapuretreeeverymethod) {
    TRandom draws(5);
    const Pnode train = clusters({{0, 0, 1}, {6, 0, -1}, {0, 6, 0.5}}, 90, 1.0, draws);
    for (const int method : {Exchange, Meanexchange, Meanselection, Selection, Withall}) {
        SCOPED_TRACE(method);
        // The view is shared by all five methods; without clearing, the search for the first call
        // would find the counts of the previous method's root.
        view.calls.clear();
        // Finds the first recorded call for a panel and strips the call around its text:
        // "setstatus(1,(30,0,0))" gives "(30,0,0)". A panel never written gives an empty string.
        const auto shown = [this](int panel) {
            const std::string call = "setstatus(" + std::to_string(panel) + ",";
            for (const std::string& c : view.calls)
                if (c.starts_with(call)) return c.substr(call.size(), c.size() - call.size() - 1);
            return std::string();
        };
        auto run = makelda(realdata(3, 3), *train, method);
        grow(*run);
        EXPECT_EQ(countnodes(*run->trainset, true), 3);
        EXPECT_EQ(run->countcorrect(*run->trainset, *run->traincopy), 90);
        const Tnode& root = *run->trainset;
        ASSERT_EQ(root.children.size(), 2u);
        EXPECT_EQ(root.children[0]->label, "NOPCA");
        EXPECT_EQ(root.children[0]->op, 'L');
        EXPECT_EQ(root.children[1]->feature, 1);
        EXPECT_EQ(root.children[0]->value, root.children[1]->value);
        expectchildrenadmittheirown(root, 3);
        // The root's side counts, shown first: every class wholly on one
        // side, and both sides used.
        const std::vector<int> first = counts(shown(1)), second = counts(shown(2));
        ASSERT_EQ(first.size(), 3u) << shown(1);
        ASSERT_EQ(second.size(), 3u) << shown(2);
        // The 90 instances make 30 per class, so a valid pair is (30,0,0) and (0,30,30). A class
        // divided 29 to 1 would fail the second check.
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(first[c] + second[c], 30) << c;
            EXPECT_TRUE(first[c] == 0 || second[c] == 0) << c;
        }
        EXPECT_GT(first[0] + first[1] + first[2], 0);
        EXPECT_GT(second[0] + second[1] + second[2], 0);
        // The memory in use is shown in panel 4 of the page, never in panel
        // 3, and on the Batch Runs page.
        EXPECT_TRUE(shown(4).ends_with(" KB")) << shown(4);
        EXPECT_EQ(view.status.count(3), 0u);
        EXPECT_TRUE(publisher.batchstatus[0].ends_with(" KB")) << publisher.batchstatus[0];
    }
}

TEST_F(LdaTest, branchesarenamedbytheircomponents) {
    EXPECT_EQ(TLDA::branchlabel(3, 10), "LDA3");
    EXPECT_EQ(TLDA::branchlabel(10, 10), "NOPCA");
    // "Always" reduces collinear-looking inputs: one of them carries nearly
    // all the variance.
    TRandom draws(9);
    Pnode train = newset();
    // The first input spans -30 to 30 for class a and 10 to 70 for class b, while the second stays
    // within 0.01 of zero. One component therefore suffices, hence the label LDA1.
    for (int i = 0; i < 60; ++i) {
        const bool a = i % 2 == 0;
        const double x = (a ? 0.0 : 40.0) + 30.0 * (draws.draw(2001) / 1000.0 - 1.0);
        addinstance(*train, instance({x, 0.01 * (draws.draw(2001) / 1000.0 - 1.0)}, a ? "a" : "b"));
    }
    auto run = makelda(realdata(2, 2), *train, Withall, true);
    grow(*run);
    ASSERT_FALSE(run->trainset->children.empty());
    EXPECT_EQ(run->trainset->children[0]->label, "LDA1");
    expectchildrenadmittheirown(*run->trainset, 2);
}

TEST_F(LdaTest, aclassselectionoutsidethemethodsisrefused) {
    // The exception comes out of makerun itself, so no run exists that could be started with such
    // a code.
    for (const int code : {-1, 5})
        EXPECT_THROW(makerun<TLDA>(Runlinks{bridge, view, publisher, false, random}, code, false),
                     std::invalid_argument);
}

TEST_F(LdaTest, thesameseedgivesthesametreefile) {
    TRandom draws(17);
    const Pnode train = clusters({{0, 0}, {3, 0}, {0, 3}, {3, 3}, {1.5, 1.5}}, 200, 1.6, draws);
    for (const int method : {Exchange, Selection}) {
        std::string bytes;
        for (int round = 0; round < 2; ++round) {
            // Reseeding must come before each run is made and grown; otherwise the second round
            // would continue from the state the first left behind and could draw differently.
            random.seed(77);
            auto run = makelda(realdata(2, 5), *train, method);
            grow(*run);
            // One split gives three nodes, so more than three means the byte comparison covers
            // repeated splitting.
            EXPECT_GT(countnodes(*run->trainset, false), 3);
            expectchildrenadmittheirown(*run->trainset, 2);
            if (round == 0)
                bytes = encodetree(*run->trainset);
            else
                EXPECT_EQ(encodetree(*run->trainset), bytes) << method;
        }
    }
}

TEST_F(LdaTest, astopbeforetherootleavesitaleafwithitsmajority) {
    TRandom draws(3);
    // 31 instances cannot be shared equally by three classes, so they need not all tie for the
    // majority.
    const Pnode train = clusters({{0, 0}, {5, 5}, {0, 5}}, 31, 1.0, draws);
    auto run = makelda(realdata(2, 3), *train, Exchange);
    // The stop is requested before growing begins, yet the root must still receive its majority.
    run->Terminate();
    grow(*run);
    EXPECT_TRUE(run->trainset->isleaf());
    EXPECT_EQ(run->trainset->majority, 1);
}

TEST_F(LdaTest, anodewhosegroupscannottrainstaysaleaf) {
    // Two classes whose instances all sit on one point each (no variance).
    Pnode train = newset();
    // Odd i gives class a at (1, 2) and even i class b at (0, 2), three instances each. The
    // classes differ, but neither varies within itself, and the failed split must leave all six
    // instances in the root.
    for (int i = 0; i < 6; ++i) addinstance(*train, instance({i % 2 ? 1.0 : 0.0, 2.0}, i % 2 ? "a" : "b"));
    auto run = makelda(realdata(2, 2), *train, Withall);
    grow(*run);
    EXPECT_TRUE(run->trainset->isleaf());
    EXPECT_EQ(countinstances(*run->trainset), 6);
}

}  // namespace
}  // namespace varno
