#pragma once
// An editable list of fixed items. Its item index is the item whose text the
// field shows, -1 when the field shows a text that is none of them (typed, or
// nothing chosen yet); choosing an item or typing tells the handler, while the
// program's own choice does not.
#include <QComboBox>
#include <QPersistentModelIndex>
#include <QStringList>

namespace varno {

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(const QStringList& items = {}, QWidget* parent = nullptr);

    int itemIndex() const;
    // Chooses the item (-1: none, the field emptied) without telling the handler.
    void setItemIndex(int index);
    // Shows the items of a model that other lists share; none is chosen.
    // Rows added or removed elsewhere leave the field as it was: the item it
    // shows stays shown, a typed text stays, and when the item shown goes the
    // field is emptied; the model made anew empties it too. Nothing is
    // chosen for the user.
    void setlist(QAbstractItemModel& model);

signals:
    // The user chose an item or typed into the field.
    void changed();

private:
    void keepshown();
    void restoreshown();

    QPersistentModelIndex shown_;
    QString typed_;
};

}  // namespace varno
