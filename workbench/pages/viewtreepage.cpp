/*
 * Browses the folders of saved trees and shows a chosen tree with details of the selected node.
 * Choosing a dataset, a drive entry or a folder ends in showfolder, which sets folder_ and refills
 * both lists from it; a click on a file joins its name to folder_ and goes to loadtree. The loaded
 * tree lives in state_.viewtree, and selecting one of its nodes records a pointer to it in
 * state_.foundnode. That pointer must be forgotten when the tree is replaced, which loadtree does
 * before it shows the new one.
 */
#include "workbench/pages/viewtreepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "core/run/prompter.h"
#include "core/tree/treefile.h"
#include "platform/numbertext.h"
#include "workbench/engine/workbench.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/folderchain.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/statusbar.h"
#include "workbench/widgets/treepopup.h"

namespace fs = std::filesystem;

namespace varno {
namespace {

fs::path textpath(const QString& text) { return fs::path(bytes(text)); }

// The names of the folders (or of the ".tree" files) directly in folder,
// sorted; none when the folder cannot be read.
std::vector<std::string> entries(const fs::path& folder, bool folders) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code is tested before each entry is read. A folder that cannot be opened gives no
    // names, and a failure on the way ends the loop with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, because the loop stops on ec: an entry whose type cannot be told is
        // skipped and the others are still listed.
        std::error_code kind;
        if (folders ? it->is_directory(kind) : it->is_regular_file(kind) && it->path().extension() == ".tree")
            names.push_back(it->path().filename().string());
    }
    // Directory iteration has no fixed order. The sort compares bytes, so "Z" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

// Panel 1 or 2: the used inputs' numbers or their weights, each followed by
// a blank, between "(" and ")".
QString hyperplanetext(const Tnode& node, bool weights) {
    std::string text = "(";
    // Inputs count from 1, so slot 0 is passed over. With inputs 1 and 3 used, the numbers read
    // "(1 3 )". A used input without a stored weight shows as 0, which keeps both panels at the
    // same number of entries.
    for (std::size_t k = 1; k < node.used.size() && k <= kRecordentries; ++k) {
        if (!node.used[k]) continue;
        if (weights)
            text += formatfixed(k < node.weights.size() ? node.weights[k] : 0.0, 2);
        else
            text += formatint(static_cast<std::int64_t>(k));
        text += ' ';
    }
    return qtext(text + ")");
}

}  // namespace

Viewtreepage::Viewtreepage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Dataset"), this);
    ComboBox11 = named(new TComboBox({}, this), "ComboBox11", tr("The dataset whose saved trees are shown"));
    ComboBox11->setMinimumContentsLength(24);
    label->setBuddy(ComboBox11);
    connect(ComboBox11, &QComboBox::activated, this, &Viewtreepage::ComboBox11Change);
    row->addWidget(label);
    row->addWidget(ComboBox11);
    row->addSpacing(12);
    CB1 = named(new QCheckBox(tr("Autoexpand"), this), "CB1", tr("Show a loaded tree with every node expanded"));
    row->addWidget(CB1);
    row->addStretch(1);
    layout->addLayout(row);

    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setChildrenCollapsible(false);
    auto* browser = new QWidget(body);
    auto* browse = new QVBoxLayout(browser);
    browse->setContentsMargins(0, 0, 0, 0);
    DriveComboBox3 = named(new QComboBox(browser), "DriveComboBox3", tr("Where the folder list starts"));
    browse->addWidget(DriveComboBox3);
    DirectoryListBox3 = named(new QTreeWidget(browser), "DirectoryListBox3",
                              tr("The folders of the saved trees: by learner, pruning and Split No"));
    DirectoryListBox3->setHeaderHidden(true);
    DirectoryListBox3->setRootIsDecorated(false);
    DirectoryListBox3->setIndentation(12);
    browse->addWidget(DirectoryListBox3, 2);
    FileListBox3 = named(new QListWidget(browser), "FileListBox3", tr("The saved trees of the folder; click one to view it"));
    browse->addWidget(FileListBox3, 1);
    body->addWidget(browser);
    TreeView4 = named(new QTreeWidget(body), "TreeView4", tr("The loaded tree"));
    TreeView4->setHeaderHidden(true);
    scrollsideways(*TreeView4);
    // The view works on TreeView4, so the widget has to be made first.
    view_ = std::make_unique<Qttreeview>(TreeView4);
    body->addWidget(TreeView4);
    body->setStretchFactor(0, 1);
    body->setStretchFactor(1, 3);
    layout->addWidget(body, 1);
    SB5 = named(new TStatusbar({50, 90, 180, 50, 50}, this), "SB5");
    layout->addWidget(SB5);

    // The signal activated comes only from the user's choice, not from setCurrentIndex. Otherwise
    // showfolder, which sets the index itself, would come back here: showing a folder below home
    // would select entry 1 and jump to home.
    connect(DriveComboBox3, &QComboBox::activated, this,
            [this](int index) { showfolder(textpath(DriveComboBox3->itemData(index).toString())); });
    connect(DirectoryListBox3, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showfolder(chainfolder(*item)); });
    connect(FileListBox3, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FileListBox3Click(item->text()); });
    connect(TreeView4, &QTreeWidget::currentItemChanged, this, &Viewtreepage::TreeView4Change);
    filldrives();
}

// Defined here because the header only declares Qttreeview, and unique_ptr needs the complete type
// to delete it.
Viewtreepage::~Viewtreepage() = default;

// The order matters: showfolder selects entry 0 for the root and entry 1 for the home folder. The
// item data holds the path that is opened when the entry is chosen.
void Viewtreepage::filldrives() {
    DriveComboBox3->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QStringLiteral("/"), QStringLiteral("/"));
    DriveComboBox3->addItem(style()->standardIcon(QStyle::SP_DirHomeIcon), QDir::homePath(), QDir::homePath());
    DriveComboBox3->setCurrentIndex(0);
}

// The folder must lie below the tree directory before anything is made, so a
// dataset whose folder would leave it makes no folder anywhere.
void Viewtreepage::ComboBox11Change() {
    const int index = ComboBox11->itemIndex();
    if (index < 0 || index >= state_.datasetcount()) return;
    // Set in the shared driver before the folder is checked, so the dataset stays chosen even when
    // its trees cannot be shown. TreeView4Change takes the class names from this index.
    state_.driver.datasetindex = index;
    fs::path folder;
    try {
        folder = treedatasetfolder(state_.options.treedir, state_.datasets[static_cast<std::size_t>(index)].directory);
    } catch (const Treefileerror& e) {
        prompter().message(std::string("The saved trees of this dataset cannot be shown: ") + e.what() + ".");
        return;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The code is tested and not the return value, because create_directories also returns false
    // when the folder already exists.
    if (ec) {
        prompter().message("The folder " + folder.string() + " cannot be made: " + ec.message() + ".");
        return;
    }
    showfolder(folder);
}

void Viewtreepage::showfolder(const fs::path& folder) {
    // The path is tidied as text only: "/a/b/../c" becomes "/a/c" without a look at the disk. It
    // must be set before the two lists are filled, since both read folder_.
    folder_ = folder.lexically_normal();
    // The drive list shows where the folder lies: the user's home or the root.
    const fs::path home = textpath(QDir::homePath());
    // Paths are compared name by name, not letter by letter. With home "/home/u", the folder
    // "/home/u/trees" matches to home's end and selects entry 1, while "/home/us" differs in its
    // last name and selects entry 0.
    const auto [end, inside] = std::mismatch(home.begin(), home.end(), folder_.begin(), folder_.end());
    DriveComboBox3->setCurrentIndex(end == home.end() ? 1 : 0);
    fillfolders();
    fillfiles();
}

// The folder list: the folders from the root down to the folder shown, then
// the folders in it, each one step further in.
void Viewtreepage::fillfolders() { fillfolderchain(*DirectoryListBox3, folder_, entries(folder_, true)); }

void Viewtreepage::fillfiles() {
    FileListBox3->clear();
    for (const std::string& name : entries(folder_, false)) FileListBox3->addItem(qtext(name));
}

void Viewtreepage::treesaved(const fs::path& file) {
    std::error_code ec;
    // Compares the folders on disk, so another spelling or a link to the same folder also counts.
    // When the comparison fails, the error code keeps it from throwing and the list stays as it
    // is.
    if (!folder_.empty() && fs::equivalent(file.parent_path(), folder_, ec)) fillfiles();
}

// The list holds bare names, so they are valid only together with folder_; showfolder changes both
// in one go.
void Viewtreepage::FileListBox3Click(const QString& name) { loadtree(folder_ / textpath(name)); }

void Viewtreepage::loadtree(const std::filesystem::path& file) {
    const Treeload load = loadtreefile(file, state_.viewtree);
    switch (load) {
        case Treeload::loaded:
            // The tree shown before is gone, and so is any node found in it.
            state_.forgetfound(Workbench::kViewtreeowner);
            view_->showtree(*state_.viewtree);
            // The box is read only at loading; checking it later does not expand the tree already
            // shown.
            if (CB1->isChecked() && TreeView4->topLevelItemCount() > 0) expandfull(*TreeView4->topLevelItem(0));
            break;
        case Treeload::empty:
            view_->clear();
            break;
        case Treeload::missing:
        case Treeload::refused:
            break;
    }
}

void Viewtreepage::TreeView4Change(QTreeWidgetItem* item) {
    // A view emptied selects nothing, so the node found stays.
    if (!item) return;
    const Tnode* node = view_->nodeof(item);
    // Recorded even when the item has no node, which clears the earlier find; the panels then keep
    // their old text. The owner tag is the one loadtree gives to forgetfound.
    state_.foundnode = {node, Workbench::kViewtreeowner};
    if (!node) return;
    SB5->setpanel(0, qtext(formatfixed(node->impurity, 4)));
    SB5->setpanel(1, hyperplanetext(*node, false));
    SB5->setpanel(2, hyperplanetext(*node, true));
    // The class names of the dataset chosen last on any page; a class index
    // that names none of them shows nothing.
    QString classname;
    const int dataset = state_.driver.datasetindex;
    if (dataset >= 0 && dataset < static_cast<int>(state_.datasets.size())) {
        const std::vector<std::string>& classes = state_.datasets[static_cast<std::size_t>(dataset)].classes;
        // Classes count from 1 in the node and from 0 in the list: majority 2 shows classes[1].
        // For 0 or a number above the list's size the panel is blanked.
        if (node->majority >= 1 && static_cast<std::size_t>(node->majority) <= classes.size())
            classname = qtext(classes[static_cast<std::size_t>(node->majority - 1)]);
    }
    SB5->setpanel(3, classname);
}

}  // namespace varno
