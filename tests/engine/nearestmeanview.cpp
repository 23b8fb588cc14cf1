// The Nearest Mean page's mean row and the distances popup of the View
// page's list, on a finished run's z-scored means.
#include "workbench/engine/nearestmeanview.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/data/prepare.h"
#include "platform/numbertext.h"
#include "tests/support/kindeddata.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using testing::classvalue;
using testing::instanceof;
using testing::integervalue;
using testing::kindeddata;
using testing::realvalue;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::stringvalue;

// Feature 1 Real, 2 Integer, 3 String, 4 the class; classes a, b, c.
TData meandata() { return kindeddata({Real, Integer, String}, {"a", "b", "c"}); }

Telement instance(double x, int n, const std::string& colour, const std::string& cls) {
    return instanceof({realvalue(x), integervalue(n), stringvalue(colour), classvalue(cls)});
}

// The distance of an entry "Class c=d".
double distanceof(const std::string& entry) {
    const auto number = parsereal(entry.substr(entry.find('=') + 1));
    return number ? *number : -1.0;
}

class NearestmeanviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setdecimalseparator('.');
        run = makerun<TNearestmin>(Runlinks{bridge, view, publisher, false});
        run->data = meandata();
        run->trainset = newset();
        // Class a: (1, 10, red), (3, 30, red); class b: (5, 20, blue), (7, 20, blue); c none.
        for (const Telement& e : {instance(1, 10, "red", "a"), instance(5, 20, "blue", "b"), instance(3, 30, "red", "a"),
                                  instance(7, 20, "blue", "b")})
            addinstance(*run->trainset, e);
        // As the run does: z-scored with the training statistics, then the means.
        normalizeset(*run->trainset, run->data, run->means, run->deviations);
        integertoreal(run->data);
        run->buildmeans(*run->trainset);
    }
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    Runptr<TNearestmin> run;
};

TEST_F(NearestmeanviewTest, AClassMeanShowsInTheUnitsOfTheData) {
    const auto a = meanrow(*run, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->texts, (std::vector<std::string>{"2", "20", "red", ""}));
    EXPECT_EQ(meanrow(*run, 2)->texts, (std::vector<std::string>{"6", "20", "blue", ""}));
    EXPECT_FALSE(a->marked);
    // A class without training instances, and no class at all, show no mean.
    EXPECT_FALSE(meanrow(*run, 3));
    EXPECT_FALSE(meanrow(*run, 0));
    EXPECT_FALSE(meanrow(*run, 4));
}

TEST_F(NearestmeanviewTest, DistancesTakeTheRowZScoredWithTheTrainingStatistics) {
    // The row equal to class a's mean: 0 to a; to b the squared z-distance of
    // feature 1 (4 / sd^2, sd^2 = 20 / 3) and 1 for the colour.
    const std::vector<std::string> entries = distanceentries(*run, {"2", "20", "red", "a"});
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].substr(0, 8), "Class 1=");
    EXPECT_NEAR(distanceof(entries[0]), 0.0, 1e-12);
    EXPECT_EQ(entries[1].substr(0, 8), "Class 2=");
    EXPECT_NEAR(distanceof(entries[1]), 16.0 / (20.0 / 3.0) + 1.0, 1e-12);
    EXPECT_EQ(entries[2], "Class 3=1000");
    // The class text plays no part, and the numbers are read with either separator.
    EXPECT_NEAR(distanceof(distanceentries(*run, {"6", "20", "blue", "zz"})[1]), 0.0, 1e-12);
    EXPECT_NEAR(distanceof(distanceentries(*run, {"6,0", "20", "blue", ""})[1]), 0.0, 1e-12);
    // Feature 2 counts by its z-score: 10 from the mean 20 is 10 / sd away.
    const double sd2 = 200.0 / 3.0;
    EXPECT_NEAR(distanceof(distanceentries(*run, {"2", "30", "red", "a"})[0]), 100.0 / sd2, 1e-12);
}

TEST_F(NearestmeanviewTest, AMalformedRowIsRefusedOrGivesNoEntries) {
    EXPECT_THROW(distanceentries(*run, {"wide", "20", "red", "a"}), std::invalid_argument);
    EXPECT_THROW(distanceentries(*run, {"2", "?", "red", "a"}), std::invalid_argument);
    // A row of another run's layout.
    EXPECT_TRUE(distanceentries(*run, {"2", "20", "red"}).empty());
    EXPECT_TRUE(distanceentries(*run, {"2", "20", "red", "a", "x"}).empty());
}

}  // namespace
}  // namespace varno
