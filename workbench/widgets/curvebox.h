#pragma once
// A box that draws a curve of a learner's page: an accuracy curve (percent
// by tree size, with its percent scale, its gauge showing the last point) or
// an error curve (the largest value touching the top). The box keeps its own
// copy, since a run changes its curves while it grows.
#include <QFrame>
#include <QPoint>
#include <optional>
#include <vector>

#include "core/tree/curve.h"

class QProgressBar;

namespace varno {

// The line of an accuracy curve on a box W by H: from (0, H) to each
// non-zero entry i, at (round(i W / last), H - round(curve[i] H / 100)),
// last the highest non-zero entry; none when every entry is 0.
std::optional<std::vector<QPoint>> accuracyline(const Tcurve& curve, int width, int height);
// The line of the first n values of an error curve (used from 1): from
// (0, H) to (round(i W / n), round((1 - values[i] / largest) H)); none when
// n exceeds the values, is below 1, or the largest value is not above 0.
std::optional<std::vector<QPoint>> errorline(const std::vector<double>& values, int n, int width, int height);

class Curvebox : public QFrame {
    Q_OBJECT
public:
    explicit Curvebox(QWidget* parent = nullptr);

    // An accuracy curve, with the gauge that shows its last point.
    void showaccuracy(const Tcurve& curve, QProgressBar* gauge);
    void showerrors(const std::vector<double>& values);
    // Nothing drawn, as a page without a run shows.
    void clearcurve();

    const Tcurve& accuracy() const { return accuracy_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Kind { none, accuracy, errors };
    Kind kind_ = Kind::none;
    Tcurve accuracy_;
    std::vector<double> errors_;
};

}  // namespace varno
