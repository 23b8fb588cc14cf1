/*
 * Trains a linear discriminant between two groups of rows and tells which side of it a row falls
 * on. Training centres the rows, projects them on the leading eigenvectors of the pooled
 * covariance scaled to unit variance, and finds Fisher's direction and a threshold there. trainlda
 * computes the eigensystem and hands it to trainfromeigen, which can also be given one directly.
 * ldaside repeats the projection, so it needs the same centre as the training.
 */
#include "learners/discriminant.h"

#include <cmath>

#include "platform/linalg.h"
#include "platform/numbertext.h"

namespace varno {

namespace {

bool finite(const TMatrix& a) { return !a.empty() && a.cells().allFinite(); }

// The sum in row order of the outer products of each row's difference from
// the mean row, divided by count - 1 when that is above 0.
TMatrix groupscatter(const TMatrix& x, const TMatrix& mean) {
    const int n = x.cols();
    TMatrix s = zeromatrix(n, n);
    if (x.rows() == 0) return s;
    std::vector<double> d(static_cast<std::size_t>(n) + 1, 0.0);
    for (int r = 1; r <= x.rows(); ++r) {
        for (int i = 1; i <= n; ++i) d[static_cast<std::size_t>(i)] = x(r, i) - mean(1, i);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) s(i, j) += d[static_cast<std::size_t>(i)] * d[static_cast<std::size_t>(j)];
    }
    // A single row has no spread and keeps its zero matrix, which avoids dividing by 0.
    if (x.rows() - 1 > 0) s = matdivscalar(s, x.rows() - 1);
    return s;
}

// The rows of x less the centre row, times the transform: the projected group.
TMatrix project(const TMatrix& x, const TMatrix& centre, const TMatrix& transform) {
    TMatrix shifted(x.rows(), x.cols());
    for (int r = 1; r <= x.rows(); ++r)
        for (int i = 1; i <= x.cols(); ++i) shifted(r, i) = x(r, i) - centre(1, i);
    return matmul(shifted, transform);
}

}  // namespace

TMatrix meanrow(const TMatrix& x) {
    // No rows give an empty matrix instead of a division by 0; callers must test for it.
    if (x.empty() || x.rows() == 0) return {};
    TMatrix m(1, x.cols());
    for (int r = 1; r <= x.rows(); ++r)
        for (int i = 1; i <= x.cols(); ++i) m(1, i) += x(r, i);
    return matdivscalar(m, x.rows());
}

TMatrix pooledcovariance(const TMatrix& x1, const TMatrix& x2) {
    if (x1.empty() || x2.empty() || x1.cols() != x2.cols()) return {};
    const int n = x1.cols();
    const int c1 = x1.rows(), c2 = x2.rows();
    const TMatrix s1 = c1 > 0 ? groupscatter(x1, meanrow(x1)) : zeromatrix(n, n);
    const TMatrix s2 = c2 > 0 ? groupscatter(x2, meanrow(x2)) : zeromatrix(n, n);
    // Each group's covariance is weighted by its row count: variances 4 and 0 from 3 rows and 1
    // row pool to 12 / 4 = 3.
    return matdivscalar(matadd(matmulscalar(s1, c1), matmulscalar(s2, c2)), c1 + c2);
}

int componentcount(const std::vector<double>& d, int n, bool pcaalways) {
    double product = 1.0;
    bool nonpositive = false;
    for (int i = 1; i <= n; ++i) {
        product *= d[static_cast<std::size_t>(i)];
        nonpositive = nonpositive || d[static_cast<std::size_t>(i)] <= 0.0;
    }
    // The product also shrinks with the number of inputs: ten eigenvalues of 0.01 give 1e-20 and
    // count as near-singular.
    const bool nearsingular = -1e-15 < product && product < 1e-15;
    // A square root of an eigenvalue at or below 0 would scale nothing to unit
    // variance: collinear inputs (one-hot columns) reduce like a near-singular
    // covariance.
    if (!nearsingular && !pcaalways && !nonpositive) return n;
    double total = 0.0;
    for (int i = 1; i <= n; ++i) total += d[static_cast<std::size_t>(i)];
    int k = 0;
    double acc = 0.0;
    // Takes leading eigenvalues until they hold 0.9 of the total, so d must be sorted from the
    // largest down. For 7, 2.5 and 0.5 the bound is 9, and k is 2. A total at or below 0 gives 0,
    // which trainfromeigen refuses.
    while (0.9 * total > acc && k < n) {
        ++k;
        acc += d[static_cast<std::size_t>(k)];
    }
    return k;
}

std::optional<double> fisherdirection(TMatrix& S, TMatrix& W, const TMatrix& m1, const TMatrix& m2) {
    const TMatrix inverse = matinverse(S);
    const TMatrix w = matmul(inverse, matsub(m1, m2));
    const std::optional<double> f = scalarof(matmul(transpose(matadd(m1, m2)), w));
    // S and W are replaced only after every result proves finite, so a failure leaves both as they
    // were.
    if (!finite(inverse) || !finite(w) || !f || !std::isfinite(*f)) return std::nullopt;
    S = inverse;
    W = w;
    return f;
}

std::optional<Tldatraining> trainlda(const TMatrix& x1, const TMatrix& x2, const TMatrix& centre, bool pcaalways) {
    const TMatrix S = pooledcovariance(x1, x2);
    if (S.empty()) return std::nullopt;
    const int n = S.rows();
    std::vector<double> d;
    TMatrix v = zeromatrix(n, n);
    // Sorting comes before trainfromeigen because that takes the first k eigenvectors as the
    // leading ones.
    if (!eigensystem(S, n, d, v) || !sorteigen(d, v, n)) return std::nullopt;
    return trainfromeigen(x1, x2, centre, d, v, pcaalways);
}

std::optional<Tldatraining> trainfromeigen(const TMatrix& x1, const TMatrix& x2, const TMatrix& centre,
                                           const std::vector<double>& d, const TMatrix& v, bool pcaalways) {
    const int n = v.rows();
    const int c1 = x1.rows(), c2 = x2.rows();
    if (c1 == 0 || c2 == 0 || x1.cols() != n || x2.cols() != n || centre.cols() != n ||
        d.size() < static_cast<std::size_t>(n) + 1)
        return std::nullopt;
    Tldatraining t;
    t.components = componentcount(d, n, pcaalways);
    const int k = t.components;
    if (k == 0) return std::nullopt;
    TMatrix scale = zeromatrix(k, k);
    for (int i = 1; i <= k; ++i) {
        // Written as a negation so that NaN is refused along with zero and negative eigenvalues;
        // an eigenvalue of 4 is scaled by 0.5.
        if (!(d[static_cast<std::size_t>(i)] > 0.0)) return std::nullopt;
        scale(i, i) = 1.0 / std::sqrt(d[static_cast<std::size_t>(i)]);
    }
    t.transform = matmul(submatrix(v, 1, n, 1, k), scale);
    if (!finite(t.transform)) return std::nullopt;

    const TMatrix z1 = project(x1, centre, t.transform);
    const TMatrix z2 = project(x2, centre, t.transform);
    TMatrix S = pooledcovariance(z1, z2);
    const TMatrix m1 = transpose(meanrow(z1));
    const TMatrix m2 = transpose(meanrow(z2));
    const double p2 = static_cast<double>(c2) / (c1 + c2);
    const double p1 = static_cast<double>(c1) / (c1 + c2);
    const std::optional<double> f = fisherdirection(S, t.W, m1, m2);
    if (!f) return std::nullopt;
    // Groups of equal size put the threshold midway between the projected means. A second group
    // twice the size of the first adds log2(2) = 1.
    const double threshold = std::log2(p2 / p1) + 0.5 * *f;
    if (!std::isfinite(threshold)) return std::nullopt;
    // The threshold is passed through its 15-digit text, so the value used for splitting is the
    // one that text reads back as.
    const std::optional<double> kept = parsereal(formatgeneral(threshold, 15));
    if (!kept) return std::nullopt;
    t.threshold = *kept;
    return t;
}

std::optional<double> projecteddiscriminant(const TMatrix& x, const TMatrix& centre, const Tldatraining& t) {
    return scalarof(matmul(matmul(matsub(x, centre), t.transform), t.W));
}

bool ldaside(const TMatrix& x, const TMatrix& centre, const Tldatraining& t) {
    const std::optional<double> v = projecteddiscriminant(x, centre, t);
    // The direction is built from the first mean less the second, so low values lie towards the
    // second group. A row without a value gives false, like one above the threshold.
    return v && *v <= t.threshold;
}

}  // namespace varno
