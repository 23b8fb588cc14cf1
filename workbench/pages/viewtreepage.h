#pragma once
// The "View Tree" page: the saved trees of the dataset chosen in ComboBox11.
// Choosing a dataset shows its folder below the tree directory (made when
// missing) in the folder list; the folder list walks the folders below it
// (by learner, pruning mode and Split No) and the file list shows the
// ".tree" files of the folder shown. Clicking a file loads its tree into
// TreeView4, expanded whole when "Autoexpand" is checked; selecting a node
// shows its merit, the inputs of its hyperplane with their weights and its
// class in the status panels.
#include <QWidget>
#include <filesystem>
#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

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

    // The folder the folder list shows, and so the file list's.
    const std::filesystem::path& folder() const { return folder_; }
    // The folder list and the file list show folder.
    void showfolder(const std::filesystem::path& folder);
    // A tree file was written: the file list shows it when it lies in the folder shown.
    void treesaved(const std::filesystem::path& file);

public slots:
    void ComboBox11Change();
    void FileListBox3Click(const QString& name);
    void TreeView4Change(QTreeWidgetItem* item);

private:
    void filldrives();
    void fillfolders();
    void fillfiles();

    Workbench& state_;
    QComboBox* DriveComboBox3 = nullptr;
    TComboBox* ComboBox11 = nullptr;
    QCheckBox* CB1 = nullptr;
    QTreeWidget* DirectoryListBox3 = nullptr;
    QListWidget* FileListBox3 = nullptr;
    QTreeWidget* TreeView4 = nullptr;
    TStatusbar* SB5 = nullptr;
    std::unique_ptr<Qttreeview> view_;
    std::filesystem::path folder_;
};

}  // namespace varno
