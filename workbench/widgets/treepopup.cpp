/*
 * Builds a tree view's popup menu and connects its items to folding, unfolding and the callback
 * given by the page. The popup object and its menu are both children of the view, so Qt deletes
 * them with it and the view_ reference is not left behind by a view destroyed earlier.
 */
#include "workbench/widgets/treepopup.h"

#include <QMenu>
#include <QTreeWidget>
#include <vector>

namespace varno {
namespace {

void foldall(QTreeWidgetItem& item, bool expanded) {
    // Holds the items still to be set. Each one taken off is set and its children are added, so an
    // item with two childless children takes three rounds; the order does not matter.
    std::vector<QTreeWidgetItem*> pending{&item};
    while (!pending.empty()) {
        QTreeWidgetItem* next = pending.back();
        pending.pop_back();
        next->setExpanded(expanded);
        for (int i = 0; i < next->childCount(); ++i) pending.push_back(next->child(i));
    }
}

}  // namespace

void collapsefull(QTreeWidgetItem& item) { foldall(item, false); }
void expandfull(QTreeWidgetItem& item) { foldall(item, true); }

Treepopup::Treepopup(QTreeWidget& view, const Treepopupnames& names, std::function<void()> viewaspage)
    : QObject(&view), view_(view) {
    menu_ = new QMenu(&view);
    menu_->setObjectName(QString::fromLatin1(names.menu));
    QAction* collapse = menu_->addAction(tr("&Collapse Full"));
    collapse->setObjectName(QString::fromLatin1(names.collapse));
    connect(collapse, &QAction::triggered, this, &Treepopup::CollapseFull1Click);
    QAction* expand = menu_->addAction(tr("&Expand All"));
    expand->setObjectName(QString::fromLatin1(names.expand));
    connect(expand, &QAction::triggered, this, &Treepopup::ExpandAll1Click);
    QAction* page = menu_->addAction(tr("&View as Page"));
    page->setObjectName(QString::fromLatin1(names.viewaspage));
    connect(page, &QAction::triggered, this, [viewaspage = std::move(viewaspage)] { viewaspage(); });
    // The view emits customContextMenuRequested only under this policy. The position arrives in
    // viewport coordinates, so it is the viewport that maps it to the screen.
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(view_.viewport()->mapToGlobal(at)); });
}

QAction* Treepopup::addavailability() {
    auto* inputs = new QMenu(tr("&Availability"), menu_);
    inputs->setObjectName(QStringLiteral("Availability1Menu"));
    QAction* item = inputs->menuAction();
    item->setObjectName(QStringLiteral("Availability1"));
    const QList<QAction*> items = menu_->actions();
    // Inserting before the item at index 2 puts the new one third, after the two folding items;
    // with a null pointer insertAction appends.
    menu_->insertAction(items.size() > 2 ? items.at(2) : nullptr, item);
    // Hidden at first; the caller shows it through the returned action.
    item->setVisible(false);
    return item;
}

void Treepopup::CollapseFull1Click() {
    if (QTreeWidgetItem* item = view_.currentItem()) collapsefull(*item);
}

void Treepopup::ExpandAll1Click() {
    if (QTreeWidgetItem* item = view_.currentItem()) expandfull(*item);
}

}  // namespace varno
