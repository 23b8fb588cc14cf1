/*
 * Shows a tree's outline in a scrolling paint box and prints it through the same drawing routine.
 * showtree() converts the nodes to an outline at once and hands it to the paint box; printing
 * later takes the outline, size and font from that box, so the paper follows the window's present
 * layout. The popup menu leads to the print dialog, and from there to print().
 */
#include "workbench/widgets/printtreeform.h"

#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>

#include "core/run/prompter.h"
#include "core/tree/treelayout.h"
#include "workbench/qtprompter.h"
#include "workbench/widgets/treepicture.h"

namespace varno {

TPrinttreeform::TPrinttreeform(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TPrinttreeform"));
    setWindowTitle(QString());
    setWindowModality(Qt::NonModal);
    resize(544, 375);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    // The paint box fills the page; a tree that needs more room scrolls.
    area_->setWidgetResizable(true);
    Paint1 = new Treepaintbox(area_);
    Paint1->setObjectName(QStringLiteral("Paint1"));
    area_->setWidget(Paint1);
    layout->addWidget(area_);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* print = PopupMenu1->addAction(tr("&Print"));
    print->setObjectName(QStringLiteral("Print1"));
    connect(print, &QAction::triggered, this, &TPrinttreeform::Print1Click);
    Paint1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Paint1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Paint1->mapToGlobal(at)); });
}

void TPrinttreeform::showtree(const Tnode& root) {
    Paint1->showtree(outlinetree(root));
    show();
    raise();
}

void TPrinttreeform::print(QPrinter& printer) const {
    QPainter painter(&printer);
    // The painter is inactive when the printer could not be started; nothing is drawn then.
    if (!painter.isActive()) return;
    const QRect page = painter.viewport();
    // At least 1, as both sizes are divisors below.
    const int width = std::max(Paint1->width(), 1);
    const int height = std::max(Paint1->height(), 1);
    // The smaller ratio makes both sides fit: a 600 by 800 box on a 6000 by 4000 page gives
    // min(10, 5) = 5, and is moved right by (6000 - 3000) / 2 = 1500. The move comes before the
    // scaling, so it counts in page units.
    const double scale = std::min(double(page.width()) / width, double(page.height()) / height);
    // Centred across the page, from its top.
    painter.translate((page.width() - scale * width) / 2.0, 0.0);
    painter.scale(scale, scale);
    // The labels keep their size against the boxes, as on the screen.
    QFont font = Paint1->font();
    // 9 points at 96 dpi become 12 pixels, which the painter then scales like the boxes. A size
    // left in points would follow the printer's resolution and be scaled on top of that. A font
    // already set in pixels reports no point size and stays.
    if (font.pointSizeF() > 0) font.setPixelSize(std::max(1, qRound(font.pointSizeF() * Paint1->logicalDpiY() / 72.0)));
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    drawtree(painter, Paint1->outline(), width, height);
}

void TPrinttreeform::Print1Click() {
    // With nobody to answer, the dialog counts as cancelled and only a line on the error stream
    // tells of it.
    if (Qtprompter::unattended()) {
        std::cerr << kCaption << ": Print [Cancel]\n";
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is made, so the dialog starts from it; a square box prints upright.
    printer.setPageOrientation(Paint1->width() > Paint1->height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() == QDialog::Accepted) print(printer);
}

}  // namespace varno
