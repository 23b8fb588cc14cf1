#pragma once
// Matrix algebra on the 1-based TMatrix. Every operation returns a new matrix
// and leaves its operands unchanged; the operations share nothing between
// calls, so runs may call them from their own threads at once.
//
// Unfit operands never crash: an operand that holds no matrix, shapes that do
// not fit, a division by zero and a singular inverse all give a result that
// holds no matrix (TMatrix::empty()). Such a result is itself an unfit operand,
// so a failure travels through a chain of operations to the one check at its
// end. Matrices with zero rows or columns are ordinary shapes: an n x 0 matrix
// times a 0 x 1 matrix is the n x 1 zero matrix.
//
// Results are the same on every machine running the same build: products sum
// each element in a fixed order, independent of the machine's cache sizes.
#include <optional>
#include <vector>

#include "platform/matrix.h"

namespace varno {

// A rows x cols matrix of 0.0; no matrix for a negative size.
TMatrix zeromatrix(int rows, int cols);

// An independent copy of a.
TMatrix copymatrix(const TMatrix& a);

// The c x r transpose of an r x c matrix.
TMatrix transpose(const TMatrix& a);

// a + b and a - b element by element; a and b of the same shape.
TMatrix matadd(const TMatrix& a, const TMatrix& b);
TMatrix matsub(const TMatrix& a, const TMatrix& b);

// The r x c product of an r x m matrix and an m x c matrix.
TMatrix matmul(const TMatrix& a, const TMatrix& b);

// Every element times s, and divided by s; a division by 0.0 gives no matrix.
TMatrix matmulscalar(const TMatrix& a, double s);
TMatrix matdivscalar(const TMatrix& a, double s);

// The inverse of a square matrix. No matrix when a is not square, holds a
// value that is not finite, or is singular: its full-pivot LU decomposition
// has a pivot no larger than k * machine epsilon times its largest pivot.
// The inverse of a 0 x 0 matrix is the 0 x 0 matrix.
TMatrix matinverse(const TMatrix& a);

// Rows r1..r2 and columns c1..c2 of a, renumbered from 1: a (r2-r1+1) x
// (c2-c1+1) matrix. r2 = r1-1 (or c2 = c1-1) selects no row (no column). No
// matrix when a range reaches outside a.
TMatrix submatrix(const TMatrix& a, int r1, int r2, int c1, int c2);

// The [1][1] element of a 1 x 1 matrix, the scalar result of a product;
// nothing for any other shape.
std::optional<double> scalarof(const TMatrix& a);

// The eigen-decomposition of the symmetric n x n matrix a: d gets n+1 entries,
// d[1..n] the eigenvalues in ascending order (d[0] = 0.0); v becomes n x n,
// column j a unit-length eigenvector of d[j]. The decomposition is of the
// symmetric part (a + a transposed) / 2, which is a itself for a symmetric a.
// Sign of each eigenvector: its component of largest magnitude is positive
// (of equal magnitudes, the first). Equal eigenvalues come in the order the
// method leaves them, the same on every run of one build.
// When a is not n x n or holds a value that is not finite, d is emptied, v
// holds no matrix and the result is false.
bool eigensystem(const TMatrix& a, int n, std::vector<double>& d, TMatrix& v);

// Reorders d[1..n] so that d[1] >= d[2] >= ... >= d[n] and permutes the
// columns of v alike, so column j stays the eigenvector of d[j]. Equal
// eigenvalues keep their order; a NaN goes last. When d has fewer than n+1
// entries or v is not n x n, nothing changes and the result is false.
bool sorteigen(std::vector<double>& d, TMatrix& v, int n);

}  // namespace varno
