#include "workbench/pages/viewtreepage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/tree/treefile.h"
#include "workbench/engine/workbench.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/statusbar.h"

namespace varno {

Viewtreepage::Viewtreepage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Dataset"), this);
    ComboBox11 = named(new TComboBox({}, this), "ComboBox11", tr("The dataset whose saved trees are shown"));
    ComboBox11->setMinimumContentsLength(24);
    label->setBuddy(ComboBox11);
    row->addWidget(label);
    row->addWidget(ComboBox11);
    row->addSpacing(12);
    CB1 = named(new QCheckBox(tr("Autoexpand"), this), "CB1", tr("Show a loaded tree with every node expanded"));
    row->addWidget(CB1);
    row->addStretch(1);
    layout->addLayout(row);
    TreeView4 = named(new QTreeWidget(this), "TreeView4", tr("The loaded tree"));
    TreeView4->setHeaderHidden(true);
    scrollsideways(*TreeView4);
    view_ = std::make_unique<Qttreeview>(TreeView4);
    layout->addWidget(TreeView4, 1);
    SB5 = named(new TStatusbar({50, 90, 180, 50, 50}, this), "SB5");
    layout->addWidget(SB5);
}

Viewtreepage::~Viewtreepage() = default;

void Viewtreepage::loadtree(const std::filesystem::path& file) {
    switch (loadtreefile(file, state_.viewtree)) {
        case Treeload::loaded:
            view_->showtree(*state_.viewtree);
            if (CB1->isChecked() && TreeView4->topLevelItemCount() > 0)
                TreeView4->expandRecursively(TreeView4->model()->index(0, 0));
            break;
        case Treeload::empty:
            view_->clear();
            break;
        case Treeload::missing:
        case Treeload::refused:
            break;
    }
}

}  // namespace varno
