#include "workbench/pages/selectpage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "workbench/widgets/combobox.h"
#include "workbench/widgets/named.h"

namespace varno {

Selectpage::Selectpage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Dataset"), this);
    ComboBox4 = named(new TComboBox({}, this), "ComboBox4", tr("The dataset whose files the runs read"));
    ComboBox4->setMinimumContentsLength(24);
    label->setBuddy(ComboBox4);
    row->addWidget(label);
    row->addWidget(ComboBox4);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
}

}  // namespace varno
