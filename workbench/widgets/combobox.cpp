/*
 * Ties the item index of an editable combo to the text in its field and carries that text across
 * changes of a shared model. Before rows come or go, keepshown notes the shown item as a
 * persistent index, or else the typed text; restoreshown puts it back afterwards. The signal
 * changed hangs on activated and textEdited, which Qt emits for user actions alone.
 */
#include "workbench/widgets/combobox.h"

#include <QLineEdit>

namespace varno {

TComboBox::TComboBox(const QStringList& items, QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addItems(items);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, &TComboBox::changed);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::changed);
}

// Typing can leave currentIndex on the old item, so the index counts only while its text equals
// the field's.
int TComboBox::itemIndex() const {
    const int index = currentIndex();
    return index >= 0 && itemText(index) == currentText() ? index : -1;
}

void TComboBox::setItemIndex(int index) {
    if (index < -1 || index >= count()) return;
    setCurrentIndex(index);
    // When the index is already -1, setCurrentIndex does nothing, so a typed text has to be
    // cleared here.
    if (index == -1) setEditText(QString());
}

void TComboBox::setlist(QAbstractItemModel& model) {
    setModel(&model);
    setItemIndex(-1);
    // After the combo's own handlers, which may choose another item.
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, &TComboBox::keepshown);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TComboBox::keepshown);
    connect(&model, &QAbstractItemModel::rowsInserted, this, &TComboBox::restoreshown);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &TComboBox::restoreshown);
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { setItemIndex(-1); });
}

void TComboBox::keepshown() {
    const int index = itemIndex();
    shown_ = index >= 0 ? QPersistentModelIndex(model()->index(index, modelColumn(), rootModelIndex()))
                        : QPersistentModelIndex();
    typed_ = index >= 0 ? QString() : currentText();
}

void TComboBox::restoreshown() {
    if (shown_.isValid()) {
        setCurrentIndex(shown_.row());
    } else {
        // If the shown item was removed, typed_ is empty and this empties the field.
        setCurrentIndex(-1);
        setEditText(typed_);
    }
}

}  // namespace varno
