#include "workbench/pages/resultspage.h"

#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "workbench/widgets/named.h"

namespace varno {

Resultspage::Resultspage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    auto* datasets = new QGroupBox(tr("Data Sets"), this);
    auto* datasetlayout = new QVBoxLayout(datasets);
    CLB1 = named(new QListWidget(datasets), "CLB1", tr("The datasets to compare"));
    datasetlayout->addWidget(CLB1);
    layout->addWidget(datasets, 1);
}

}  // namespace varno
