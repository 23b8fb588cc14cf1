#include "workbench/pages/viewpage.h"

#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "workbench/widgets/heading.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"

namespace varno {

Viewpage::Viewpage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading(tr("Instances of the latest run"), this));
    ListView2 = named(new QTreeWidget(this), "ListView2", tr("The instances of a set of the latest run"));
    ListView2->setRootIsDecorated(false);
    ListView2->setUniformRowHeights(true);
    ListView2->setAlternatingRowColors(true);
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setHeaderLabels({});
    layout->addWidget(ListView2, 1);
}

void Viewpage::setcolumns(const std::vector<std::string>& titles) {
    ListView2->clear();
    QStringList headers;
    for (const std::string& title : titles) headers.push_back(qtext(title));
    ListView2->setColumnCount(std::max<int>(static_cast<int>(headers.size()), 1));
    ListView2->setHeaderLabels(headers);
}

}  // namespace varno
