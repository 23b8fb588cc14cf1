#pragma once
// The "View" page: the instances of a set of the latest run, in ListView2,
// one column per feature of the run's dataset, and the popup that shows the
// path by which the latest tree classifies one of them.
#include <QWidget>
#include <string>
#include <vector>

class QMenu;
class QTreeWidget;

namespace varno {

class Workbench;
struct Tpathlisting;

// The menu lists a classification path: at each level the children's labels,
// the path going on in the sub-menu of the child entered, and last the name
// of the class reached.
void fillpathmenu(QMenu& menu, const Tpathlisting& path);

class Viewpage final : public QWidget {
    Q_OBJECT
public:
    explicit Viewpage(Workbench& state, QWidget* parent = nullptr);

    // Empties the list and gives it these columns, in order.
    void setcolumns(const std::vector<std::string>& titles);

    // The popup of the list: how the latest run's tree classifies the
    // selected instance. Nothing is listed without a selected row, for the
    // nearest mean's list, or while the latest run is still growing its tree.
    void PopupMenu4Popup();
    QMenu* popupmenu() const { return PopupMenu4; }

private:
    Workbench& state_;
    QTreeWidget* ListView2 = nullptr;
    QMenu* PopupMenu4 = nullptr;
};

}  // namespace varno
