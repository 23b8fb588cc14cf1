#pragma once
// Every stored option control in one table, in the order the stored options
// are read: which control (by its designer name), what kind of value it
// shows, its limits and form default, what its handler does with an emptied
// field, the option value it mirrors, and where the value is stored. The
// pages make their option controls from it, the option binder connects their
// handlers by it, and the stored options are read, written and synced by it.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class QLineEdit;
class QWidget;

namespace varno {

class TComboBox;
class TRadioGroup;
class TSpinEdit;
class Workbench;

enum class Optioncontrol {
    spin,        // a spin edit: an integer
    check,       // a check box: a Boolean
    radio,       // a radio group: its item index, stored as an integer
    flagradio,   // a radio group of two items, stored as a Boolean: the second item chosen
    combo,       // an editable list: its text stored, its item index mirrored
    text,        // an edit: its text
    realtext,    // an edit: its text as a real number, checked when editing ends
    address,     // the Connect-to field: its text with blanks for the empty places
    tabs,        // the page control: the index of the page shown
    menu,        // a popup menu of checked items: the index of the checked one
};

// What a handler does with an emptied field; for a combo, what reading does
// with a stored text that names none of its items.
enum class Emptytext {
    reads,       // read as it stands: an empty spin edit as its lower limit, an empty real text is
                 // an error; a combo's option takes the item index -1
    keeps,       // the option value stays as it was
    showszero,   // the field is set to 0, brought within the limits, which runs the handler again
    showslow,    // the field is set to its lower limit, which runs the handler again
};

// How the settings file stores a kind of control's value.
enum class Storedtype { integer, boolean, text };
Storedtype storedtype(Optioncontrol kind);

// The value a control shows, as its handler hands it to the option value.
struct Shownvalue {
    std::int32_t number = 0;   // a spin edit's value, an item index
    bool flag = false;         // a check box
    QString text;              // an edit's text
    double real = 0.0;         // an edit's text as a real number
};

struct Optionbinding {
    const char* control = "";      // designer name
    Optioncontrol kind = Optioncontrol::spin;
    const char* section = "";      // of the settings file
    const char* key = "";          // as it is read
    const char* writtenkey = "";   // as it is written: three keys are written in lower case
    int writtenat = 0;             // place in the order of writing, from 0
    // A spin edit's limits (none when not limited) and every control's form
    // default: a value, an item index (-1 none), 0 or 1 for a check box.
    bool limited = false;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t defaultvalue = 0;
    // An edit of a real number shows this number as its form default, with
    // the decimal separator in use; none leaves it empty.
    std::optional<double> defaultreal;
    QStringList items;         // of a combo or radio group
    Emptytext empty = Emptytext::reads;
    // Reading takes the option value from the control once the stored value
    // is in it, also when the control did not change.
    bool mirroredonread = false;
    // The option value is taken from the spin edit once every stored value
    // is read, since a stored value equal to what it showed changed nothing.
    bool synced = false;
    // Mirrors the shown value into the option value; none for a control
    // that is read where it is needed.
    void (*mirror)(Workbench&, const Shownvalue&) = nullptr;
};

// In the order the stored options are read.
const std::vector<Optionbinding>& optionbindings();
// The row of a control; std::out_of_range for a control without one.
const Optionbinding& optionbinding(std::string_view control);

// The option controls as their rows make them: name, limits, items and form
// default. A radio group is titled and laid out in the given columns.
TSpinEdit* makespinedit(const char* control, QWidget* parent);
TComboBox* makecombobox(const char* control, QWidget* parent);
QLineEdit* makerealedit(const char* control, QWidget* parent);
TRadioGroup* makeradiogroup(const char* control, const QString& title, int columns, QWidget* parent);

}  // namespace varno
