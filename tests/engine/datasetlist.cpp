// The one sorted dataset list every dataset list of the window shows, and
// the current dataset that follows it.
#include "workbench/engine/datasetlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varno {
namespace {

using Texts = std::vector<std::string>;

// Goes by count(), which leaves out the spare entry that size() includes.
Texts names(const Tdatasetlist& list) {
    Texts n;
    for (int i = 0; i < list.count(); ++i) n.push_back(list.name(i));
    return n;
}

TData named(const std::string& name) {
    TData d;
    d.name = name;
    return d;
}

// Writes down every change in the order it is told.
class Recorder final : public Datasetwatcher {
public:
    // Keeps a reference, so each callback reads the list as it stands at that moment. The recorded
    // text therefore shows whether the call came before or after the change.
    explicit Recorder(const Tdatasetlist& list) : list_(list) {}
    void resetting() override { told.push_back("resetting " + std::to_string(list_.count())); }
    void wasreset() override { told.push_back("reset " + std::to_string(list_.count())); }
    // Only the position can be told here, as the new dataset is not in the list yet; inserted can
    // read its name.
    void inserting(int p) override { told.push_back("inserting " + std::to_string(p)); }
    void inserted(int p) override { told.push_back("inserted " + list_.name(p)); }
    // The name is still readable before the removal; afterwards erased has the position alone.
    void erasing(int p) override { told.push_back("erasing " + list_.name(p)); }
    void erased(int p) override { told.push_back("erased " + std::to_string(p)); }
    void redefined(int p) override { told.push_back("redefined " + list_.name(p)); }
    Texts told;

private:
    const Tdatasetlist& list_;
};

TEST(Datasetlist, NamesAreSortedIgnoringCaseWithASpareBehind) {
    Tdatasetlist list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.size(), 1u);
    list.assign({"wine", "Iris", "balance"});
    EXPECT_EQ(names(list), (Texts{"balance", "Iris", "wine"}));
    EXPECT_EQ(list.size(), 4u);
    // Three datasets take positions 0 to 2, and the nameless spare sits at 3.
    EXPECT_TRUE(list[3].name.empty());
    EXPECT_EQ(list.find("IRIS"), 1);
    EXPECT_EQ(list.find("zoo"), -1);
}

TEST(Datasetlist, ANewDatasetTakesItsSortedPlace) {
    struct Case {
        Texts before;
        std::string name;
        int position;
        Texts after;
    };
    // The capital letters matter: by plain character codes "B" would sort before "a", but it has
    // to land at 1, between a and c.
    const Case cases[] = {
        {{"a", "c"}, "b", 1, {"a", "b", "c"}},
        {{"a", "c"}, "B", 1, {"a", "B", "c"}},
        {{"b", "c"}, "A", 0, {"A", "b", "c"}},
        {{"a", "b"}, "zoo", 2, {"a", "b", "zoo"}},
        {{}, "first", 0, {"first"}},
    };
    for (const Case& c : cases) {
        Tdatasetlist list;
        list.assign(c.before);
        EXPECT_EQ(list.insert(named(c.name)), c.position) << c.name;
        EXPECT_EQ(names(list), c.after) << c.name;
        EXPECT_EQ(list.size(), c.after.size() + 1) << c.name;
        EXPECT_TRUE(list[list.size() - 1].name.empty()) << c.name;
    }
}

TEST(Datasetlist, ANameIsAdmittedOnlyWhenNewNonEmptyAndStorable) {
    Tdatasetlist list;
    list.assign({"Iris"});
    // Blank names, names that differ only in case from one present, and names with characters that
    // do not fit an ini section are refused. A "[" inside a name is accepted below.
    for (const std::string bad : {"", "   ", "iris", "IRIS", "a]b", "a=b", ";x", "two\nlines"}) {
        const Status s = list.admits(bad);
        EXPECT_FALSE(s) << bad;
        EXPECT_FALSE(s.message().empty()) << bad;
    }
    EXPECT_TRUE(list.admits("iris2"));
    EXPECT_TRUE(list.admits("my data (2) [x"));
    // insert checks the name itself and throws, leaving the list as it was.
    EXPECT_THROW(list.insert(named("iris")), std::logic_error);
    EXPECT_EQ(list.count(), 1);
}

TEST(Datasetlist, WatchersAreToldBeforeAndAfterEachChange) {
    Tdatasetlist list;
    Recorder recorder(list);
    list.watch(recorder);
    list.assign({"c", "a"});
    // The list is a, c after sorting, so b goes in at position 1.
    list.insert(named("b"));
    TData redone = named("B");
    redone.instancecount = 7;
    // "B" may replace "b" because names match regardless of case. The watcher hears of it once,
    // after the change, so it reads the new spelling.
    list.define(1, redone);
    list.erase(0);
    list.unwatch(recorder);
    // Removes B with nobody watching, so it leaves no entry in told and only c remains.
    list.erase(0);
    EXPECT_EQ(recorder.told, (Texts{"resetting 0", "reset 2", "inserting 1", "inserted b", "redefined B",
                                    "erasing a", "erased 0"}));
    EXPECT_EQ(names(list), (Texts{"c"}));
}

TEST(Datasetlist, ADefinitionReplacesOnlyItsOwnDataset) {
    Tdatasetlist list;
    list.assign({"a", "b"});
    EXPECT_THROW(list.define(0, named("b")), std::logic_error);
    // Position 2 is the spare. Its empty name would match, yet it can be neither defined nor
    // erased.
    EXPECT_THROW(list.define(2, named("")), std::logic_error);
    EXPECT_THROW(list.erase(2), std::logic_error);
    EXPECT_THROW(list.erase(-1), std::logic_error);
    EXPECT_EQ(names(list), (Texts{"a", "b"}));
}

}  // namespace
}  // namespace varno
