#include "workbench/widgets/curvebox.h"

#include <QPainter>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace varno {
namespace {

// To the nearest integer, halves to the even one.
int nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

std::optional<std::vector<QPoint>> accuracyline(const Tcurve& curve, int width, int height) {
    int last = 0;
    for (int i = curve.points(); i >= 1; --i)
        if (curve.at(i) != 0) {
            last = i;
            break;
        }
    if (last == 0) return std::nullopt;
    std::vector<QPoint> line{QPoint(0, height)};
    for (int i = 1; i <= last; ++i)
        if (curve.at(i) != 0)
            line.emplace_back(nearest(double(i) * width / last), height - nearest(double(curve.at(i)) * height / 100.0));
    return line;
}

std::optional<std::vector<QPoint>> errorline(const std::vector<double>& values, int n, int width, int height) {
    if (n < 1 || static_cast<std::size_t>(n) >= values.size()) return std::nullopt;
    const double scale = *std::max_element(values.begin() + 1, values.end());
    if (!(scale > 0.0)) return std::nullopt;
    std::vector<QPoint> line{QPoint(0, height)};
    for (int i = 1; i <= n; ++i)
        line.emplace_back(nearest(double(i) * width / n),
                          nearest((1.0 - values[static_cast<std::size_t>(i)] / scale) * height));
    return line;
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
    if (gauge) {
        for (int i = curve.points(); i >= 1; --i)
            if (curve.at(i) != 0) {
                gauge->setValue(curve.at(i));
                break;
            }
    }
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
    const QRect area = contentsRect();
    const int width = area.width();
    const int height = area.height();
    QPainter painter(this);
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    if (kind_ == Kind::accuracy) {
        const auto line = accuracyline(accuracy_, width, height);
        if (!line) return;
        painter.setPen(Qt::red);
        const int t = height / 10;
        for (int k = 1; k <= 9; ++k) {
            // The text's top at H - k t - t div 2.
            painter.drawText(QPoint(0, height - k * t - t / 2 + painter.fontMetrics().ascent()), QString::number(k * 10));
            painter.drawLine(0, height - k * t, 5, height - k * t);
        }
        painter.drawPolyline(line->data(), static_cast<int>(line->size()));
    } else if (kind_ == Kind::errors) {
        const auto line = errorline(errors_, static_cast<int>(errors_.size()) - 1, width, height);
        if (!line) return;
        painter.setPen(palette().color(QPalette::Text));
        painter.drawPolyline(line->data(), static_cast<int>(line->size()));
    }
}

}  // namespace varno
