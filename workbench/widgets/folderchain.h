#pragma once
// A folder list as the file panes show it: the folders from the root down to
// the folder shown, open and each one step further in, then the folders in
// it, closed; the folder shown is the current item. Each item holds the
// path of the folder it stands for.
#include <filesystem>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace varno {

// Fills the list afresh; subfolders are the names of the folders in folder,
// in the order they are shown.
void fillfolderchain(QTreeWidget& list, const std::filesystem::path& folder, const std::vector<std::string>& subfolders);

// The folder an item of such a list stands for.
std::filesystem::path chainfolder(const QTreeWidgetItem& item);

}  // namespace varno
