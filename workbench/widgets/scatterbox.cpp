/*
 * Draws a text symbol for each of the node's points, which are worked out again at every paint
 * from the stored node, data and axes. setsource only keeps the two pointers and asks for a
 * repaint, so both objects must stay alive until clearsource or another setsource replaces them.
 * Nothing is cached, so a resize needs no further call.
 */
#include "workbench/widgets/scatterbox.h"

#include <QPainter>

#include "workbench/engine/instancelisting.h"
#include "workbench/widgets/qtext.h"

namespace varno {

Scatterbox::Scatterbox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void Scatterbox::setsource(const Tnode* node, const TData* data, const Tscatteraxes& axes) {
    node_ = node;
    data_ = data;
    axes_ = axes;
    update();
}

std::optional<std::vector<Tscatterpoint>> Scatterbox::points() const {
    if (!node_ || !data_) return std::nullopt;
    return scatterpoints(*node_, axes_, *data_, width(), height());
}

void Scatterbox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const auto drawn = points();
    if (!drawn) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics(painter.font());
    // Each symbol is centred on its point, so the margins keep it inside.
    for (const Tscatterpoint& point : *drawn) {
        // The box is twice the symbol's size so that its middle falls on the point: a symbol 8
        // wide and 16 high at (100, 50) gets a box from (92, 34), 16 by 32.
        const QString symbol = qtext(classsymbol(point.classindex));
        const QRect box(point.x - metrics.horizontalAdvance(symbol), point.y - metrics.height(),
                        2 * metrics.horizontalAdvance(symbol), 2 * metrics.height());
        painter.drawText(box, Qt::AlignCenter, symbol);
    }
}

}  // namespace varno
