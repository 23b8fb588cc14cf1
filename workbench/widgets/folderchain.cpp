/*
 * Builds the folder list by climbing from the given folder to its root, then adding items in the
 * reverse order, each under the one before. The full path kept in each item lets chainfolder turn
 * a clicked item back into a folder without walking the tree.
 */
#include "workbench/widgets/folderchain.h"

#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "workbench/widgets/qtext.h"

namespace fs = std::filesystem;

namespace varno {
namespace {

constexpr int kFolderrole = Qt::UserRole;

QString pathtext(const fs::path& path) { return qtext(path.string()); }

}  // namespace

void fillfolderchain(QTreeWidget& list, const fs::path& folder, const std::vector<std::string>& subfolders) {
    list.clear();
    std::vector<fs::path> chain;
    // "/a/b" gives "/a/b", "/a", "/"; the root is its own parent, hence the break, while a
    // relative path ends empty.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        chain.push_back(p);
        if (p == p.parent_path()) break;
    }
    std::reverse(chain.begin(), chain.end());
    QTreeWidgetItem* parent = nullptr;
    const QIcon open = list.style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = list.style()->standardIcon(QStyle::SP_DirClosedIcon);
    // parent is captured by reference, so each item lands under the latest one opened, and the
    // sub-folders under the folder shown.
    auto additem = [&list, &parent](const fs::path& path, const QIcon& icon) {
        const QString name = path.has_filename() ? qtext(path.filename().string()) : pathtext(path);
        auto* item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(&list, {name});
        item->setIcon(0, icon);
        item->setData(0, kFolderrole, pathtext(path));
        return item;
    };
    for (const fs::path& p : chain) {
        parent = additem(p, open);
        parent->setExpanded(true);
    }
    for (const std::string& name : subfolders) additem(folder / name, closed);
    if (parent) list.setCurrentItem(parent);
}

fs::path chainfolder(const QTreeWidgetItem& item) { return fs::path(bytes(item.data(0, kFolderrole).toString())); }

}  // namespace varno
