#pragma once
// The "Results" page: the datasets to compare, checked in CLB1. The
// comparison itself comes with its own code.
#include <QWidget>

class QAbstractItemModel;
class QListView;

namespace varno {

class Datasetchecks;
class Workbench;

class Resultspage final : public QWidget {
    Q_OBJECT
public:
    explicit Resultspage(Workbench& state, QWidget* parent = nullptr);

    // CLB1 shows the datasets with a check box each.
    void showdatasets(QAbstractItemModel& datasets);

    QListView* datasetlist() const { return CLB1; }
    // The datasets checked for comparing.
    Datasetchecks* datasetchecks() const { return checks_; }

private:
    Workbench& state_;
    QListView* CLB1 = nullptr;
    Datasetchecks* checks_ = nullptr;
};

}  // namespace varno
