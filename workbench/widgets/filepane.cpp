/*
 * Turns a folder request into three matching lists. A click in the place or folder list, or a call
 * from outside, is first resolved to an absolute folder path; show() then stores it in folder_ and
 * refills everything from that one field, and folderchanged is emitted last, so a listener sees
 * lists that already agree. The file list can also be read again alone, without the signal. Paths
 * travel through the widgets as text, converted by qtext and bytes.
 */
#include "workbench/widgets/filepane.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "workbench/widgets/folderchain.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"

namespace fs = std::filesystem;

namespace varno {
namespace {

// Must stay Qt::UserRole, the role under which QComboBox::addItem stores its user data in
// setplaces.
constexpr int kPathrole = Qt::UserRole;

QString pathtext(const fs::path& path) { return qtext(path.string()); }
fs::path textpath(const QString& text) { return fs::path(bytes(text)); }

// Changes a-z only, so bytes of multi-byte UTF-8 characters pass through untouched and the result
// does not depend on the locale.
std::string uppercase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The names of the folders or of the files directly in folder, sorted with
// the letter case of A-Z ignored; none when the folder cannot be read.
std::vector<std::string> entries(const fs::path& folder, bool folders) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so one entry that cannot be examined is passed over without
        // ending the walk.
        std::error_code kind;
        // Links are followed: one to a folder counts as a folder, and one whose target is gone
        // appears in neither list.
        if (folders ? it->is_directory(kind) : !it->is_directory(kind) && it->exists(kind))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = uppercase(a), ub = uppercase(b);
        // Names that differ only in case fall back to byte order, so "README" comes before
        // "Readme" on every reading.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

// The folder made absolute and tidy, or its nearest ancestor that is a folder.
fs::path existingfolder(const fs::path& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(folder, ec).lexically_normal();
    // "/data/x/" becomes "/data/x"; with the trailing slash left on, the same folder would compare
    // as a different one and appear twice in the folder chain. The climb that follows stops at the
    // root, which is its own parent.
    if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
    while (!fs::is_directory(p, ec) && p != p.parent_path()) p = p.parent_path();
    return p;
}

}  // namespace

Filepane::Filepane(const QString& caption, const char* drivelist, const char* folderlist, const char* filelist,
                   QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(caption, this);
    outer->addWidget(box);
    auto* layout = new QVBoxLayout(box);
    places_ = named(new QComboBox(box), drivelist, tr("Where the folder list starts"));
    folders_ = named(new QTreeWidget(box), folderlist, tr("The folders; click one to open it, right-click for commands"));
    folders_->setHeaderHidden(true);
    folders_->setRootIsDecorated(false);
    folders_->setIndentation(12);
    folders_->setContextMenuPolicy(Qt::CustomContextMenu);
    files_ = named(new QListWidget(box), filelist, tr("The files of the folder; click one to choose it, right-click for commands"));
    files_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(places_);
    layout->addWidget(folders_, 1);
    layout->addWidget(files_, 1);

    // activated comes only from the user's choice, so the index set by showplace() does not lead
    // back here.
    connect(places_, &QComboBox::activated, this,
            [this](int index) { setfolder(textpath(places_->itemData(index, kPathrole).toString())); });
    // The path is copied out of the item before setfolder runs, because refilling the list deletes
    // the clicked item.
    connect(folders_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { setfolder(chainfolder(*item)); });
    connect(files_, &QListWidget::itemClicked, this, &Filepane::fileclicked);
}

void Filepane::setplaces(const std::vector<fs::path>& places) {
    places_->clear();
    for (const fs::path& place : places) {
        const bool root = place == place.root_path();
        const QIcon icon = style()->standardIcon(root ? QStyle::SP_DriveHDIcon : QStyle::SP_DirHomeIcon);
        places_->addItem(icon, pathtext(place), pathtext(place));
    }
    // A combo box selects the first item added to it, so the right place has to be chosen again
    // after filling.
    showplace();
}

void Filepane::setfolder(const fs::path& folder) {
    const fs::path shown = existingfolder(folder);
    // The resolved folder is compared, not the one asked for: a vanished sub-folder of the folder
    // shown changes nothing and emits nothing.
    if (shown == folder_) return;
    show(shown);
    emit folderchanged();
}

void Filepane::rereadfolders() {
    show(existingfolder(folder_));
    emit folderchanged();
}

void Filepane::show(const fs::path& folder) {
    // Set first, since the three steps below read folder_.
    folder_ = folder;
    showplace();
    fillfolders();
    fillfiles();
}

// The place list shows the deepest place the folder lies in.
void Filepane::showplace() {
    int deepest = -1;
    std::size_t depth = 0;
    for (int i = 0; i < places_->count(); ++i) {
        const fs::path place = textpath(places_->itemData(i, kPathrole).toString());
        // Compares whole path elements, so "/data" does not count as containing "/database".
        const auto [end, unused] = std::mismatch(place.begin(), place.end(), folder_.begin(), folder_.end());
        const std::size_t length = static_cast<std::size_t>(std::distance(place.begin(), place.end()));
        // For "/data/x/y", the place "/" has length 1 and "/data/x" length 3, so the latter wins;
        // of equal places the first stays.
        if (end == place.end() && (deepest < 0 || length > depth)) {
            deepest = i;
            depth = length;
        }
    }
    places_->setCurrentIndex(folder_.empty() ? -1 : deepest);
}

void Filepane::fillfolders() { fillfolderchain(*folders_, folder_, entries(folder_, true)); }

void Filepane::fillfiles() {
    files_->clear();
    for (const std::string& name : entries(folder_, false)) files_->addItem(qtext(name));
}

void Filepane::rereadfiles() {
    // Taken before refilling, which clears the selection.
    const QString selected = qtext(selectedfile());
    fillfiles();
    if (selected.isEmpty()) return;
    const QList<QListWidgetItem*> same = files_->findItems(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!same.isEmpty()) files_->setCurrentItem(same.front());
}

std::string Filepane::selectedfile() const {
    const QList<QListWidgetItem*> chosen = files_->selectedItems();
    return chosen.isEmpty() ? std::string() : bytes(chosen.front()->text());
}

bool Filepane::selectfile(const std::string& name) {
    const std::string wanted = uppercase(name);
    for (int i = 0; i < files_->count(); ++i)
        if (uppercase(bytes(files_->item(i)->text())) == wanted) {
            files_->setCurrentRow(i);
            return true;
        }
    return false;
}

}  // namespace varno
