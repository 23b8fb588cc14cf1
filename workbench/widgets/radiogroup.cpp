/*
 * Lays out radio buttons whose group ids equal their item indexes, so the button group itself
 * holds the choice.
 */
#include "workbench/widgets/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace varno {

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    // Rounded up, filling column by column: 7 items in 3 columns make 3 rows, and item 4 sits in
    // row 1, column 1. columns must not be 0.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
        buttons_.push_back(button);
    }
    // A change toggles two buttons; only the newly checked one is told, and choosing none tells
    // nothing.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) emit clicked(id);
    });
}

int TRadioGroup::itemIndex() const { return group_->checkedId(); }

void TRadioGroup::setItemIndex(int index) {
    // Asking for -1 when nothing is chosen returns here, so checkedButton() below is not null.
    if (index < -1 || index >= count() || index == itemIndex()) return;
    if (index >= 0) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    group_->setExclusive(false);
    group_->checkedButton()->setChecked(false);
    group_->setExclusive(true);
}

}  // namespace varno
