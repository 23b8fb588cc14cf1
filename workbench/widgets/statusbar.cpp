/*
 * Keeps its labels in the order they were added, so a panel's number is its index in panels_.
 * Reading a missing panel gives an empty text, whereas writing one makes the bar grow.
 */
#include "workbench/widgets/statusbar.h"

#include <QLabel>

namespace varno {

TStatusbar::TStatusbar(const std::vector<int>& widths, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (const int width : widths) addpanel(width);
}

QLabel* TStatusbar::addpanel(int width) {
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (width > 0) {
        label->setMinimumWidth(width);
        addWidget(label, 0);
    } else {
        addWidget(label, 1);
    }
    panels_.push_back(label);
    return label;
}

QString TStatusbar::panel(int index) const {
    return index >= 0 && index < panelcount() ? panels_[static_cast<std::size_t>(index)]->text() : QString();
}

void TStatusbar::setpanel(int index, const QString& text) {
    // With two panels, writing panel 4 first adds panels 2, 3 and 4, all stretching, as their
    // width is 0.
    if (index < 0) return;
    while (index >= panelcount()) addpanel(0);
    panels_[static_cast<std::size_t>(index)]->setText(text);
}

}  // namespace varno
