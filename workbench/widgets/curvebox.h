#pragma once
// A box that draws a curve of a learner's page: an accuracy curve (percent
// by tree size, with its percent scale, its gauge showing the last point) or
// an error curve (the largest value touching the top), each over an axis of
// sizes (or epochs). The scale's labels stand left of the curve's area and
// the size axis's labels below it, so neither the curve nor a tick crosses a
// label; a box too small for labels shows the curve alone. The box keeps its
// own copy, since a run changes its curves while it grows.
#include <QFrame>
#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

#include "core/tree/curve.h"

class QFontMetrics;
class QProgressBar;

namespace varno {

// The line of an accuracy curve in the area plot (W by H from its top left
// corner): a point for each non-zero entry i at (round(i W / last),
// H - round(curve[i] H / 100)) from the corner, last being the highest
// non-zero entry; zero entries are skipped. None when every entry is 0.
std::optional<std::vector<QPoint>> accuracyline(const Tcurve& curve, const QRect& plot);
// The line of the first n values of an error curve (used from 1) in plot: a
// point for each i at (round(i W / n), round((1 - values[i] / largest) H));
// none when n exceeds the values, is below 1, or the largest value is not above 0.
std::optional<std::vector<QPoint>> errorline(const std::vector<double>& values, int n, const QRect& plot);
// The sizes 1..last at which a size axis of length pixels carries a label:
// the multiples of the smallest step of 1, 2 or 5 times a power of ten that
// keeps labels spacing pixels apart.
std::vector<int> sizeticks(int last, int length, int spacing);
// The percents 10..90 that a scale of height pixels labels: every ten,
// twenty or fifty, whichever first keeps labels lineheight apart; none when
// even fifty does not.
std::vector<int> percentticks(int height, int lineheight);

// Where a box of the given size draws: the curve's area, and whether the
// labels fit beside and below it. scalewidth: the widest scale label.
struct Curveframe {
    QRect plot;
    bool labels = false;
};
Curveframe curveframe(const QRect& box, const QFontMetrics& metrics, int scalewidth);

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
    const std::vector<double>& errors() const { return errors_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintaccuracy(class QPainter& painter, const QRect& box);
    void painterrors(QPainter& painter, const QRect& box);
    void paintsizeaxis(QPainter& painter, const Curveframe& frame, int last);

    enum class Kind { none, accuracy, errors };
    Kind kind_ = Kind::none;
    Tcurve accuracy_;
    std::vector<double> errors_;
};

}  // namespace varno
