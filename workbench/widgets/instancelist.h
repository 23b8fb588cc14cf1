#pragma once
// An instance list of the window (a learner page's, the View page's): its
// rows, each with the state image of its marked flag where the list shows
// them, and its sort by a clicked column with the order that column's
// feature kind gives. Each list keeps its own sort state and reads the kinds
// from the definition of what it lists, never from another page's dataset.
#include <QObject>
#include <functional>
#include <vector>

#include "workbench/engine/instancelisting.h"

class QTreeWidget;

namespace varno {

// The state image a row shows, 1 for a marked instance, 0 for another; none
// in a list without state images.
inline constexpr int kStateimagerole = Qt::UserRole + 2;

class Instancelist final : public QObject {
    Q_OBJECT
public:
    // definition: the definition whose features the list's columns show, or
    // none; the list is sorted with its kinds.
    Instancelist(QTreeWidget& list, std::function<const TData*()> definition);

    QTreeWidget& list() const { return list_; }
    Tlistsort& sortstate() { return sort_; }

    // The list emptied.
    void clear();
    // Appends the rows; with stateimages a marked row shows its image.
    void addrows(const std::vector<Tlistedrow>& rows, bool stateimages);
    // Sorts the rows with the list's sort state; rows keep their selection,
    // and rows that compare equal keep their order.
    void sort();
    // A click on the header of column `column`: the sort state follows it
    // and the list is sorted.
    void ListView1ColumnClick(int column);

    // The texts of each row in the list's order, and whether it is selected.
    std::vector<std::vector<std::string>> rowtexts() const;
    std::vector<bool> selectedrows() const;

private:
    QTreeWidget& list_;
    std::function<const TData*()> definition_;
    Tlistsort sort_;
};

}  // namespace varno
