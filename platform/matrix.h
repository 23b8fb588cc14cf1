#pragma once
// A dense matrix indexed from 1: an r x c matrix stores r+1 rows of c+1
// values, and row 0 and column 0 stay zero and are never read.
//
// A default-made TMatrix holds no matrix at all (empty() is true). That is the
// state of a node that has no discriminant or transform, and the result of an
// algebra operation whose operands do not fit. A matrix with zero rows or zero
// columns is a matrix like any other and is not empty().
#include <Eigen/Dense>

namespace varno {

class TMatrix {
public:
    TMatrix() = default;
    // A rows x cols matrix of 0.0; a negative size gives no matrix.
    TMatrix(int rows, int cols) {
        if (rows >= 0 && cols >= 0) cells_ = Eigen::MatrixXd::Zero(rows + 1, cols + 1);
    }

    int rows() const { return empty() ? 0 : static_cast<int>(cells_.rows()) - 1; }
    int cols() const { return empty() ? 0 : static_cast<int>(cells_.cols()) - 1; }
    bool empty() const { return cells_.size() == 0; }

    double& operator()(int r, int c) { return cells_(r, c); }
    double operator()(int r, int c) const { return cells_(r, c); }

    // The whole storage, row and column 0 included, for the algebra layer.
    Eigen::MatrixXd& cells() { return cells_; }
    const Eigen::MatrixXd& cells() const { return cells_; }

private:
    Eigen::MatrixXd cells_;
};

}  // namespace varno
