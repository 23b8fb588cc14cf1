#include "workbench/pages/resultspage.h"

#include <QGroupBox>
#include <QListView>
#include <QVBoxLayout>

#include "workbench/widgets/datasetmodel.h"
#include "workbench/widgets/named.h"

namespace varno {

Resultspage::Resultspage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    auto* datasets = new QGroupBox(tr("Data Sets"), this);
    auto* datasetlayout = new QVBoxLayout(datasets);
    CLB1 = named(new QListView(datasets), "CLB1", tr("The datasets to compare"));
    datasetlayout->addWidget(CLB1);
    layout->addWidget(datasets, 1);
}

void Resultspage::showdatasets(QAbstractItemModel& datasets) {
    checks_ = new Datasetchecks(datasets, this);
    CLB1->setModel(checks_);
}

}  // namespace varno
