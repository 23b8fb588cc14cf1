#pragma once
// The popup menu of a tree view: "&Collapse Full" and "&Expand All" fold or
// unfold the selected item with all its descendants (nothing without a
// selected item), "&View as Page" draws the node found for the item selected
// last on the tree page.
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace varno {

// The item and all its descendants collapse (expand). Trees of any depth are
// walked without recursion.
void collapsefull(QTreeWidgetItem& item);
void expandfull(QTreeWidgetItem& item);

// The designer names of a popup menu and its items.
struct Treepopupnames {
    const char* menu;
    const char* collapse;
    const char* expand;
    const char* viewaspage;
};
inline constexpr Treepopupnames kPopupMenu2 = {"PopupMenu2", "CollapseFull1", "ExpandAll1", "Print1"};
inline constexpr Treepopupnames kPopupMenu5 = {"PopupMenu5", "MenuItem1", "MenuItem2", "Print1"};

class Treepopup final : public QObject {
    Q_OBJECT
public:
    // The menu opens over the view; viewaspage is "&View as Page".
    Treepopup(QTreeWidget& view, const Treepopupnames& names, std::function<void()> viewaspage);

    QMenu* menu() const { return menu_; }
    // The "&Availability" item of a multivariate page, third in the menu,
    // with its own sub-menu, which the page fills at each node selection.
    QAction* addavailability();

    void CollapseFull1Click();
    void ExpandAll1Click();

private:
    QTreeWidget& view_;
    QMenu* menu_ = nullptr;
};

}  // namespace varno
