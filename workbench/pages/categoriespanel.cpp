#include "workbench/pages/categoriespanel.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "workbench/engine/categorytree.h"
#include "workbench/engine/workbench.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// The tree tells its change once the selection has rested this long, so
// walking the tree with the keys does not choose every dataset passed.
constexpr int kChangedelayms = 50;

TSpinEdit* threshold(QWidget& parameters, const char* name) {
    auto* spin = parameters.findChild<TSpinEdit*>(QString::fromLatin1(name));
    if (!spin) throw std::logic_error(std::string("no threshold ") + name);
    return spin;
}

void additems(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<Tcategorynode>& nodes) {
    for (const Tcategorynode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent, {qtext(node.text)})
                            : new QTreeWidgetItem(tree, {qtext(node.text)});
        additems(item, tree, node.children);
    }
}

}  // namespace

Categoriespanel::Categoriespanel(Workbench& state, QWidget& parameters, QWidget* parent)
    : QWidget(parent), state_(state) {
    SE11 = threshold(parameters, "SE11");
    SE12 = threshold(parameters, "SE12");
    SE13 = threshold(parameters, "SE13");
    SE14 = threshold(parameters, "SE14");
    SE15 = threshold(parameters, "SE15");
    SE16 = threshold(parameters, "SE16");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TreeView8 = named(new QTreeWidget(this), "TreeView8",
                      tr("The datasets by their categories; click a dataset to choose it"));
    TreeView8->setHeaderHidden(true);
    TreeView8->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* label = new QLabel(tr("Data Sets"), this);
    label->setBuddy(TreeView8);
    layout->addWidget(label);
    layout->addWidget(TreeView8, 1);

    changedelay_ = new QTimer(this);
    changedelay_->setSingleShot(true);
    changedelay_->setInterval(kChangedelayms);
    connect(changedelay_, &QTimer::timeout, this, &Categoriespanel::TreeView8Change);
    connect(TreeView8, &QTreeWidget::currentItemChanged, changedelay_, qOverload<>(&QTimer::start));
    for (TSpinEdit* spin : {SE11, SE12}) {
        connect(spin, &TSpinEdit::changed, this, [this] { SE11Change(false); });
        connect(spin, &TSpinEdit::edited, this, [this] { SE11Change(true); });
    }
    for (TSpinEdit* spin : {SE13, SE14}) {
        connect(spin, &TSpinEdit::changed, this, [this] { SE13Change(false); });
        connect(spin, &TSpinEdit::edited, this, [this] { SE13Change(true); });
    }
    for (TSpinEdit* spin : {SE15, SE16})
        connect(spin, &TSpinEdit::changed, this, [this, spin] { SE15Change(spin); });
    updatetreeview8();
}

void Categoriespanel::showdatasets(QAbstractItemModel& datasets) {
    connect(&datasets, &QAbstractItemModel::modelReset, this, &Categoriespanel::updatetreeview8);
    connect(&datasets, &QAbstractItemModel::rowsInserted, this, &Categoriespanel::updatetreeview8);
    connect(&datasets, &QAbstractItemModel::rowsRemoved, this, &Categoriespanel::updatetreeview8);
    connect(&datasets, &QAbstractItemModel::dataChanged, this, &Categoriespanel::updatetreeview8);
    updatetreeview8();
}

Tcategorylimits Categoriespanel::limits() const {
    return {SE11->value(), SE12->value(), SE13->value(), SE14->value(), SE15->value(), SE16->value()};
}

// A rebuild selects nothing, so it chooses no dataset.
void Categoriespanel::updatetreeview8() {
    const QSignalBlocker quiet(TreeView8);
    TreeView8->clear();
    additems(nullptr, TreeView8, categorytree(state_.datasets, limits()));
}

// A pair is kept in order as the user edits it. Values the program puts in
// (the stored options, read one by one) are taken as they stand: a stored
// pair read in order would otherwise lose its first value to the default
// of the second.
void Categoriespanel::SE11Change(bool edited) {
    if (SE11->isempty() || SE12->isempty()) return;
    if (edited && SE11->value() > SE12->value()) SE11->setValue(SE12->value() - 1);
    updatetreeview8();
}

void Categoriespanel::SE13Change(bool edited) {
    if (SE13->isempty() || SE14->isempty()) return;
    if (edited && SE13->value() > SE14->value()) SE13->setValue(SE14->value() - 1);
    updatetreeview8();
}

void Categoriespanel::SE15Change(TSpinEdit* changed) {
    if (!changed->isempty()) updatetreeview8();
}

// Dataset names differ in more than letter case, so at most one matches;
// a category's node names no dataset unless one is named like it.
void Categoriespanel::TreeView8Change() {
    const QTreeWidgetItem* item = TreeView8->currentItem();
    if (!item || !choose_) return;
    const int index = state_.datasets.find(bytes(item->text(0)));
    if (index >= 0 && index < state_.datasetcount()) choose_(index);
}

}  // namespace varno
