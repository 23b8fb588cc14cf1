// What the option handlers change beyond the option values: the client grid
// and the server log follow the client-server controls, the reconnection
// timer follows "Reconnect in".
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "workbench/mainwindow.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {

void TForm1::optionhandled(const QString& control) {
    if (control == QLatin1String("Csmode") || control == QLatin1String("Clientorserver"))
        CsmodeClick();
    else if (control == QLatin1String("SE19"))
        Timer1->setInterval(state_->reconnectinterval);
}

// The sockets follow the mode only at the next start.
void TForm1::CsmodeClick() {
    const bool server = Csmode->isChecked() && Clientorserver->itemIndex() == 1;
    SG3->setVisible(server);
    Memo2->setVisible(server);
    Edit5->setVisible(server);
    if (auto* heading = findChild<QLabel*>(QStringLiteral("Clientsheading"))) heading->setVisible(server);
}

}  // namespace varno
