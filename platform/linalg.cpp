#include "platform/linalg.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace varno {
namespace {

// Eigen sizes the blocks of its blocked algorithms (the Householder steps of
// the eigen-decomposition among them) from the processor's cache sizes, and
// the blocks decide the order in which sums are taken. Fixed sizes make those
// sums, and so every last digit, the same on every machine. Set once, before
// the first operation of this layer runs, from whichever thread comes first.
void fixblocksizes() {
    static const bool fixed = [] {
        Eigen::setCpuCacheSizes(32 * 1024, 256 * 1024, 8 * 1024 * 1024);
        return true;
    }();
    (void)fixed;
}

// The matrix without its row and column 0.
auto body(const TMatrix& m) { return m.cells().bottomRightCorner(m.rows(), m.cols()); }
auto body(TMatrix& m) { return m.cells().bottomRightCorner(m.rows(), m.cols()); }

TMatrix frombody(const Eigen::MatrixXd& b) {
    TMatrix m(static_cast<int>(b.rows()), static_cast<int>(b.cols()));
    body(m) = b;
    return m;
}

bool sameshape(const TMatrix& a, const TMatrix& b) {
    return !a.empty() && !b.empty() && a.rows() == b.rows() && a.cols() == b.cols();
}

bool allfinite(const TMatrix& a) { return body(a).allFinite(); }

// Largest component positive; of equal magnitudes the first one found counts.
void fixsign(Eigen::Ref<Eigen::VectorXd> v) {
    Eigen::Index largest = 0;
    for (Eigen::Index i = 1; i < v.size(); ++i)
        if (std::abs(v(i)) > std::abs(v(largest))) largest = i;
    if (v.size() > 0 && v(largest) < 0.0) v = -v;
}

}  // namespace

TMatrix zeromatrix(int rows, int cols) { return TMatrix(rows, cols); }

TMatrix copymatrix(const TMatrix& a) { return a; }

TMatrix transpose(const TMatrix& a) {
    if (a.empty()) return {};
    return frombody(body(a).transpose());
}

TMatrix matadd(const TMatrix& a, const TMatrix& b) {
    if (!sameshape(a, b)) return {};
    return frombody(body(a) + body(b));
}

TMatrix matsub(const TMatrix& a, const TMatrix& b) {
    if (!sameshape(a, b)) return {};
    return frombody(body(a) - body(b));
}

TMatrix matmul(const TMatrix& a, const TMatrix& b) {
    if (a.empty() || b.empty() || a.cols() != b.rows()) return {};
    // Element by element, not through the cache-blocked product: each element
    // is summed in the same order whatever the machine.
    return frombody(body(a).lazyProduct(body(b)));
}

TMatrix matmulscalar(const TMatrix& a, double s) {
    if (a.empty()) return {};
    return frombody(body(a) * s);
}

TMatrix matdivscalar(const TMatrix& a, double s) {
    if (a.empty() || s == 0.0) return {};
    return frombody(body(a) / s);
}

TMatrix matinverse(const TMatrix& a) {
    if (a.empty() || a.rows() != a.cols() || !allfinite(a)) return {};
    const int k = a.rows();
    if (k == 0) return zeromatrix(0, 0);
    fixblocksizes();
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(body(a));
    if (!lu.isInvertible()) return {};
    // One column at a time: a vector right-hand side takes the unblocked solver.
    TMatrix inverse(k, k);
    Eigen::VectorXd unit = Eigen::VectorXd::Zero(k);
    for (int j = 0; j < k; ++j) {
        unit(j) = 1.0;
        body(inverse).col(j) = lu.solve(unit);
        unit(j) = 0.0;
    }
    if (!allfinite(inverse)) return {};
    return inverse;
}

TMatrix submatrix(const TMatrix& a, int r1, int r2, int c1, int c2) {
    if (a.empty()) return {};
    const bool rowsfit = r1 >= 1 && r2 >= r1 - 1 && r2 <= a.rows();
    const bool colsfit = c1 >= 1 && c2 >= c1 - 1 && c2 <= a.cols();
    if (!rowsfit || !colsfit) return {};
    return frombody(a.cells().block(r1, c1, r2 - r1 + 1, c2 - c1 + 1));
}

std::optional<double> scalarof(const TMatrix& a) {
    if (a.empty() || a.rows() != 1 || a.cols() != 1) return std::nullopt;
    return a(1, 1);
}

bool eigensystem(const TMatrix& a, int n, std::vector<double>& d, TMatrix& v) {
    if (a.empty() || n < 0 || a.rows() != n || a.cols() != n || !allfinite(a)) {
        d.clear();
        v = TMatrix();
        return false;
    }
    d.assign(static_cast<std::size_t>(n) + 1, 0.0);
    v = zeromatrix(n, n);
    if (n == 0) return true;
    fixblocksizes();
    const Eigen::MatrixXd symmetric = (body(a) + body(a).transpose()) / 2.0;
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(symmetric);
    if (solver.info() != Eigen::Success) {
        d.clear();
        v = TMatrix();
        return false;
    }
    for (int j = 0; j < n; ++j) d[static_cast<std::size_t>(j) + 1] = solver.eigenvalues()(j);
    body(v) = solver.eigenvectors();
    for (int j = 1; j <= n; ++j) fixsign(body(v).col(j - 1));
    return true;
}

bool sorteigen(std::vector<double>& d, TMatrix& v, int n) {
    if (n < 0 || d.size() < static_cast<std::size_t>(n) + 1 || v.empty() || v.rows() != n || v.cols() != n)
        return false;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    // Descending, NaN last; stable, so equal eigenvalues keep their order.
    std::stable_sort(order.begin(), order.end(), [&d](int x, int y) {
        const double dx = d[static_cast<std::size_t>(x)], dy = d[static_cast<std::size_t>(y)];
        if (std::isnan(dx)) return false;
        if (std::isnan(dy)) return true;
        return dx > dy;
    });
    const std::vector<double> oldd(d);
    const TMatrix oldv(v);
    for (int j = 1; j <= n; ++j) {
        const int from = order[static_cast<std::size_t>(j) - 1];
        d[static_cast<std::size_t>(j)] = oldd[static_cast<std::size_t>(from)];
        v.cells().col(j) = oldv.cells().col(from);
    }
    return true;
}

}  // namespace varno
