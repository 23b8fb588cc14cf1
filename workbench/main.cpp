// The program: the main window with its start-up and its tree page, then the
// wizard's pages, then the event loop until the main window closes.
#include <QApplication>
#include <QLocale>

#include "platform/heapgrowth.h"
#include "platform/mainthread.h"
#include "platform/numbertext.h"
#include "workbench/autorun.h"
#include "workbench/wizard.h"
#include "workbench/forms.h"
#include "workbench/mainwindow.h"
#include "workbench/widgets/qtext.h"
#include "workbench/qtprompter.h"

namespace {

// Numbers are shown and read with the user's decimal separator.
void takelocaleseparator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80) varno::setdecimalseparator(point.at(0).toLatin1());
}

}  // namespace

int main(int argc, char** argv) {
    varno::keepheapsgrown();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varno"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    // The wizard's pages may still be open: the main window alone ends the program.
    app.setQuitOnLastWindowClosed(false);
    takelocaleseparator();

    varno::Mainbridge bridge;
    varno::TForm1 form(bridge);
    varno::Qtprompter prompter(bridge, &form);
    varno::Prompterscope installed(prompter);
    QObject::connect(&form, &varno::TForm1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    const QStringList arguments = QApplication::arguments();
    std::optional<std::string> argument;
    if (arguments.size() > 1) argument = varno::bytes(arguments.at(1));
    form.FormCreate(argument);
    varno::Secondaryforms forms;
    varno::Batchwizard wizard(forms, form);

    varno::Autorun autorun(form);
    form.show();
    const int code = QApplication::exec();
    bridge.close();
    return code;
}
