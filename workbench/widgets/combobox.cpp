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

int TComboBox::itemIndex() const {
    const int index = currentIndex();
    return index >= 0 && itemText(index) == currentText() ? index : -1;
}

void TComboBox::setItemIndex(int index) {
    if (index < -1 || index >= count()) return;
    setCurrentIndex(index);
    if (index == -1) setEditText(QString());
}

void TComboBox::setitems(const QStringList& items) {
    clear();
    addItems(items);
    setCurrentIndex(-1);
}

}  // namespace varno
