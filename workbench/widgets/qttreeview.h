#pragma once
// A tree view of the window as the core fills it: items numbered in the
// order they were added, each showing one node of a tree.
#include <QPointer>
#include <QTreeWidget>
#include <vector>

#include "core/run/runview.h"

namespace varno {

// The tree view's one column is as wide as its longest label, so long labels
// scroll sideways instead of being cut.
void scrollsideways(QTreeWidget& widget);

// Deletes every item of the widget without recursion: an item's destructor
// deletes its children, so a deep tree (a chain of many thousand nodes) would
// overflow the stack. The items are taken off the widget, then apart from the
// deepest level up, and each is deleted alone.
void deleteitems(QTreeWidget& widget);

class Qttreeview final : public Treeview {
public:
    explicit Qttreeview(QTreeWidget* widget) : widget_(widget) {}
    // The widget's items go before the widget itself would delete them.
    ~Qttreeview() override;
    Qttreeview(const Qttreeview&) = delete;
    Qttreeview& operator=(const Qttreeview&) = delete;

    void clear() override;
    Treeitem additem(Treeitem parent, const std::string& text, const Tnode* node) override;

    // Empties the view and shows the tree of root, one item per node in
    // pre-order, each under its parent's item.
    void showtree(const Tnode& root);
    // The node an item shows; nullptr for an item of no node.
    const Tnode* nodeof(const QTreeWidgetItem* item) const;
    QTreeWidget* widget() const { return widget_; }

private:
    QPointer<QTreeWidget> widget_;
    std::vector<QTreeWidgetItem*> items_;
    std::vector<const Tnode*> nodes_;
};

}  // namespace varno
