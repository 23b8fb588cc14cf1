/*
 * Checks that a new 2 by 3 matrix reports its size and holds zero at index (0, 0).
 */
#include <gtest/gtest.h>

#include "platform/matrix.h"

TEST(Matrix, ZeroMatrixKeepsRowAndColumnZero) {
    varno::TMatrix m(2, 3);
    EXPECT_EQ(m.rows(), 2);
    EXPECT_EQ(m.cols(), 3);
    EXPECT_EQ(m(0, 0), 0.0);
}
