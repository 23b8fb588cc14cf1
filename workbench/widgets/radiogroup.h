#pragma once
// A titled group of radio buttons in a given number of columns, one of which
// (or none) is chosen. Choosing an item, by a click or by the program, tells
// its handler, as the option controls expect.
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace varno {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& title, const QStringList& items, int columns = 1, QWidget* parent = nullptr);

    // The chosen item, from 0; -1 when none is.
    int itemIndex() const;
    // Chooses the item; -1 chooses none. An index that names no item changes nothing.
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

signals:
    // Another item was chosen.
    void clicked(int index);

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace varno
