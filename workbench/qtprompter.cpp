/*
 * Asks the user through modal boxes, or answers at once when unattended. Each request first checks
 * unattended(), which writes the text to standard error and takes the default; otherwise the box
 * is handed to bridge_, so that widgets are used on the main thread whichever thread asks.
 */
#include "workbench/qtprompter.h"

#include <QInputDialog>
#include <QMessageBox>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/mainthread.h"
#include "workbench/widgets/qtext.h"

namespace varno {

Qtprompter::Qtprompter(Mainbridge& bridge, QWidget* owner) : bridge_(bridge), owner_(owner) {}

bool Qtprompter::unattended() {
    const char* value = std::getenv("VARNO_UNATTENDED");
    // Only the exact value "1" counts; "0", "true" or an empty value still shows boxes.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void Qtprompter::message(const std::string& text) {
    if (unattended()) {
        std::cerr << kCaption << ": " << text << '\n';
        return;
    }
    bridge_.runonmain([&] {
        QMessageBox::information(owner_, QString::fromLatin1(kCaption), qtext(text), QMessageBox::Ok);
    });
}

bool Qtprompter::confirm(const std::string& text) {
    if (unattended()) {
        std::cerr << kCaption << ": " << text << " [OK]\n";
        return true;
    }
    return bridge_.runonmain([&] { return showconfirm(text); });
}

std::string Qtprompter::input(const std::string& text, const std::string& defaulttext) {
    if (unattended()) {
        std::cerr << kCaption << ": " << text << " [" << defaulttext << "]\n";
        return defaulttext;
    }
    return bridge_.runonmain([&] { return showinput(text, defaulttext); });
}

bool Qtprompter::showconfirm(const std::string& text) {
    const auto answer = QMessageBox::question(owner_, QString::fromLatin1(kCaption), qtext(text),
                                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // Closing the box or pressing Escape counts as Cancel and gives false.
    return answer == QMessageBox::Ok;
}

// Cancel gives the default text, as an input box does.
std::string Qtprompter::showinput(const std::string& text, const std::string& defaulttext) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_, QString::fromLatin1(kCaption), qtext(text),
                                                 QLineEdit::Normal, qtext(defaulttext), &ok);
    // The flag tells Cancel from an emptied field: OK on an empty field returns an empty string,
    // not the default.
    return ok ? bytes(answer) : defaulttext;
}

}  // namespace varno
