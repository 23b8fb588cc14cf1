/*
 * Turns a dialog description into a modal Qt file dialog and hands back the first selected path,
 * or nothing when unattended or cancelled.
 */
#include "workbench/filedialog.h"

#include <QFileDialog>
#include <iostream>

#include "core/run/prompter.h"
#include "workbench/qtprompter.h"
#include "workbench/widgets/qtext.h"

namespace varno {

std::optional<std::filesystem::path> choosefile(QWidget* parent, const Tfiledialog& dialog) {
    if (Qtprompter::unattended()) {
        std::cerr << kCaption << ": " << bytes(dialog.title) << " [Cancel]\n";
        return std::nullopt;
    }
    QFileDialog box(parent);
    box.setObjectName(dialog.objectname);
    box.setWindowTitle(dialog.title);
    box.setAcceptMode(dialog.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that does not exist yet; ExistingFile makes an open pick one
    // that does.
    box.setFileMode(dialog.saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!dialog.suffix.isEmpty()) box.setDefaultSuffix(dialog.suffix);
    if (!dialog.filters.isEmpty()) box.setNameFilters(dialog.filters);
    std::error_code error;
    // The error_code overload returns false instead of throwing, so an unreadable folder merely
    // leaves the dialog its own starting place.
    if (!dialog.folder.empty() && std::filesystem::is_directory(dialog.folder, error))
        box.setDirectory(qtext(dialog.folder.string()));
    // The emptiness test also protects the front() call below.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(bytes(box.selectedFiles().front()));
}

}  // namespace varno
