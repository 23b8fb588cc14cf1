/*
 * Ties the window's controls to the option state through a table of bindings. The constructor
 * finds each row's control by object name and hooks its change signal; the handler reads the
 * control into a Shownvalue, and mirror passes that with the state to the row's own function, then
 * emits handled. put goes the other way and sets a control from a given value, while sync mirrors
 * the synced rows as they stand. A row's position in the table is the key to both controls_ and
 * lastchecked_.
 */
#include "workbench/optionbinder.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

#include "core/run/prompter.h"
#include "platform/numbertext.h"
#include "workbench/engine/workbench.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// The index is the distance from the table's first element, so b must be a reference into the
// table itself; a copy of a row would give a meaningless number.
std::size_t rowof(const Optionbinding& b) {
    const std::vector<Optionbinding>& rows = optionbindings();
    return static_cast<std::size_t>(&b - rows.data());
}

// Every item whose text equals the stored one exactly is chosen in turn, so
// the last of equal items stays chosen; a text equal to none chooses nothing.
// Returns whether an item was chosen.
bool chooseitem(TComboBox& combo, const QString& text) {
    bool chosen = false;
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i) == text) {
            combo.setItemIndex(i);
            chosen = true;
        }
    }
    return chosen;
}

// The first checked action wins; -1 when none is, which put in turn ignores as out of range.
int checkedaction(const QMenu& menu) {
    const QList<QAction*> actions = menu.actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions.at(i)->isChecked()) return i;
    return -1;
}

}  // namespace

Optionbinder::Optionbinder(QWidget& window, Workbench& state) : QObject(&window), state_(state) {
    const std::vector<Optionbinding>& rows = optionbindings();
    // A row whose control is not found stays null here, and shown, put and sync pass over it.
    controls_.assign(rows.size(), nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString name = QString::fromLatin1(rows[i].control);
        // findChild searches descendants only, so the window's own name is compared first.
        QObject* found = window.objectName() == name ? &window : window.findChild<QObject*>(name);
        controls_[i] = found;
        if (found) connecthandler(rows[i], found);
    }
    // The text each real field starts with counts as already checked, so leaving an untouched
    // field neither parses nor mirrors it.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == Optioncontrol::realtext)
            if (auto* edit = qobject_cast<QLineEdit*>(controls_[i])) lastchecked_.emplace(i, edit->text());
}

QObject* Optionbinder::control(const Optionbinding& b) const { return controls_.at(rowof(b)); }

// The casts are unchecked, so a row's kind must match the class of the control it names. The
// handlers capture the row by reference, so the table must stay in place as long as the
// connections do.
void Optionbinder::connecthandler(const Optionbinding& b, QObject* control) {
    switch (b.kind) {
        case Optioncontrol::spin:
            connect(static_cast<TSpinEdit*>(control), &TSpinEdit::changed, this, [this, &b] { handlespin(b); });
            break;
        case Optioncontrol::check:
            connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, this, [this, &b] { handle(b); });
            break;
        case Optioncontrol::radio:
        case Optioncontrol::flagradio:
            connect(static_cast<TRadioGroup*>(control), &TRadioGroup::clicked, this, [this, &b] { handle(b); });
            break;
        case Optioncontrol::combo:
            connect(static_cast<TComboBox*>(control), &TComboBox::changed, this, [this, &b] { handle(b); });
            break;
        case Optioncontrol::text:
            connect(static_cast<QLineEdit*>(control), &QLineEdit::textChanged, this, [this, &b] { handle(b); });
            break;
        case Optioncontrol::realtext:
            // Waits for the end of editing, so a half-typed number such as "1e" is not reported.
            connect(static_cast<QLineEdit*>(control), &QLineEdit::editingFinished, this, [this, &b] { handlereal(b); });
            break;
        case Optioncontrol::menu: {
            const QList<QAction*> actions = static_cast<QMenu*>(control)->actions();
            for (QAction* action : actions)
                connect(action, &QAction::triggered, this, [this, &b] { handle(b); });
            break;
        }
        // No signal is hooked for these two, so a user's change is not mirrored by itself; sync
        // does it for a synced row.
        case Optioncontrol::address:
        case Optioncontrol::tabs:
            break;
    }
}

// Fills just the members its kind uses and leaves the others at their defaults, as it does all of
// them for a missing control. A realtext row gets its text only; handlereal adds the parsed
// number.
Shownvalue Optionbinder::shown(const Optionbinding& b) const {
    Shownvalue v;
    QObject* c = control(b);
    if (!c) return v;
    switch (b.kind) {
        case Optioncontrol::spin:
            v.number = static_cast<TSpinEdit*>(c)->value();
            v.text = static_cast<TSpinEdit*>(c)->fieldtext();
            break;
        case Optioncontrol::check:
            v.flag = static_cast<QCheckBox*>(c)->isChecked();
            break;
        case Optioncontrol::radio:
        case Optioncontrol::flagradio:
            v.number = static_cast<TRadioGroup*>(c)->itemIndex();
            // Item 1 means yes; item 0 and no choice (-1) both give false.
            v.flag = v.number == 1;
            break;
        case Optioncontrol::combo:
            v.number = static_cast<TComboBox*>(c)->itemIndex();
            v.text = static_cast<TComboBox*>(c)->currentText();
            break;
        case Optioncontrol::text:
        case Optioncontrol::realtext:
            v.text = static_cast<QLineEdit*>(c)->text();
            break;
        case Optioncontrol::address:
            // The empty places of the mask are stored as blanks.
            v.text = static_cast<QLineEdit*>(c)->displayText();
            v.text.replace(u'_', u' ');
            break;
        case Optioncontrol::tabs:
            v.number = static_cast<QTabWidget*>(c)->currentIndex();
            break;
        case Optioncontrol::menu:
            v.number = checkedaction(*static_cast<QMenu*>(c));
            break;
    }
    return v;
}

// handled goes out after the state is updated, and also for a row without a mirror function.
void Optionbinder::mirror(const Optionbinding& b, const Shownvalue& value) {
    if (b.mirror) b.mirror(state_, value);
    emit handled(QString::fromLatin1(b.control));
}

void Optionbinder::handle(const Optionbinding& b) { mirror(b, shown(b)); }

// An emptied field follows its row's rule; any other text is the value.
void Optionbinder::handlespin(const Optionbinding& b) {
    auto* spin = static_cast<TSpinEdit*>(control(b));
    if (spin->isempty()) {
        // Only reads goes on to the handle below; keeps leaves the state as it was, and the other
        // two first put a number in the field.
        switch (b.empty) {
            case Emptytext::keeps:
                return;
            case Emptytext::showszero:
                spin->setValue(0);
                return;
            case Emptytext::showslow:
                spin->setValue(spin->minValue());
                return;
            case Emptytext::reads:
                break;
        }
    }
    handle(b);
}

// Checked once the editing ends, and only for a text other than the one
// checked last, so leaving the field again does not tell the same error again.
void Optionbinder::handlereal(const Optionbinding& b) {
    const QString text = static_cast<QLineEdit*>(control(b))->text();
    QString& last = lastchecked_[rowof(b)];
    if (text == last) return;
    // Stored before any message, since a box taking the focus can end the editing again; that
    // nested call then finds the same text and returns. A cleared field is stored too, so going
    // from 3 to empty and back to 3 mirrors the 3 again.
    last = text;
    if (text.isEmpty() && b.empty == Emptytext::keeps) return;
    const std::optional<double> value = parsereal(bytes(text));
    if (!value) {
        prompter().message("'" + bytes(text) + "' is not a valid floating point value");
        // The state keeps its earlier value while the field goes on showing the refused text.
        return;
    }
    Shownvalue v;
    v.text = text;
    v.real = *value;
    mirror(b, v);
}

// Sets the control, then mirrors it if the row is mirroredonread. A value that fits no item
// returns early, leaving the control alone and skipping that last step.
void Optionbinder::put(const Optionbinding& b, const Shownvalue& value) {
    QObject* c = control(b);
    if (!c) return;
    switch (b.kind) {
        case Optioncontrol::spin:
            static_cast<TSpinEdit*>(c)->setValue(value.number);
            break;
        case Optioncontrol::check:
            static_cast<QCheckBox*>(c)->setChecked(value.flag);
            break;
        case Optioncontrol::radio: {
            auto* group = static_cast<TRadioGroup*>(c);
            // With three items 0 to 2 are taken; -1 and 3 change nothing.
            if (value.number < 0 || value.number >= group->count()) return;
            group->setItemIndex(value.number);
            break;
        }
        case Optioncontrol::flagradio:
            static_cast<TRadioGroup*>(c)->setItemIndex(value.flag ? 1 : 0);
            break;
        case Optioncontrol::combo:
            // When no item matches, a keeps row stops here, while other rows go on with the item
            // still chosen.
            if (!chooseitem(*static_cast<TComboBox*>(c), value.text) && b.empty == Emptytext::keeps) return;
            break;
        case Optioncontrol::text:
        case Optioncontrol::address:
            static_cast<QLineEdit*>(c)->setText(value.text);
            break;
        case Optioncontrol::realtext:
            static_cast<QLineEdit*>(c)->setText(value.text);
            // setText does not emit editingFinished, so the check is called by hand.
            handlereal(b);
            break;
        case Optioncontrol::tabs: {
            auto* tabs = static_cast<QTabWidget*>(c);
            if (value.number < 0 || value.number >= tabs->count()) return;
            tabs->setCurrentIndex(value.number);
            break;
        }
        case Optioncontrol::menu: {
            const QList<QAction*> actions = static_cast<QMenu*>(c)->actions();
            if (value.number < 0 || value.number >= actions.size()) return;
            actions.at(value.number)->setChecked(true);
            // setChecked does not emit triggered, the signal hooked for menus, so the choice is
            // mirrored here; returning then avoids a second mirror below.
            handle(b);
            return;
        }
    }
    // Reads the control back instead of passing value on, so the state gets what is really shown.
    if (b.mirroredonread) handle(b);
}

// Mirrors directly in table order, without the rules for emptied spin fields. Rows without a
// control are skipped, as their default values would otherwise reach the state.
void Optionbinder::sync() {
    for (const Optionbinding& b : optionbindings())
        if (b.synced && control(b)) mirror(b, shown(b));
}

}  // namespace varno
