#pragma once
// The "Data Definition" page: the catalogue's datasets in ComboBox1, whose
// order is the data-set index, and the thresholds of the dataset categories.
// Its commands on a dataset's definition come with their own code.
#include <QWidget>

namespace varno {

class TComboBox;
class Workbench;

class Datadefinitionpage final : public QWidget {
    Q_OBJECT
public:
    explicit Datadefinitionpage(Workbench& state, QWidget* parent = nullptr);

    TComboBox* datasetlist() const { return ComboBox1; }

private:
    Workbench& state_;
    TComboBox* ComboBox1 = nullptr;
};

}  // namespace varno
