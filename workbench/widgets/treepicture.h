#pragma once
// A tree drawn as a page of boxes and lines: every node an ellipse in its
// 80 by 40 box with its label centred on it, each row of the tree a level,
// each box joined to its parent's by a line from centre to centre. The
// picture is drawn from the tree's outline, so it never reaches back into a
// tree that a run may release or still be growing.
#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

#include "core/tree/treelayout.h"

class QPainter;

namespace varno {

// The font of a label in its box: the font given, or a smaller one when the
// label would not fit (never below 8 pixels, so a long label may stand out).
QFont labelfont(const QFont& font, QPaintDevice* device, const QString& text);
// One box with its top left corner at (x, y): a black ellipse filled white,
// the text centred on it in its label font.
void drawnode(QPainter& painter, int x, int y, const QString& text);
// The tree of the outline on a picture width by height: the boxes as the
// layout places them, the line to each box from its parent's centre, the
// parent's box drawn again over the line's start.
void drawtree(QPainter& painter, const Treeoutline& outline, int width, int height);

// The paint box of the tree page: the picture at the box's own size.
class Treepaintbox : public QWidget {
    Q_OBJECT
public:
    explicit Treepaintbox(QWidget* parent = nullptr);

    void showtree(Treeoutline outline);
    const Treeoutline& outline() const { return outline_; }
    // The least size at which no two boxes of a level, nor their labels,
    // overlap and the rows stay apart.
    QSize roomneeded();

protected:
    void paintEvent(class QPaintEvent* event) override;

private:
    Treeoutline outline_;
};

}  // namespace varno
