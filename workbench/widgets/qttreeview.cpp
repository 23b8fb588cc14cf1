#include "workbench/widgets/qttreeview.h"

#include <QHeaderView>

#include "core/data/nodes.h"
#include "core/tree/treeview.h"
#include "workbench/widgets/qtext.h"

namespace varno {

void scrollsideways(QTreeWidget& widget) {
    widget.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    widget.header()->setStretchLastSection(false);
    widget.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void deleteitems(QTreeWidget& widget) {
    // Taking the top items off walks each subtree once, without recursion,
    // and leaves the items outside the widget, so nothing below tells the
    // view of each removal.
    const QList<QTreeWidgetItem*> top = widget.invisibleRootItem()->takeChildren();
    std::vector<QTreeWidgetItem*> items(top.begin(), top.end());
    for (std::size_t i = 0; i < items.size(); ++i)
        for (int c = 0; c < items[i]->childCount(); ++c) items.push_back(items[i]->child(c));
    // Every level below an item comes after it, so from the back each item's
    // children have no children left when they are taken: each take walks
    // only them.
    for (auto item = items.rbegin(); item != items.rend(); ++item) (void)(*item)->takeChildren();
    for (QTreeWidgetItem* item : items) delete item;
}

Qttreeview::~Qttreeview() {
    if (widget_) deleteitems(*widget_);
}

void Qttreeview::clear() {
    items_.clear();
    nodes_.clear();
    if (widget_) deleteitems(*widget_);
}

Treeitem Qttreeview::additem(Treeitem parent, const std::string& text, const Tnode* node) {
    if (!widget_) return kNoitem;
    QTreeWidgetItem* item = nullptr;
    if (parent >= 0 && static_cast<std::size_t>(parent) < items_.size())
        item = new QTreeWidgetItem(items_[static_cast<std::size_t>(parent)], QStringList{qtext(text)});
    else
        item = new QTreeWidgetItem(widget_, QStringList{qtext(text)});
    items_.push_back(item);
    nodes_.push_back(node);
    return static_cast<Treeitem>(items_.size()) - 1;
}

void Qttreeview::showtree(const Tnode& root) {
    clear();
    filltreeview(root, kNoitem, *this);
}

const Tnode* Qttreeview::nodeof(const QTreeWidgetItem* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return nodes_[i];
    return nullptr;
}

}  // namespace varno
