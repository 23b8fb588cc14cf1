/*
 * Tests the matrix routines: arithmetic, products, the inverse, and the eigenvalues of symmetric
 * matrices with their sorting. Elements are numbered from 1, and an extra row and column 0 stay
 * zero; eigenvalue vectors likewise leave slot 0 unused. A matrix routine without a valid result
 * returns an empty TMatrix, and an empty operand makes the next result empty too, so a chain of
 * calls can be checked at its end. The tests build operands from lists of rows and compare results
 * together with their zero border.
 */
#include "platform/linalg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

using namespace varno;

namespace {

using Rows = std::initializer_list<std::initializer_list<double>>;

// The first row sets the number of columns, so the others must have the same length. No rows at
// all give a 0 x 0 matrix.
TMatrix M(Rows rows) {
    const int r = static_cast<int>(rows.size());
    const int c = r == 0 ? 0 : static_cast<int>(rows.begin()->size());
    TMatrix m(r, c);
    int i = 1;
    for (const auto& row : rows) {
        int j = 1;
        for (const double x : row) m(i, j++) = x;
        ++i;
    }
    return m;
}

// Same shape, the same values within tol, and row and column 0 still zero.
void expectmatrix(const TMatrix& actual, const TMatrix& expected, double tol = 0.0) {
    // A failed assertion returns from this helper, so the loops below never index past a matrix of
    // another shape. The calling test goes on.
    ASSERT_FALSE(actual.empty());
    ASSERT_EQ(actual.rows(), expected.rows());
    ASSERT_EQ(actual.cols(), expected.cols());
    for (int i = 0; i <= actual.rows(); ++i)
        for (int j = 0; j <= actual.cols(); ++j) {
            // The border must be exactly zero; the tolerance is for the elements proper.
            if (i == 0 || j == 0) EXPECT_EQ(actual(i, j), 0.0) << "border " << i << "," << j;
            else EXPECT_NEAR(actual(i, j), expected(i, j), tol) << "at " << i << "," << j;
        }
}

}  // namespace

TEST(Linalg, ElementwiseAndScalarOperations) {
    const TMatrix a = M({{1, 2, 3}, {4, 5, 6}});
    const TMatrix b = M({{0.5, -1, 2}, {0, 10, -6}});
    expectmatrix(zeromatrix(2, 3), M({{0, 0, 0}, {0, 0, 0}}));
    expectmatrix(matadd(a, b), M({{1.5, 1, 5}, {4, 15, 0}}));
    expectmatrix(matsub(a, b), M({{0.5, 3, 1}, {4, -5, 12}}));
    expectmatrix(matmulscalar(a, -2), M({{-2, -4, -6}, {-8, -10, -12}}));
    expectmatrix(matdivscalar(a, 4), M({{0.25, 0.5, 0.75}, {1, 1.25, 1.5}}));
    expectmatrix(transpose(a), M({{1, 4}, {2, 5}, {3, 6}}));
    // The bounds are first and last row, then first and last column, both ends included: rows 1 to
    // 2 and columns 2 to 3.
    expectmatrix(submatrix(a, 1, 2, 2, 3), M({{2, 3}, {5, 6}}));
    expectmatrix(submatrix(a, 2, 2, 1, 3), M({{4, 5, 6}}));
    // The operands are left as they were.
    expectmatrix(a, M({{1, 2, 3}, {4, 5, 6}}));
    expectmatrix(b, M({{0.5, -1, 2}, {0, 10, -6}}));
}

TEST(Linalg, ProductShapes) {
    const TMatrix a = M({{1, 2, 3}, {4, 5, 6}});  // 2 x 3
    const TMatrix b = M({{1, 0}, {-1, 2}, {2, 1}});  // 3 x 2
    // The first element is 1*1 + 2*(-1) + 3*2 = 5.
    expectmatrix(matmul(a, b), M({{5, 7}, {11, 16}}));
    expectmatrix(matmul(b, a), M({{1, 2, 3}, {7, 8, 9}, {6, 9, 12}}));
    // A row times a column is the 1 x 1 scalar; a column times a row the outer product.
    const TMatrix row = M({{1, 2, 3}});
    const TMatrix col = M({{4}, {5}, {6}});
    // 1*4 + 2*5 + 3*6 = 32. A matrix of any other shape, such as the column below, has no scalar.
    EXPECT_EQ(scalarof(matmul(row, col)), 32.0);
    expectmatrix(matmul(col, row), M({{4, 8, 12}, {5, 10, 15}, {6, 12, 18}}));
    EXPECT_FALSE(scalarof(col).has_value());
    // Zero inner size: an n x 0 times a 0 x 1 matrix is the n x 1 zero matrix.
    const TMatrix none = submatrix(b, 1, 3, 1, 0);
    // Columns 1 to 0 are a valid range of no columns. A range of -1, such as 2 to 0, is refused.
    ASSERT_EQ(none.rows(), 3);
    ASSERT_EQ(none.cols(), 0);
    expectmatrix(matmul(none, zeromatrix(0, 1)), M({{0}, {0}, {0}}));
    expectmatrix(transpose(none), zeromatrix(0, 3));
}

TEST(Linalg, UnfitOperandsGiveNoMatrix) {
    const TMatrix a23 = zeromatrix(2, 3);
    const TMatrix a22 = zeromatrix(2, 2);
    const TMatrix nothing;
    const std::vector<TMatrix> results = {
        matmul(a23, a23),                 // 2x3 times 2x3
        matadd(a23, a22),                 // shapes differ
        matsub(a22, a23),
        matadd(a22, nothing),             // an operand that holds no matrix
        matmul(nothing, a22),
        transpose(nothing),
        matmulscalar(nothing, 2.0),
        matdivscalar(a22, 0.0),           // division by zero
        matinverse(a23),                  // not square
        matinverse(M({{1, 2}, {2, 4}})),  // singular
        matinverse(M({{1, NAN}, {0, 1}})),
        submatrix(a23, 0, 1, 1, 1),       // row 0 is not part of the matrix
        submatrix(a23, 1, 3, 1, 1),       // past the last row
        submatrix(a23, 2, 0, 1, 1),       // a range of -1 rows
        zeromatrix(-1, 2),
        matmul(matinverse(M({{0, 0}, {0, 0}})), a22),  // a failure travels on
    };
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_TRUE(results[i].empty()) << "case " << i;
    // A 0 x 0 matrix is a result and not a failure, so empty() must not be read as "has no
    // elements".
    EXPECT_FALSE(zeromatrix(0, 0).empty());
}

TEST(Linalg, Inverse) {
    // The determinant is 4*6 - 7*2 = 10, so the elements are 6/10, -7/10, -2/10 and 4/10, which
    // need a tolerance for rounding.
    expectmatrix(matinverse(M({{4, 7}, {2, 6}})), M({{0.6, -0.7}, {-0.2, 0.4}}), 1e-15);
    expectmatrix(matinverse(M({{1, 2, 3}, {0, 1, 4}, {5, 6, 0}})), M({{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}}),
                 1e-12);
    // The zero in the middle of the diagonal forces an exchange of rows. All values are powers of
    // two or zero, so the result is compared exactly.
    expectmatrix(matinverse(M({{2, 0, 0}, {0, 0, 4}, {0, 0.5, 0}})), M({{0.5, 0, 0}, {0, 0, 2}, {0, 0.25, 0}}));
    expectmatrix(matinverse(zeromatrix(0, 0)), zeromatrix(0, 0));
}

TEST(Linalg, CopyIsIndependent) {
    const TMatrix a = M({{1, 2}, {3, 4}});
    TMatrix c = copymatrix(a);
    c(1, 1) = 9;
    EXPECT_EQ(a(1, 1), 1.0);
    expectmatrix(c, M({{9, 2}, {3, 4}}));
}

TEST(Linalg, SymmetricEigenDecomposition) {
    const TMatrix a = M({{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}});
    std::vector<double> d;
    TMatrix v;
    ASSERT_TRUE(eigensystem(a, 3, d, v));
    // Three eigenvalues and the unused slot 0.
    ASSERT_EQ(d.size(), 4u);
    const double r2 = std::sqrt(2.0);
    // Ascending eigenvalues.
    EXPECT_NEAR(d[1], 2 - r2, 1e-14);
    EXPECT_NEAR(d[2], 2.0, 1e-14);
    EXPECT_NEAR(d[3], 2 + r2, 1e-14);
    ASSERT_EQ(v.rows(), 3);
    ASSERT_EQ(v.cols(), 3);
    for (int j = 1; j <= 3; ++j) {
        // A v = lambda v holds for a vector of any length and either sign, so unit length and the
        // sign of the largest component are checked as well. Column 2 is (1, 0, -1)/sqrt2 up to
        // its sign; two components tie there, so its signs are not fixed further down.
        double norm = 0.0;
        int largest = 1;
        for (int i = 1; i <= 3; ++i) {
            double av = 0.0;
            for (int k = 1; k <= 3; ++k) av += a(i, k) * v(k, j);
            EXPECT_NEAR(av, d[j] * v(i, j), 1e-14) << "A v = lambda v, column " << j;
            norm += v(i, j) * v(i, j);
            if (std::abs(v(i, j)) > std::abs(v(largest, j))) largest = i;
        }
        EXPECT_NEAR(norm, 1.0, 1e-14);
        EXPECT_GT(v(largest, j), 0.0) << "largest component positive, column " << j;
    }
    // The vectors without ties of magnitude, as the sign rule fixes them: the
    // solver's (1/2, -1/sqrt2, 1/2) for 2 + sqrt2 is turned round.
    EXPECT_NEAR(v(1, 1), 0.5, 1e-14);
    EXPECT_NEAR(v(2, 1), r2 / 2, 1e-14);
    EXPECT_NEAR(v(3, 1), 0.5, 1e-14);
    EXPECT_NEAR(v(1, 3), -0.5, 1e-14);
    EXPECT_NEAR(v(2, 3), r2 / 2, 1e-14);
    EXPECT_NEAR(v(3, 3), -0.5, 1e-14);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(v(i, 0) + v(0, i), 0.0);
}

TEST(Linalg, EigenSignRuleOnDiagonalAndOneByOne) {
    std::vector<double> d;
    TMatrix v;
    ASSERT_TRUE(eigensystem(M({{3, 0}, {0, -1}}), 2, d, v));
    // In ascending order -1 comes before 3, so the unit vectors come out exchanged.
    EXPECT_EQ(d, (std::vector<double>{0.0, -1.0, 3.0}));
    expectmatrix(v, M({{0, 1}, {1, 0}}));
    ASSERT_TRUE(eigensystem(M({{2.0}}), 1, d, v));
    EXPECT_EQ(d, (std::vector<double>{0.0, 2.0}));
    expectmatrix(v, M({{1}}));
}

TEST(Linalg, EigenSystemRefusesUnfitMatrix) {
    // Both outputs start filled, to show that a failure clears them and leaves no old result to be
    // taken for a new one.
    std::vector<double> d = {1, 2, 3};
    TMatrix v = zeromatrix(2, 2);
    EXPECT_FALSE(eigensystem(zeromatrix(2, 3), 2, d, v));
    EXPECT_TRUE(d.empty());
    EXPECT_TRUE(v.empty());
    // The order asked for is larger than the matrix.
    EXPECT_FALSE(eigensystem(zeromatrix(2, 2), 3, d, v));
    EXPECT_FALSE(eigensystem(M({{INFINITY, 0}, {0, 1}}), 2, d, v));
    EXPECT_FALSE(eigensystem(TMatrix(), 0, d, v));
}

TEST(Linalg, SortEigenDescendingStableAndColumnsAlike) {
    // Column j holds j in every row, so the permutation can be read off.
    std::vector<double> d = {0.0, 1.0, 3.0, 2.0, 3.0};
    TMatrix v = M({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
    ASSERT_TRUE(sorteigen(d, v, 4));
    // The two values of 3 stood in places 2 and 4 and keep that order, so the columns come out as
    // 2, 4, 3, 1.
    EXPECT_EQ(d, (std::vector<double>{0.0, 3.0, 3.0, 2.0, 1.0}));
    expectmatrix(v, M({{2, 4, 3, 1}, {2, 4, 3, 1}, {2, 4, 3, 1}, {2, 4, 3, 1}}));

    // NaN compares false with everything, so it needs a rule of its own: it goes last, behind 5
    // and 1, and its column goes with it.
    std::vector<double> withnan = {0.0, NAN, 1.0, 5.0};
    TMatrix w = M({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    ASSERT_TRUE(sorteigen(withnan, w, 3));
    EXPECT_EQ(withnan[1], 5.0);
    EXPECT_EQ(withnan[2], 1.0);
    EXPECT_TRUE(std::isnan(withnan[3]));
    expectmatrix(w, M({{3, 2, 1}, {3, 2, 1}, {3, 2, 1}}));

    std::vector<double> shortd = {0.0, 1.0};
    // The vector is too short for order 4, and in the next call the matrix is too small. A refused
    // sort leaves the values as they were.
    EXPECT_FALSE(sorteigen(shortd, v, 4));
    EXPECT_FALSE(sorteigen(d, w, 4));
    EXPECT_EQ(shortd, (std::vector<double>{0.0, 1.0}));
}

TEST(Linalg, EigenThenSortGivesDescendingEigenpairs) {
    // The covariance of the discriminant learner goes through both in turn.
    const TMatrix a = M({{4, 1, 0}, {1, 3, 0}, {0, 0, 7}});
    std::vector<double> d;
    TMatrix v;
    // The order of calls matters: eigensystem gives ascending values, and sorteigen then turns
    // values and columns round together.
    ASSERT_TRUE(eigensystem(a, 3, d, v));
    ASSERT_TRUE(sorteigen(d, v, 3));
    const double s = std::sqrt(5.0);
    EXPECT_NEAR(d[1], 7.0, 1e-14);
    // The upper left block has trace 7 and determinant 4*3 - 1*1 = 11, so its eigenvalues are (7 ±
    // sqrt(49 - 44)) / 2, about 4.62 and 2.38.
    EXPECT_NEAR(d[2], (7 + s) / 2, 1e-14);
    EXPECT_NEAR(d[3], (7 - s) / 2, 1e-14);
    // Column 1 is e3; each column still solves A v = d v.
    EXPECT_NEAR(v(3, 1), 1.0, 1e-14);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) {
            double av = 0.0;
            for (int k = 1; k <= 3; ++k) av += a(i, k) * v(k, j);
            // This would fail if the values had been sorted without their columns.
            EXPECT_NEAR(av, d[j] * v(i, j), 1e-13);
        }
}
