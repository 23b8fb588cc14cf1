#pragma once
// The "Select" page, a two-pane file manager. ComboBox4 ("Dataset") makes a
// dataset the current one and shows its data folder in both panes. Clicking
// a file in the left pane ("TRAIN SET") makes it the training file of the
// runs started from the learner pages' tool bars and chooses its companion
// split file (".tra" and ".tes" exchanged) as the test file, selecting it in
// the right pane when that pane shows it; the right pane ("TEST SET") is its
// mirror. The file lists' popup moves, renames, deletes, copies and views
// files, the folder lists' popup moves, renames, deletes and copies the
// folder a pane shows; a command with a target acts on the other pane's
// folder. Nothing is replaced or deleted without the user's OK, a typed
// name stays in its folder, and a command that fails says why.
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

class QMenu;

namespace varno {

class Filepane;
class TComboBox;
class Workbench;

class Selectpage final : public QWidget {
    Q_OBJECT
public:
    explicit Selectpage(Workbench& state, QWidget* parent = nullptr);

    TComboBox* datasetlist() const { return ComboBox4; }
    // Pane 0 is the left one, pane 1 the right one.
    Filepane& pane(int side) const { return *panes_.at(static_cast<std::size_t>(side)); }

    // Whether a pane follows the other's folder ("Changes directory when
    // the other change" on the Options page).
    void setfollow(std::function<bool()> follow) { follow_ = std::move(follow); }
    // What "&View" does with a file: shows it on the View page.
    void setviewer(std::function<void(const std::filesystem::path&)> view) { view_ = std::move(view); }
    // The places of both panes: the root, the home folder, the data directory.
    void showplaces();

    void ComboBox4Change();
    // DirectoryListBox1Change / DirectoryListBox2Change.
    void folderchange(int side);
    // FileListBox1Click / FileListBox2Click.
    void fileclick(int side);

    // The file commands (PopupMenu9) on the pane's selected file.
    void Move1Click(int source);
    void Rename1Click(int source);
    void Delete1Click(int source);
    void Copy1Click(int source);
    void View2Click(int source);
    // The folder commands (PopupMenu10) on the folder the pane shows.
    void Move2Click(int source);
    void Rename2Click(int source);
    void Delete2Click(int source);
    void Copy2Click(int source);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildpopups();
    void rereadfiles();
    void rereadfolders();
    // Whether to go on onto the target, and whether replacing it: a free
    // path goes on; an existing file goes on once the user agrees.
    bool mayreplace(const std::filesystem::path& source, const std::filesystem::path& target, const char* question,
                    bool& replace) const;

    Workbench& state_;
    TComboBox* ComboBox4 = nullptr;
    std::array<Filepane*, 2> panes_{};
    QMenu* PopupMenu9 = nullptr;
    QMenu* PopupMenu10 = nullptr;
    int menusource_ = 0;
    std::function<bool()> follow_;
    std::function<void(const std::filesystem::path&)> view_;
};

}  // namespace varno
