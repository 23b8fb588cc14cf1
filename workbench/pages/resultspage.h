#pragma once
// The "Results" page: the datasets to compare, checked in CLB1. The
// comparison itself comes with its own code.
#include <QWidget>

class QListWidget;

namespace varno {

class Workbench;

class Resultspage final : public QWidget {
    Q_OBJECT
public:
    explicit Resultspage(Workbench& state, QWidget* parent = nullptr);

    QListWidget* datasetlist() const { return CLB1; }

private:
    Workbench& state_;
    QListWidget* CLB1 = nullptr;
};

}  // namespace varno
