/*
 * Draws a tree outline as labelled ellipses joined by lines and works out how much room that
 * takes. showtree stores the outline and sets the minimum size from roomneeded, and each paint
 * passes the outline with the widget's current size to drawtree. Measuring and drawing both go
 * through labelfont, so the room reserved matches the font the labels are drawn in.
 */
#include "workbench/widgets/treepicture.h"

#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "workbench/widgets/qtext.h"

namespace varno {
namespace {

// Room kept between two boxes or labels of a row, and between two rows.
constexpr int kRowspacing = 16;
constexpr int kLevelspacing = 16;
// A label fits in its box with this much room; a longer one is set smaller,
// down to kSmallestlabel pixels, and only then stands out of its box.
constexpr int kLabelroom = kBoxwidth - 6;
constexpr double kSmallestlabel = 8.0;

}  // namespace

QFont labelfont(const QFont& font, QPaintDevice* device, const QString& text) {
    const double width = QFontMetricsF(font, device).horizontalAdvance(text);
    if (width <= kLabelroom) return font;
    // pixelSize is -1 for a font set in points, so the size is then converted: 9 points at 96 dots
    // per inch are 12 pixels.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device->logicalDpiY() / 72.0;
    QFont smaller = font;
    // The size shrinks in proportion and is rounded down so that it does not end up too wide: with
    // 74 pixels of room, a label 100 wide at 16 pixels is set at 11.
    smaller.setPixelSize(static_cast<int>(std::max(kSmallestlabel, std::floor(pixels * kLabelroom / width))));
    return smaller;
}

void drawnode(QPainter& painter, int x, int y, const QString& text) {
    painter.setPen(Qt::black);
    // The whole inside is white, whatever the label's width.
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(x, y, kBoxwidth, kBoxheight));
    // The font is put back at the end; otherwise a shrunken one would be the starting font of the
    // next label.
    const QFont font = painter.font();
    painter.setFont(labelfont(font, painter.device(), text));
    const QFontMetrics metrics = painter.fontMetrics();
    // Negative for a label wider than the box, which then stands out equally on both sides: a
    // width of 100 in a box of 80 gives -10.
    const int dx = (kBoxwidth - metrics.horizontalAdvance(text)) / 2;
    const int dy = (kBoxheight - metrics.height()) / 2;
    painter.drawText(QPoint(x + dx, y + dy + metrics.ascent()), text);
    painter.setFont(font);
}

void drawtree(QPainter& painter, const Treeoutline& outline, int width, int height) {
    // The places are paired with the outline's nodes by index, so both must have the same order.
    const std::vector<Boxplace> places = layouttree(outline, width, height);
    std::vector<QString> labels;
    labels.reserve(outline.nodes.size());
    for (const Treeoutline::Node& node : outline.nodes) labels.push_back(qtext(node.label));
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Boxplace& box = places[i];
        if (const int parent = outline.nodes[i].parent; parent >= 0) {
            const Boxplace& above = places[static_cast<std::size_t>(parent)];
            painter.setPen(Qt::black);
            // The line runs from centre to centre and would cross both labels. Drawing the parent
            // again and then the child covers its two ends.
            painter.drawLine(above.centrex(), above.centrey(), box.centrex(), box.centrey());
            drawnode(painter, above.x, above.y, labels[static_cast<std::size_t>(parent)]);
        }
        drawnode(painter, box.x, box.y, labels[i]);
    }
}

Treepaintbox::Treepaintbox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void Treepaintbox::showtree(Treeoutline outline) {
    outline_ = std::move(outline);
    setMinimumSize(roomneeded());
    update();
}

QSize Treepaintbox::roomneeded() {
    if (outline_.empty()) return {0, 0};
    // One width per level, at least that of a box; levels count from 1, hence the level - 1 below.
    std::vector<int> widest(outline_.levelcounts.size(), kBoxwidth);
    for (const Treeoutline::Node& node : outline_.nodes) {
        const QString label = qtext(node.label);
        const QFontMetrics metrics(labelfont(font(), this, label), this);
        int& w = widest[static_cast<std::size_t>(node.level - 1)];
        w = std::max(w, metrics.horizontalAdvance(label));
    }
    int width = 0;
    // Every node of a level is given the level's widest label plus the spacing: three nodes with
    // nothing wider than an 80 pixel box need 3 * (80 + 16) = 288.
    for (std::size_t level = 0; level < widest.size(); ++level)
        width = std::max(width, outline_.levelcounts[level] * (widest[level] + kRowspacing));
    return {width, outline_.depth() * (kBoxheight + kLevelspacing)};
}

void Treepaintbox::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (outline_.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawtree(painter, outline_, width(), height());
}

}  // namespace varno
