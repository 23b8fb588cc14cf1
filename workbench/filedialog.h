#pragma once
// The open and save dialogs of the pages. Like every box, a dialog is not
// shown unattended: it is told on standard error and taken as cancelled.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

class QWidget;

namespace varno {

struct Tfiledialog {
    QString objectname;               // the dialog's designer name
    QString title;
    bool saving = false;              // a save dialog, else one that opens an existing file
    QString suffix;                   // added to a name typed without one; none when empty
    QStringList filters;
    std::filesystem::path folder;     // where it opens; its own choice when empty or no folder
};

// The file chosen; none when the dialog was cancelled.
std::optional<std::filesystem::path> choosefile(QWidget* parent, const Tfiledialog& dialog);

}  // namespace varno
