#pragma once
// One pane of the file manager: a list of places (the file-system root, the
// home folder, the data directory) in the stead of drives, the folder list
// linked to it (the folders from the root down to the one shown, then its
// sub-folders; a click walks into one) and the list of the files of the
// folder shown. The pane tells when the folder it shows changes and when a
// file is clicked.
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QTreeWidget;

namespace varno {

class Filepane final : public QWidget {
    Q_OBJECT
public:
    // The three lists take the designer names given.
    Filepane(const QString& caption, const char* drivelist, const char* folderlist, const char* filelist,
             QWidget* parent = nullptr);

    // The places offered, in order; the lists stay as they are.
    void setplaces(const std::vector<std::filesystem::path>& places);

    const std::filesystem::path& folder() const { return folder_; }
    // Shows the folder (its nearest existing ancestor when it is gone);
    // tells the change only when it differs from the folder shown.
    void setfolder(const std::filesystem::path& folder);
    // The folder list and the file list read the folder again; the change
    // is told, as after a walk, so that a linked pane follows.
    void rereadfolders();
    // The file list reads the folder again, keeping the selected file when
    // it is still there.
    void rereadfiles();

    // The selected file's name; empty when none is selected.
    std::string selectedfile() const;
    // Selects the file of that name, letter case ignored; false, leaving the
    // selection, when the list holds none.
    bool selectfile(const std::string& name);

    QListWidget* filelist() const { return files_; }
    QTreeWidget* folderlist() const { return folders_; }

signals:
    void folderchanged();
    void fileclicked();

private:
    void show(const std::filesystem::path& folder);
    void showplace();
    void fillfolders();
    void fillfiles();

    QComboBox* places_ = nullptr;
    QTreeWidget* folders_ = nullptr;
    QListWidget* files_ = nullptr;
    std::filesystem::path folder_;
};

}  // namespace varno
