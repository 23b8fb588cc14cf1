#pragma once
// The option controls' handlers, connected by the option table: each control
// mirrors its value into its option value whenever it changes, by the user or
// by the reading of the stored options, so that the runs copy the values from
// the workbench state and never read a control. "Epsilon" and "Learning
// Rate" are taken when their editing ends, so an emptied field tells nothing
// while the user is still typing.
#include <QObject>
#include <QString>
#include <map>
#include <vector>

#include "workbench/optiontable.h"

namespace varno {

class Workbench;

class Optionbinder final : public QObject {
    Q_OBJECT
public:
    // Finds every control of the table under the window by its designer
    // name and connects its handler; a control the window lacks is passed over.
    Optionbinder(QWidget& window, Workbench& state);

    // The value the control shows: its number, flag or text.
    Shownvalue shown(const Optionbinding& b) const;
    // Puts a stored value into the control as the reading of the stored
    // options does (the number, flag or text its kind stores); a value that
    // names no page, item or menu entry is passed over. A control that then
    // shows another value runs its handler, as a user's change would.
    void put(const Optionbinding& b, const Shownvalue& value);
    // The spin edits' option values taken from what they show.
    void sync();

    QObject* control(const Optionbinding& b) const;
    // Runs the control's handler as a change of the control would.
    void handle(const Optionbinding& b);

signals:
    // A control's handler has run (client-server controls change what the
    // window shows, the reconnection timer follows "Reconnect in").
    void handled(const QString& control);

private:
    void connecthandler(const Optionbinding& b, QObject* control);
    void handlespin(const Optionbinding& b);
    void handlereal(const Optionbinding& b);
    void mirror(const Optionbinding& b, const Shownvalue& value);

    Workbench& state_;
    std::vector<QObject*> controls_;   // by the table's row
    std::map<std::size_t, QString> lastchecked_;   // by row: the real text checked last
};

}  // namespace varno
