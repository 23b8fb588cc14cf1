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

void Qttreeview::clear() {
    items_.clear();
    nodes_.clear();
    if (widget_) widget_->clear();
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
