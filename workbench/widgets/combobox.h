#pragma once
// An editable list of fixed items. Its item index is the item whose text the
// field shows, -1 when the field shows a text that is none of them (typed, or
// nothing chosen yet); choosing an item or typing tells the handler, while the
// program's own choice does not.
#include <QComboBox>
#include <QStringList>

namespace varno {

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(const QStringList& items = {}, QWidget* parent = nullptr);

    int itemIndex() const;
    // Chooses the item (-1: none, the field emptied) without telling the handler.
    void setItemIndex(int index);
    // Replaces the items; none is chosen.
    void setitems(const QStringList& items);

signals:
    // The user chose an item or typed into the field.
    void changed();
};

}  // namespace varno
