#pragma once
// The "Select" page: the dataset whose training and test files the runs read
// (ComboBox4). Its file panes come with their own code.
#include <QWidget>

namespace varno {

class TComboBox;
class Workbench;

class Selectpage final : public QWidget {
    Q_OBJECT
public:
    explicit Selectpage(Workbench& state, QWidget* parent = nullptr);

    TComboBox* datasetlist() const { return ComboBox4; }

private:
    Workbench& state_;
    TComboBox* ComboBox4 = nullptr;
};

}  // namespace varno
