#pragma once
// The "View" page: the instances of a set of the latest run, in ListView2,
// one column per feature of the run's dataset.
#include <QWidget>
#include <string>
#include <vector>

class QTreeWidget;

namespace varno {

class Workbench;

class Viewpage final : public QWidget {
    Q_OBJECT
public:
    explicit Viewpage(Workbench& state, QWidget* parent = nullptr);

    // Empties the list and gives it these columns, in order.
    void setcolumns(const std::vector<std::string>& titles);

private:
    Workbench& state_;
    QTreeWidget* ListView2 = nullptr;
};

}  // namespace varno
