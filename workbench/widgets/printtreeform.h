#pragma once
// The tree page: a window of its own, shown without being modal, whose paint
// box draws one tree as a page of boxes; its popup menu prints the page. The
// page keeps the tree's outline only, so it can be redrawn, resized and
// printed after the run that grew the tree has been released.
#include <QWidget>

#include "core/data/nodes.h"

class QMenu;
class QPrinter;
class QScrollArea;

namespace varno {

class Treepaintbox;

class TPrinttreeform : public QWidget {
    Q_OBJECT
public:
    explicit TPrinttreeform(QWidget* parent = nullptr);

    // Shows the page and draws the tree below root on it.
    void showtree(const Tnode& root);
    // Prints the page as it is shown, scaled to fit the printer's page.
    void print(QPrinter& printer) const;

    Treepaintbox* Paint1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

public slots:
    // "&Print": the print dialog, then the page on the printer or the file it chose.
    void Print1Click();

private:
    QScrollArea* area_ = nullptr;
};

}  // namespace varno
