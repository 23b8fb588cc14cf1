/*
 * Lets the user pick train and test files in two folder panes and manage files and folders between
 * them. Side 0 is the train pane, side 1 the test pane, and 1 - side is the other one. Choosing a
 * dataset stores its index in state_.driver and takes both panes to its folder; clicking a file
 * stores its path there. A context menu first records its pane in menusource_, and its commands
 * then work from that pane, with the other as target for moves and copies. Commands that can
 * change the disk end by reading the panes again, unless they stop early.
 */
#include "workbench/pages/selectpage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>
#include <system_error>

#include "core/run/prompter.h"
#include "platform/filecommands.h"
#include "platform/folders.h"
#include "platform/textkit.h"
#include "workbench/engine/workbench.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/filepane.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"

namespace fs = std::filesystem;

namespace varno {
namespace {

constexpr const char* kAlreadythere = "Error 1006: Can not move to that directory. Already in this directory";

// Only the letters a to z change, whatever the locale; other bytes, such as those of accented
// letters in UTF-8, stay as they are.
std::string uppercase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A typed name is taken only when it names an entry of the folder it is typed in.
bool plainanswer(const std::string& answer) {
    if (plainname(answer)) return true;
    prompter().message("\"" + answer + "\" is not a name in this folder: a name is not empty, \".\" or \"..\", "
                       "and holds no \"/\" or \"\\\".");
    return false;
}

// A Status is true on success, so only failures reach the user.
void tell(const Status& status) {
    if (!status) prompter().message(status.message());
}

// symlink_status does not follow links, so a link whose target is gone still counts as a name in
// use. With ec passed, a failed query does not throw.
bool taken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

Selectpage::Selectpage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Dataset"), this);
    ComboBox4 = named(new TComboBox({}, this), "ComboBox4", tr("The dataset whose files the runs read"));
    ComboBox4->setMinimumContentsLength(24);
    label->setBuddy(ComboBox4);
    row->addWidget(label);
    row->addWidget(ComboBox4);
    row->addStretch(1);
    layout->addLayout(row);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    // The order in this array fixes the side numbers used by the handlers below.
    panes_ = {new Filepane(tr("TRAIN SET"), "DriveComboBox1", "DirectoryListBox1", "FileListBox1", split),
              new Filepane(tr("TEST SET"), "DriveComboBox2", "DirectoryListBox2", "FileListBox2", split)};
    for (Filepane* pane : panes_) split->addWidget(pane);
    layout->addWidget(split, 1);

    connect(ComboBox4, &TComboBox::changed, this, &Selectpage::ComboBox4Change);
    for (int side = 0; side < 2; ++side) {
        connect(panes_[side], &Filepane::folderchanged, this, [this, side] { folderchange(side); });
        connect(panes_[side], &Filepane::fileclicked, this, [this, side] { fileclick(side); });
    }
    // This and showplaces() walk panes_, so both must come after the panes are created.
    buildpopups();
    showplaces();
}

void Selectpage::buildpopups() {
    // The action reads menusource_ when it is triggered and not when it is built, which lets one
    // menu serve both panes.
    const auto addto = [this](QMenu* menu, const char* name, const QString& text, void (Selectpage::*command)(int)) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(menusource_); });
    };
    PopupMenu9 = new QMenu(this);
    PopupMenu9->setObjectName(QStringLiteral("PopupMenu9"));
    addto(PopupMenu9, "Move1", tr("&Move"), &Selectpage::Move1Click);
    addto(PopupMenu9, "Rename1", tr("&Rename"), &Selectpage::Rename1Click);
    addto(PopupMenu9, "Delete1", tr("&Delete"), &Selectpage::Delete1Click);
    addto(PopupMenu9, "Copy1", tr("&Copy"), &Selectpage::Copy1Click);
    addto(PopupMenu9, "View2", tr("&View"), &Selectpage::View2Click);
    PopupMenu10 = new QMenu(this);
    PopupMenu10->setObjectName(QStringLiteral("PopupMenu10"));
    addto(PopupMenu10, "Move2", tr("&Move"), &Selectpage::Move2Click);
    addto(PopupMenu10, "Rename2", tr("&Rename"), &Selectpage::Rename2Click);
    addto(PopupMenu10, "Delete2", tr("&Delete"), &Selectpage::Delete2Click);
    addto(PopupMenu10, "Copy2", tr("&Copy"), &Selectpage::Copy2Click);

    for (int side = 0; side < 2; ++side) {
        QListWidget* files = panes_[side]->filelist();
        connect(files, &QWidget::customContextMenuRequested, this, [this, side, files](const QPoint& at) {
            // Set before the menu opens: popup() returns at once and the chosen action runs later,
            // when this is its only hint of the pane.
            menusource_ = side;
            // The file commands act on a selected file only.
            const bool chosen = !panes_[side]->selectedfile().empty();
            for (QAction* action : PopupMenu9->actions()) action->setEnabled(chosen);
            PopupMenu9->popup(files->viewport()->mapToGlobal(at));
        });
        QTreeWidget* folders = panes_[side]->folderlist();
        connect(folders, &QWidget::customContextMenuRequested, this, [this, side, folders](const QPoint& at) {
            menusource_ = side;
            PopupMenu10->popup(folders->viewport()->mapToGlobal(at));
        });
    }
}

// Offers both panes the root and the home folder, and the data directory as a third place when one
// is set.
void Selectpage::showplaces() {
    std::vector<fs::path> places{fs::path("/"), homefolder()};
    if (!state_.datadir.empty()) places.push_back(state_.datadir);
    for (Filepane* pane : panes_) pane->setplaces(places);
}

// Each visit shows the data directory as it is set now; the panes start in
// it (the home folder without one).
void Selectpage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showplaces();
    // A pane that already has a folder keeps it, so returning to the page does not undo the user's
    // browsing.
    for (Filepane* pane : panes_)
        if (pane->folder().empty()) pane->setfolder(state_.datadir.empty() ? homefolder() : state_.datadir);
}

void Selectpage::ComboBox4Change() {
    const int index = ComboBox4->itemIndex();
    if (index < 0 || index >= state_.datasetcount()) return;
    // The index is stored before the folder is looked at: a dataset without a folder still becomes
    // the current one, and the panes stay where they are.
    state_.driver.datasetindex = index;
    const fs::path& folder = state_.datasets[static_cast<std::size_t>(index)].datafiledir;
    if (folder.empty()) return;
    for (Filepane* pane : panes_) pane->setfolder(folder);
}

// Setting the folder a pane shows already changes nothing, so two linked
// panes end after one exchange.
void Selectpage::folderchange(int side) {
    // Without follow_, or while it answers false, each pane is browsed on its own.
    if (follow_ && follow_()) pane(1 - side).setfolder(pane(side).folder());
}

void Selectpage::fileclick(int side) {
    const std::string name = pane(side).selectedfile();
    if (name.empty()) return;
    const fs::path chosen = pane(side).folder() / name;
    Rundriver& driver = state_.driver;
    (side == 0 ? driver.trainfile : driver.testfile) = chosen;
    // Only a split file has a companion: any other file leaves the other
    // pane's choice as it was.
    const std::string companion = companionfile(chosen.string());
    // Getting the same path back means there is no companion, and the click then changes one
    // driver entry only.
    if (companion == chosen.string()) return;
    (side == 0 ? driver.testfile : driver.trainfile) = companion;
    Filepane& other = pane(1 - side);
    // The companion is marked in the other pane only if that pane shows the same folder, compared
    // without regard to ASCII case. Otherwise the driver has the companion's path while the other
    // pane's selection stays unchanged.
    if (uppercase(other.folder().string()) == uppercase(pane(side).folder().string()))
        other.selectfile(fs::path(companion).filename().string());
}

// Both panes are read, since a command can change either folder and both may show the same one.
void Selectpage::rereadfiles() {
    for (Filepane* pane : panes_) pane->rereadfiles();
}

void Selectpage::rereadfolders() {
    for (Filepane* pane : panes_) pane->rereadfolders();
}

// The return value says whether to go on, and replace says whether the user agreed to overwrite. A
// free target gives true with replace false; an existing file gives true and true after a yes, and
// false after a no. A caller must pass replace on to the command, which otherwise would not learn
// of the consent.
bool Selectpage::mayreplace(const fs::path& source, const fs::path& target, const char* question,
                            bool& replace) const {
    replace = false;
    std::error_code ec;
    // Onto itself or onto a folder the command refuses by itself, unasked.
    if (!taken(target) || fs::equivalent(source, target, ec) || fs::is_directory(fs::symlink_status(target, ec)))
        return true;
    if (!prompter().confirm(std::string(question) + "\n" + target.string())) return false;
    replace = true;
    return true;
}

void Selectpage::Move1Click(int source) {
    const Filepane& from = pane(source);
    const Filepane& to = pane(1 - source);
    const std::string name = from.selectedfile();
    if (name.empty()) return;
    // This compares the paths as text. The same folder reached through a link gets past it;
    // mayreplace() then finds source and target equivalent and leaves the refusal to movefile().
    if (from.folder().string() == to.folder().string()) {
        prompter().message(kAlreadythere);
    } else if (bool replace = false; mayreplace(from.folder() / name, to.folder() / name, "Want to replace file?", replace)) {
        tell(movefile(from.folder() / name, to.folder() / name, replace));
    }
    rereadfiles();
}

void Selectpage::Rename1Click(int source) {
    const Filepane& in = pane(source);
    const std::string name = in.selectedfile();
    if (name.empty()) return;
    const std::string answer = prompter().input("Enter new file name", name);
    // The name check matters because joining an absolute path with / discards the left side:
    // "/data" / "/tmp/x" is "/tmp/x", and ".." would lead out of the folder. An unchanged name
    // does nothing.
    if (answer != name && plainanswer(answer)) {
        bool replace = false;
        if (mayreplace(in.folder() / name, in.folder() / answer, "Want to replace file?", replace))
            tell(movefile(in.folder() / name, in.folder() / answer, replace));
    }
    rereadfiles();
}

void Selectpage::Delete1Click(int source) {
    const std::string name = pane(source).selectedfile();
    if (name.empty()) return;
    // The path is fixed before the question, so the file the user confirms is the one deleted.
    const fs::path file = pane(source).folder() / name;
    if (!prompter().confirm("Want to delete file?\n" + file.string())) return;
    tell(deletefile(file));
    rereadfiles();
}

void Selectpage::Copy1Click(int source) {
    const Filepane& from = pane(source);
    const std::string name = from.selectedfile();
    if (name.empty()) return;
    const fs::path target = pane(1 - source).folder() / name;
    // There is no separate test for equal folders here: source and target are then the same file,
    // so no question is asked and copyfile() decides.
    if (bool replace = false; mayreplace(from.folder() / name, target, "Want to replace file?", replace))
        tell(copyfile(from.folder() / name, target, replace));
    rereadfiles();
}

// Changes nothing on disk, so the panes are not read again.
void Selectpage::View2Click(int source) {
    const std::string name = pane(source).selectedfile();
    if (!name.empty() && view_) view_(pane(source).folder() / name);
}

void Selectpage::Move2Click(int source) {
    // No question is asked before a folder is moved; whatever movefolder() refuses is reported
    // through its status.
    tell(movefolder(pane(source).folder(), pane(1 - source).folder()));
    rereadfolders();
}

// The pane follows its folder to the new name.
void Selectpage::Rename2Click(int source) {
    const fs::path folder = pane(source).folder();
    const std::string name = lastcomponent(folder.string());
    const std::string answer = prompter().input("Enter new directory name", name);
    if (answer != name && plainanswer(answer)) {
        // The new name replaces the last component only: "/data/iris" with the answer "iris2"
        // becomes "/data/iris2".
        const fs::path renamed = folder.parent_path() / answer;
        const Status status = renamefolder(folder, renamed);
        tell(status);
        // Has to come before rereadfolders(): the old path is gone by then, and a pane still
        // holding it would move up to a folder above. After a failure the pane keeps its folder.
        if (status) pane(source).setfolder(renamed);
    }
    rereadfolders();
}

// Read again, a pane whose folder is gone shows the nearest folder above
// it, so no pane shows the folder deleted.
void Selectpage::Delete2Click(int source) {
    const fs::path folder = pane(source).folder();
    if (!prompter().confirm("Want to delete directory?\n" + folder.string())) return;
    tell(deletefolder(folder));
    rereadfolders();
}

void Selectpage::Copy2Click(int source) {
    const fs::path folder = pane(source).folder();
    const fs::path target = pane(1 - source).folder();
    // This path serves the question only, as copyfolder() is given the folder to copy into.
    // Copying "/data/iris" to "/work" asks about "/work/iris".
    const fs::path copy = target / folder.filename();
    bool go = true;
    std::error_code ec;
    // If the copy would land on the folder itself, as when the other pane shows its parent, no
    // question is asked and the outcome is left to copyfolder().
    if (taken(copy) && !fs::equivalent(folder, copy, ec))
        go = prompter().confirm("Want to replace directory?\n" + copy.string());
    if (go) tell(copyfolder(folder, target));
    rereadfolders();
}

}  // namespace varno
