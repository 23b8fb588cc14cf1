#pragma once
// The "View Tree" page: a saved tree of the dataset chosen in ComboBox11,
// shown in TreeView4, expanded whole when "Autoexpand" is checked. Its lists
// of a dataset's saved trees come with their own code.
#include <QWidget>
#include <filesystem>
#include <memory>

class QCheckBox;
class QTreeWidget;

namespace varno {

class Qttreeview;
class TComboBox;
class TStatusbar;
class Workbench;

class Viewtreepage final : public QWidget {
    Q_OBJECT
public:
    explicit Viewtreepage(Workbench& state, QWidget* parent = nullptr);
    ~Viewtreepage() override;

    TComboBox* datasetlist() const { return ComboBox11; }
    // Loads the tree file as the state's view tree and shows it; the tree
    // shown is replaced only by a sound tree, and an empty file empties the view.
    void loadtree(const std::filesystem::path& file);
    Qttreeview& treeview() { return *view_; }

private:
    Workbench& state_;
    TComboBox* ComboBox11 = nullptr;
    QCheckBox* CB1 = nullptr;
    QTreeWidget* TreeView4 = nullptr;
    TStatusbar* SB5 = nullptr;
    std::unique_ptr<Qttreeview> view_;
};

}  // namespace varno
