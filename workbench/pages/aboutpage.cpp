/*
 * Shows two centred labels in a column, the program's name in large bold type above a short
 * description; the constructor does all the work, and the page owns the labels as their parent.
 */
#include "workbench/pages/aboutpage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace varno {

Aboutpage::Aboutpage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* title = new QLabel(QStringLiteral("VARNO 1.0"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel(tr("A workbench for supervised classification.\n"
                               "Decision trees and other classifiers are grown on the datasets of the catalogue,\n"
                               "pruned, measured on test sets, run in batches and compared."),
                            this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    // With 1 part of the spare height above and 2 below, the text sits above the middle.
    layout->addStretch(2);
}

}  // namespace varno
