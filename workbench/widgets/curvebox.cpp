/*
 * Turns curves into pixel lines and paints them over an axis of sizes. The show functions copy the
 * data, set the kind and ask for a repaint; paintEvent then picks the painter for that kind. Each
 * painter takes the plot area from curveframe and the points from accuracyline or errorline, and
 * leaves before drawing the axis when there is no line. Size ticks and curve points are rounded in
 * the same way over the same last size, so a tick stands exactly under its point.
 */
#include "workbench/widgets/curvebox.h"

#include <QPainter>
#include <QProgressBar>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/numbertext.h"
#include "workbench/widgets/qtext.h"

namespace varno {
namespace {

// To the nearest integer, halves to the even one.
int nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

constexpr int kTick = 4;      // length of a tick outside the curve's area
constexpr int kLabelgap = 3;  // between a label and its tick
constexpr int kMargin = 4;    // kept free around the whole picture

// Searches from the top down, so zero entries in between do not cut the curve short; 0 means that
// every entry is 0.
int lastpoint(const Tcurve& curve) {
    for (int i = curve.points(); i >= 1; --i)
        if (curve.at(i) != 0) return i;
    return 0;
}

// A single point has no line to show; it shows as a dot.
void drawline(QPainter& painter, const std::vector<QPoint>& line) {
    if (line.size() == 1)
        painter.drawEllipse(line.front(), 2, 2);
    else
        painter.drawPolyline(line.data(), static_cast<int>(line.size()));
}

}  // namespace

// In a plot 200 wide and 100 high, with last = 50, an entry of 80 at size 25 lies 25 * 200 / 50 =
// 100 to the right and 100 - 80 = 20 down.
std::optional<std::vector<QPoint>> accuracyline(const Tcurve& curve, const QRect& plot) {
    const int last = lastpoint(curve);
    if (last == 0) return std::nullopt;
    const int width = plot.width();
    const int height = plot.height();
    std::vector<QPoint> line;
    for (int i = 1; i <= last; ++i)
        if (curve.at(i) != 0)
            line.emplace_back(plot.left() + nearest(double(i) * width / last),
                              plot.top() + height - nearest(double(curve.at(i)) * height / 100.0));
    return line;
}

std::optional<std::vector<QPoint>> errorline(const std::vector<double>& values, int n, const QRect& plot) {
    // Entry 0 is not used, so n values need n + 1 entries; this also ensures that the search for
    // the maximum has at least one value.
    if (n < 1 || static_cast<std::size_t>(n) >= values.size()) return std::nullopt;
    // The maximum is taken over all the values, also those after n, so the first n need not reach
    // the top.
    const double scale = *std::max_element(values.begin() + 1, values.end());
    // The negated comparison turns away a NaN scale as well as 0, by which the loop would divide.
    if (!(scale > 0.0)) return std::nullopt;
    std::vector<QPoint> line;
    for (int i = 1; i <= n; ++i)
        line.emplace_back(plot.left() + nearest(double(i) * plot.width() / n),
                          plot.top() + nearest((1.0 - values[static_cast<std::size_t>(i)] / scale) * plot.height()));
    return line;
}

// With last = 100, length = 300 and spacing = 40, a step needs step * 300 >= 4000. Steps 1, 2, 5
// and 10 fail, 20 passes, and the ticks are 20, 40, 60, 80 and 100.
std::vector<int> sizeticks(int last, int length, int spacing) {
    std::vector<int> ticks;
    if (last < 1 || length < 1) return ticks;
    const int steps[] = {1, 2, 5};
    int step = 0;
    // A power above last could yield no tick, so the search ends there and step stays 0. The
    // products are formed in long long because they can exceed an int.
    for (long long power = 1; step == 0 && power <= last; power *= 10)
        for (int s : steps)
            if (static_cast<long long>(s) * power * length >= static_cast<long long>(spacing) * last) {
                step = static_cast<int>(s * power);
                break;
            }
    if (step == 0) return ticks;
    for (int size = step; size <= last; size += step) ticks.push_back(size);
    return ticks;
}

// With a height of 120 and a line height of 14, steps of ten lie 12 pixels apart, which is too
// close; twenty gives 24, so 20, 40, 60 and 80 are labelled.
std::vector<int> percentticks(int height, int lineheight) {
    std::vector<int> ticks;
    for (int step : {10, 20, 50}) {
        if (height * step / 100 < lineheight) continue;
        for (int p = step; p < 100; p += step) ticks.push_back(p);
        break;
    }
    return ticks;
}

Curveframe curveframe(const QRect& box, const QFontMetrics& metrics, int scalewidth) {
    const QRect inner = box.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int left = scalewidth + kLabelgap + kTick;
    const int below = kTick + kLabelgap + metrics.height();
    // Labels only where the curve keeps most of the box: three lines high
    // and three labels wide at least.
    const bool labels = inner.height() - below >= 3 * metrics.height() && inner.width() - left >= 3 * scalewidth;
    if (!labels) return {inner, false};
    // Half a line above, so the top label is not cut.
    const int top = metrics.height() / 2;
    // The right side gives up one digit's width, because a label centred on the end of the axis
    // reaches past the plot.
    return {inner.adjusted(left, top, -metrics.horizontalAdvance(QStringLiteral("0")), -below), true};
}

Curvebox::Curvebox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void Curvebox::showaccuracy(const Tcurve& curve, QProgressBar* gauge) {
    kind_ = Kind::accuracy;
    accuracy_ = curve;
    // A curve without a non-zero entry leaves the gauge at its former value; a null gauge is
    // allowed.
    if (const int last = lastpoint(curve); gauge && last > 0) gauge->setValue(curve.at(last));
    update();
}

void Curvebox::showerrors(const std::vector<double>& values) {
    kind_ = Kind::errors;
    errors_ = values;
    update();
}

void Curvebox::clearcurve() {
    kind_ = Kind::none;
    accuracy_.clear();
    errors_.clear();
    update();
}

void Curvebox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (kind_ == Kind::accuracy)
        paintaccuracy(painter, contentsRect());
    else if (kind_ == Kind::errors)
        painterrors(painter, contentsRect());
}

void Curvebox::paintsizeaxis(QPainter& painter, const Curveframe& frame, int last) {
    const QRect& plot = frame.plot;
    // QRect::bottom() would be one pixel less. The curves put the value 0 at top + height, so the
    // axis must use the same sum.
    const int bottom = plot.top() + plot.height();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(plot.left(), bottom, plot.left() + plot.width(), bottom);
    painter.drawLine(plot.left(), plot.top(), plot.left(), bottom);
    if (!frame.labels) return;
    const QFontMetrics metrics = painter.fontMetrics();
    // No label has more digits than that of last, so its width plus three spaces serves as the
    // distance for every label.
    const int spacing = metrics.horizontalAdvance(qtext(formatint(last))) + 3 * metrics.horizontalAdvance(u' ');
    painter.setPen(palette().color(QPalette::Text));
    for (int size : sizeticks(last, plot.width(), spacing)) {
        const int x = plot.left() + nearest(double(size) * plot.width() / last);
        painter.drawLine(x, bottom, x, bottom + kTick);
        const QString text = qtext(formatint(size));
        // drawText takes the baseline, so the ascent is added to place the text's top just below
        // the gap.
        painter.drawText(QPoint(x - metrics.horizontalAdvance(text) / 2, bottom + kTick + kLabelgap + metrics.ascent()),
                         text);
    }
}

void Curvebox::paintaccuracy(QPainter& painter, const QRect& box) {
    const QFontMetrics metrics = painter.fontMetrics();
    // The scale's labels all have two digits, so one of them gives the width to reserve.
    const Curveframe frame = curveframe(box, metrics, metrics.horizontalAdvance(QStringLiteral("90")));
    const auto line = accuracyline(accuracy_, frame.plot);
    if (!line) return;
    paintsizeaxis(painter, frame, lastpoint(accuracy_));
    const QRect& plot = frame.plot;
    painter.setPen(Qt::red);
    if (frame.labels) {
        const std::vector<int> labelled = percentticks(plot.height(), metrics.height());
        // Every ten percent gets a tick, but only the percents chosen by percentticks get a text,
        // so a low plot keeps its full set of ticks.
        for (int p = 10; p <= 90; p += 10) {
            const int y = plot.top() + plot.height() - nearest(double(p) * plot.height() / 100.0);
            painter.drawLine(plot.left() - kTick, y, plot.left(), y);
            if (std::find(labelled.begin(), labelled.end(), p) == labelled.end()) continue;
            const QString text = qtext(formatint(p));
            painter.drawText(QPoint(plot.left() - kTick - kLabelgap - metrics.horizontalAdvance(text),
                                    y - metrics.height() / 2 + metrics.ascent()),
                             text);
        }
    }
    // Drawn last, so the curve lies over the axis and the ticks.
    drawline(painter, *line);
}

void Curvebox::painterrors(QPainter& painter, const QRect& box) {
    // Entry 0 is unused, so it is not counted; an empty vector gives -1 and nothing is drawn.
    const int n = static_cast<int>(errors_.size()) - 1;
    if (n < 1) return;
    // This must be the same maximum that errorline scales by, or the top label would not name the
    // value at the plot's upper edge. It is needed before the frame, whose left margin depends on
    // the label's width.
    const double scale = *std::max_element(errors_.begin() + 1, errors_.end());
    const QString top = qtext(formatgeneral(scale, 3));
    const QFontMetrics metrics = painter.fontMetrics();
    const Curveframe frame = curveframe(box, metrics, metrics.horizontalAdvance(top));
    const auto line = errorline(errors_, n, frame.plot);
    if (!line) return;
    paintsizeaxis(painter, frame, n);
    const QRect& plot = frame.plot;
    painter.setPen(palette().color(QPalette::Text));
    if (frame.labels) {
        const QString zero = QStringLiteral("0");
        const int bottom = plot.top() + plot.height();
        for (const auto& [y, text] : {std::pair{plot.top(), top}, std::pair{bottom, zero}}) {
            painter.drawLine(plot.left() - kTick, y, plot.left(), y);
            painter.drawText(QPoint(plot.left() - kTick - kLabelgap - metrics.horizontalAdvance(text),
                                    y - metrics.height() / 2 + metrics.ascent()),
                             text);
        }
    }
    painter.setPen(Qt::darkBlue);
    drawline(painter, *line);
}

}  // namespace varno
