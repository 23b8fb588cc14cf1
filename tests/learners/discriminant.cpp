/*
 * Checks the linear discriminant that splits two groups of rows, from figures worked by hand up to
 * a comparison with an independently computed Fisher rule. Two group matrices and a centre go into
 * trainlda, and the resulting training is applied to single rows by ldaside or
 * projecteddiscriminant, which must be given the same centre. The eigenvalue steps are also run
 * one at a time, so that signs and centre can be varied between them. Matrices are indexed from 1,
 * so their raw cells carry an unused leading row and column.
 */
#include "learners/discriminant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/linalg.h"
#include "platform/random.h"

namespace varno {
namespace {

// The first list sets the width, so the lists should be equally long. No lists at all give a 0 by
// 0 matrix.
TMatrix rows(const std::vector<std::vector<double>>& values) {
    const int n = values.empty() ? 0 : static_cast<int>(values.front().size());
    TMatrix m(static_cast<int>(values.size()), n);
    for (std::size_t r = 0; r < values.size(); ++r)
        for (int i = 0; i < n; ++i) m(static_cast<int>(r) + 1, i + 1) = values[r][static_cast<std::size_t>(i)];
    return m;
}

TMatrix row(std::vector<double> values) { return rows({std::move(values)}); }

TEST(Discriminant, oneinputworkedfigures) {
    {
        // The group means are 2 and 6 and the pooled variance is 2, so the discriminant is (2 - 6)
        // / 2 * (x - 4), which is 6 at x = 1 and -6 at x = 7. ldaside is true at or below the
        // threshold, which is the second group's side.
        const auto t = trainlda(rows({{1}, {3}}), rows({{5}, {7}}), row({4}), false);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->components, 1);
        EXPECT_NEAR(t->threshold, 0.0, 1e-12);
        EXPECT_NEAR(*projecteddiscriminant(row({1}), row({4}), *t), 6.0, 1e-12);
        EXPECT_NEAR(*projecteddiscriminant(row({7}), row({4}), *t), -6.0, 1e-12);
        EXPECT_FALSE(ldaside(row({1}), row({4}), *t));
        EXPECT_TRUE(ldaside(row({7}), row({4}), *t));
        EXPECT_TRUE(ldaside(row({4}), row({4}), *t));   // at the threshold: first child
    }
    {
        // The sample variances 2 and 1 are weighted by group size: (2 * 2 + 3 * 1) / 5 = 1.4.
        EXPECT_NEAR(pooledcovariance(rows({{1}, {3}}), rows({{5}, {6}, {7}}))(1, 1), 1.4, 1e-12);
        const auto t = trainlda(rows({{1}, {3}}), rows({{5}, {6}, {7}}), row({4.4}), false);
        ASSERT_TRUE(t);
        // The slope is -4 / 1.4 = -2.857143, which gives 1.142857 at the midpoint 4. Adding log2(3
        // / 2) = 0.584963 for the unequal sizes makes 1.727820. The side therefore changes at x =
        // 3.7953, between the 3.79 and 3.80 tested below.
        EXPECT_NEAR(t->threshold, 1.7278196, 1e-7);
        EXPECT_NEAR(*projecteddiscriminant(row({3.7}), row({4.4}), *t), 2.0, 1e-12);
        EXPECT_NEAR(*projecteddiscriminant(row({3.9}), row({4.4}), *t), 1.428571, 1e-6);
        EXPECT_FALSE(ldaside(row({3.7}), row({4.4}), *t));
        EXPECT_TRUE(ldaside(row({3.9}), row({4.4}), *t));
        EXPECT_FALSE(ldaside(row({3.79}), row({4.4}), *t));
        EXPECT_TRUE(ldaside(row({3.80}), row({4.4}), *t));
    }
    // A group of one instance adds a zero matrix.
    EXPECT_NEAR(pooledcovariance(rows({{2}}), rows({{4}, {6}}))(1, 1), 4.0 / 3.0, 1e-15);
}

TEST(Discriminant, componentsfollowtheeigenvalues) {
    struct Case {
        std::vector<double> d;   // from 1
        bool always;
        int k;
    };
    // Slot 0 is a placeholder and is not counted. The first case keeps its four components because
    // their product, 5.25, is far from zero; asking for the reduction outright leaves three. In
    // the third the product is 2e-16, below 1e-15, so it is reduced without being asked.
    const std::vector<Case> cases = {
        {{0, 7, 1.5, 1, 0.5}, false, 4},
        {{0, 7, 1.5, 1, 0.5}, true, 3},
        {{0, 2, 1e-8, 1e-8}, false, 1},
        {{0, 1, 1e-15}, false, 2},     // a product of exactly 1e-15 is not near-singular
        {{0, 1, -1e-16}, false, 1},    // nor is -1e-16 outside the bounds
        {{0, 1e10, 1e10, -1e-3}, false, 2},   // an eigenvalue below 0 reduces
        {{0, 0, 0}, false, 0},
        {{0, 0, 0}, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(componentcount(c.d, static_cast<int>(c.d.size()) - 1, c.always), c.k) << c.d[1] << " " << c.always;
}

// Gaussian-looking groups from sums of uniform draws.
TMatrix group(TRandom& random, int count, const std::vector<double>& mean, const std::vector<double>& spread) {
    TMatrix g(count, static_cast<int>(mean.size()));
    for (int r = 1; r <= count; ++r)
        for (std::size_t i = 0; i < mean.size(); ++i) {
            // Twelve uniform draws between 0 and 1 sum to about 6 with a variance of about 1, so s
            // - 6 is close to a standard normal value.
            double s = 0.0;
            for (int j = 0; j < 12; ++j) s += random.draw(1000000) / 1e6;
            g(r, static_cast<int>(i) + 1) = mean[i] + spread[i] * (s - 6.0);
        }
    return g;
}

TMatrix stack(const TMatrix& a, const TMatrix& b) {
    // Both matrices need the same number of columns, because whole raw rows are copied, unused
    // first cell included.
    TMatrix m(a.rows() + b.rows(), a.cols());
    for (int r = 1; r <= a.rows(); ++r) m.cells().row(r) = a.cells().row(r);
    for (int r = 1; r <= b.rows(); ++r) m.cells().row(a.rows() + r) = b.cells().row(r);
    return m;
}

TEST(Discriminant, equalgroupsagreewiththetextbookfisherrule) {
    TRandom random(12345);
    const TMatrix g1 = group(random, 150, {0.0, 1.0, -1.0}, {1.0, 2.0, 0.5});
    const TMatrix g2 = group(random, 150, {1.5, 0.0, -0.5}, {1.5, 1.0, 0.7});
    const TMatrix all = stack(g1, g2);
    const TMatrix centre = meanrow(all);
    const auto t = trainlda(g1, g2, centre, false);
    ASSERT_TRUE(t);
    // The rule below uses the full covariance, so the two can agree only if no component was
    // dropped.
    EXPECT_EQ(t->components, 3);

    // The textbook rule: w = Sw^-1 (mu1 - mu2) with the pooled sample
    // covariance; an instance lies on group 1's side when w.x > w.(mu1 + mu2)/2.
    const Eigen::MatrixXd a = g1.cells().bottomRightCorner(150, 3);
    const Eigen::MatrixXd b = g2.cells().bottomRightCorner(150, 3);
    const Eigen::RowVectorXd mu1 = a.colwise().mean(), mu2 = b.colwise().mean();
    const Eigen::MatrixXd da = a.rowwise() - mu1, db = b.rowwise() - mu2;
    // The divisor does not affect the comparison: scaling sw scales w and c alike and leaves the
    // sign of the margin unchanged. Equal group sizes matter more, since they keep the cut at the
    // midpoint.
    const Eigen::MatrixXd sw = (da.transpose() * da + db.transpose() * db) / 300.0;
    const Eigen::VectorXd w = sw.ldlt().solve((mu1 - mu2).transpose());
    const double c = 0.5 * (mu1 + mu2).dot(w);

    int compared = 0;
    for (int r = 1; r <= all.rows(); ++r) {
        const Eigen::RowVectorXd x = all.cells().row(r).tail(3);
        const double margin = x.dot(w) - c;
        // Instances this close to the boundary could fall either way through rounding. The count
        // after the loop makes sure that few were skipped.
        if (std::abs(margin) < 1e-9) continue;
        TMatrix xr(1, 3);
        xr.cells().row(1).tail(3) = x;
        EXPECT_EQ(ldaside(xr, centre, *t), !(margin > 0.0)) << r;
        ++compared;
    }
    EXPECT_GT(compared, 290);
}

TEST(Discriminant, noeigenvectorsignorcentrechangesaside) {
    TRandom random(777);
    const TMatrix g1 = group(random, 60, {0.0, 1.0, -1.0, 2.0}, {1.0, 2.0, 0.5, 1.0});
    const TMatrix g2 = group(random, 90, {1.0, 0.0, -0.5, 2.5}, {1.5, 1.0, 0.7, 0.8});
    const TMatrix all = stack(g1, g2);
    const TMatrix S = pooledcovariance(g1, g2);
    std::vector<double> d;
    TMatrix v = zeromatrix(4, 4);
    ASSERT_TRUE(eigensystem(S, 4, d, v));
    ASSERT_TRUE(sorteigen(d, v, 4));
    TMatrix flipped = v;
    // Eigenvectors are columns, and a solver may return them with either sign. Negating columns 2
    // and 4 must therefore leave the sides as they are.
    for (int i = 1; i <= 4; ++i) flipped(i, 2) = -flipped(i, 2), flipped(i, 4) = -flipped(i, 4);
    const TMatrix centre = meanrow(all);
    TMatrix elsewhere = centre;
    // Moving the centre shifts the discriminant and the threshold by the same amount, provided
    // that training and use share the centre, as e and elsewhere do below.
    elsewhere(1, 1) += 3.0;
    elsewhere(1, 3) -= 2.0;
    for (const bool always : {false, true}) {
        const auto t = trainfromeigen(g1, g2, centre, d, v, always);
        const auto f = trainfromeigen(g1, g2, centre, d, flipped, always);
        const auto e = trainfromeigen(g1, g2, elsewhere, d, v, always);
        ASSERT_TRUE(t && f && e);
        int first = 0;
        for (int r = 1; r <= all.rows(); ++r) {
            const TMatrix x = submatrix(all, r, r, 1, 4);
            const bool side = ldaside(x, centre, *t);
            EXPECT_EQ(ldaside(x, centre, *f), side) << r;
            EXPECT_EQ(ldaside(x, elsewhere, *e), side) << r;
            first += side ? 1 : 0;
        }
        // Guards against empty agreement: if nearly all 150 instances fell on one side, the
        // comparisons above would prove little.
        EXPECT_GT(first, 30);
        EXPECT_LT(first, 120);
    }
}

TEST(Discriminant, agroupingthatcannotsplitgivesnotraining) {
    // An empty group; groups whose instances all equal their means (nothing to
    // decompose); identical groups (singular projection is not reached, but
    // the discriminant is zero and the threshold finite).
    EXPECT_FALSE(trainlda(rows({{1, 2}}), TMatrix(0, 2), row({1, 2}), false));
    // The first group has no spread and the second is a single instance, so the pooled covariance
    // is zero. The next line has groups with different numbers of inputs.
    EXPECT_FALSE(trainlda(rows({{1, 2}, {1, 2}}), rows({{3, 4}}), row({2, 3}), false));
    EXPECT_FALSE(trainlda(rows({{1}}), rows({{1, 2}}), row({1}), false));
    // Collinear inputs (a one-hot pair summing to 1) keep the components above zero.
    const auto t = trainlda(rows({{1, 0, 0.1}, {0, 1, 0.3}, {1, 0, 0.2}}), rows({{0, 1, 2.0}, {1, 0, 2.2}, {0, 1, 2.4}}),
                            row({0.5, 0.5, 1.2}), false);
    ASSERT_TRUE(t);
    // The first two inputs sum to 1 in every row, so one direction has no variance and at most two
    // components remain. Keeping the third would mean dividing by an eigenvalue of about zero,
    // which the finite threshold also guards against.
    EXPECT_LT(t->components, 3);
    EXPECT_TRUE(std::isfinite(t->threshold));
}

}  // namespace
}  // namespace varno
