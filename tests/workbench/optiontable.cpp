// The option table drives the option controls, their stored values and the
// option values: every row's control is on its page with its form default,
// every control's value comes back after a restart, and the values a batch
// line leaves in force are never stored as the user's.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTextEdit>
#include <QtTest>

#include "platform/numbertext.h"
#include "tests/workbench/window.h"
#include "workbench/optiontable.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"
#include "workbench/widgets/stringgrid.h"

using namespace varno;
using namespace varno::testing;

namespace {

// What a control shows, as one text to compare.
QString shown(Window& w, const Optionbinding& b) {
    switch (b.kind) {
        case Optioncontrol::spin:
            return w.control<TSpinEdit>(b.control).fieldtext();
        case Optioncontrol::check:
            return w.control<QCheckBox>(b.control).isChecked() ? "checked" : "unchecked";
        case Optioncontrol::radio:
        case Optioncontrol::flagradio:
            return QString::number(w.control<TRadioGroup>(b.control).itemIndex());
        // The index and the text are given together, so an item that keeps its place but changes
        // its wording still shows as a difference. With nothing chosen the result is "-1 ",
        // trailing space included, just as defaulttext() builds it.
        case Optioncontrol::combo:
            return QString::number(w.control<TComboBox>(b.control).itemIndex()) + " " +
                   w.control<TComboBox>(b.control).currentText();
        case Optioncontrol::text:
        case Optioncontrol::realtext:
        case Optioncontrol::address:
            return w.control<QLineEdit>(b.control).text();
        case Optioncontrol::tabs:
            return QString::number(w.control<QTabWidget>(b.control).currentIndex());
        // The position of the first checked action stands for the menu's value, and -1 means that
        // none is checked.
        case Optioncontrol::menu: {
            const QList<QAction*> actions = w.control<QMenu>(b.control).actions();
            for (int i = 0; i < actions.size(); ++i)
                if (actions.at(i)->isChecked()) return QString::number(i);
            return QStringLiteral("-1");
        }
    }
    return {};
}

// The form default as shown() gives it.
QString defaulttext(const Optionbinding& b) {
    switch (b.kind) {
        case Optioncontrol::spin:
        case Optioncontrol::radio:
        case Optioncontrol::flagradio:
        case Optioncontrol::menu:
            return QString::number(b.defaultvalue);
        case Optioncontrol::check:
            return b.defaultvalue ? "checked" : "unchecked";
        case Optioncontrol::combo:
            // A default of -1 means that nothing is chosen; items.at() must not be called with it,
            // so the text part stays empty.
            return QString::number(b.defaultvalue) + " " + (b.defaultvalue >= 0 ? b.items.at(b.defaultvalue) : "");
        case Optioncontrol::text:
            return {};
        case Optioncontrol::realtext:
            // defaultreal may be unset. The null string returned then still matches an empty edit,
            // as Qt compares null and empty strings as equal.
            return b.defaultreal ? qtext(formatgeneral(*b.defaultreal, 15)) : QString();
        case Optioncontrol::address:
            // An address edit with nothing entered still gives its three separating dots, so its
            // default is not the empty text.
            return QStringLiteral("...");
        case Optioncontrol::tabs:
            return QString::number(TForm1::Ldapage);
    }
    return {};
}

// Changes the control as a user would, to a value other than its default
// that differs from row to row.
void change(Window& w, const Optionbinding& b, int row) {
    switch (b.kind) {
        case Optioncontrol::spin: {
            TSpinEdit& spin = w.control<TSpinEdit>(b.control);
            // A limited value runs from low + 1 to high, and span is the divisor, so such a row
            // needs high above low. With limits 1 to 5 and default 5, row 3 gives 1 + 1 + 3 % 4 =
            // 5, which is both the default and the upper limit, so the value becomes 1. Without
            // limits, row 198 gives 199, or 200 if 199 is the default.
            const int span = b.limited ? b.high - b.low : 1000;
            int value = (b.limited ? b.low : 0) + 1 + row % span;
            if (value == b.defaultvalue) value = b.limited && value == b.high ? b.low : value + 1;
            spin.setValue(value);
            break;
        }
        case Optioncontrol::check:
            w.control<QCheckBox>(b.control).click();
            break;
        case Optioncontrol::radio:
        case Optioncontrol::flagradio: {
            TRadioGroup& group = w.control<TRadioGroup>(b.control);
            group.button(group.count() - 1)->click();
            break;
        }
        case Optioncontrol::combo: {
            TComboBox& combo = w.control<TComboBox>(b.control);
            // Even rows take the last item and odd rows the one before it: with five items, index
            // 4 or 3.
            const int index = combo.count() - 1 - row % 2;
            combo.setItemIndex(index);
            // Qt sends activated for a user's choice but not for an index set from code, so the
            // test sends it itself to run the handlers.
            emit combo.activated(index);
            break;
        }
        case Optioncontrol::text:
            w.control<QLineEdit>(b.control).setText(QStringLiteral("/stored/") + b.control);
            break;
        case Optioncontrol::realtext: {
            QLineEdit& edit = w.control<QLineEdit>(b.control);
            // Multiples of 0.125 are exact in binary and short in decimal, so the text can come
            // back unchanged: row 0 gives 0.125 and row 9 gives 1.25.
            edit.setText(QString::number(0.125 * (row + 1)));
            // setText() does not send editingFinished, which Qt keeps for the end of the user's
            // editing.
            emit edit.editingFinished();
            break;
        }
        case Optioncontrol::address:
            // The address has parts of one, two and three digits, so each width goes through the
            // store and back.
            w.control<QLineEdit>(b.control).setText(QStringLiteral("10.1.20.255"));
            break;
        case Optioncontrol::tabs:
            w.control<QTabWidget>(b.control).setCurrentIndex(TForm1::Resultspage);
            break;
        case Optioncontrol::menu:
            w.control<QMenu>(b.control).actions().last()->trigger();
            break;
    }
}

}  // namespace

// Each test declares its Profile before its Window, so the window is destroyed first, while the
// profile it works on still exists.
class Optiontable : public QObject {
    Q_OBJECT
private slots:
    // The round trip makes this machine a server at its second start: it
    // listens on a port no other program holds.
    void initTestCase() {
        setdecimalseparator('.');
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe gives it up when this function ends,
        // and VARNO_PORT keeps the number for the tests that follow.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        qputenv("VARNO_PORT", QByteArray::number(probe.serverPort()));
    }
    void cleanupTestCase() { qunsetenv("VARNO_PORT"); }

    void everyrowhasitscontrolwithitsdefault() {
        Profile profile;
        Window w;
        w.start();
        for (const Optionbinding& b : optionbindings()) {
            QObject* control = w.form.findChild<QObject*>(QString::fromLatin1(b.control));
            // A failed check returns from the test, so a missing control is reported by its name
            // before shown() asks the window for it.
            QVERIFY2(control, b.control);
            QVERIFY2(shown(w, b) == defaulttext(b), b.control);
            if (b.kind == Optioncontrol::spin) {
                const TSpinEdit& spin = w.control<TSpinEdit>(b.control);
                QVERIFY2(spin.limited() == b.limited, b.control);
                if (b.limited) QVERIFY2(spin.minValue() == b.low && spin.maxValue() == b.high, b.control);
            }
            if (b.kind == Optioncontrol::combo) {
                const TComboBox& combo = w.control<TComboBox>(b.control);
                // Comparing whole lists also checks the order of the items, which matters because
                // the table holds a combo's default as an index.
                QStringList items;
                for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i));
                QVERIFY2(items == b.items, b.control);
            }
        }
        // Each key is read once and written once.
        QStringList keys;
        // Only the key is put in lower case, so two rows of one section whose keys differ just in
        // case become duplicates, and the count below falls short of the table's.
        for (const Optionbinding& b : optionbindings())
            keys.push_back(QString::fromLatin1(b.section) + "\\" + QString::fromLatin1(b.writtenkey).toLower());
        keys.removeDuplicates();
        QCOMPARE(keys.size(), static_cast<qsizetype>(optionbindings().size()));
    }

    // Written at shutdown, read back at the next start: every control shows
    // what it showed, and the option values are the same.
    void everycontrolmakesaroundtrip() {
        Profile profile;
        std::vector<QString> before;
        TOptions options;
        {
            Window w;
            w.start();
            int row = 0;
            for (const Optionbinding& b : optionbindings()) change(w, b, row++);
            // What the controls show is taken in a second pass, after all changes, so that an
            // effect of one row's handler on another row's control is already included.
            for (const Optionbinding& b : optionbindings()) {
                before.push_back(shown(w, b));
                // A control still at its default would pass the comparison after the restart even
                // if nothing had been stored.
                QVERIFY2(before.back() != defaulttext(b), b.control);
            }
            options = w.form.state().options;
            w.form.close();
        }
        Window w;
        w.start();
        // Both passes walk the table in the same order, so before[i] belongs to the row at hand.
        std::size_t i = 0;
        for (const Optionbinding& b : optionbindings()) {
            const QString after = shown(w, b);
            QVERIFY2(after == before[i], qPrintable(QString::fromLatin1(b.control) + ": " + after + " after, " +
                                                    before[i] + " before"));
            ++i;
        }
        QCOMPARE(w.form.state().options, options);
        QVERIFY(w.prompter.messages.empty());
    }

    // A batch line's values stay in force for the next runs, but what is
    // stored is what the controls show.
    void abatchlinesvaluesarenotstored() {
        Profile profile;
        writedemo(profile, 1);
        {
            Window w;
            w.start();
            w.control<QTextEdit>("RE1").setPlainText(QStringLiteral("I;3;120;1;T;T;2;R;1;N;"));
            w.control<QPushButton>("BitBtn11").click();
            const TStringGrid& grid = w.control<TStringGrid>("SG1");
            // The run goes on after the click. The row count is tested first, so the cell in
            // column 3 of row 2 is only read once that row exists.
            w.bridge.waituntil([&] { return grid.rowcount() > 2 && !grid.cell(3, 2).isEmpty(); });
            // This is a reference into the form's state, so it is used only while this window
            // lives. The 120 of the batch line is in force as 0.12, in thousandths.
            const TOptions& inforce = w.form.state().options;
            QVERIFY(inforce.partitionmerit == 1 && inforce.withratio && inforce.postpruning && inforce.splitno == 2);
            QCOMPARE(inforce.overfitting, 0.12);
            w.form.close();
        }
        Window w;
        w.start();
        // The first window closed with the batch values in force, so these controls would show
        // them had they been stored: 2 instead of 5 in SE6, and 120 instead of 49 in SE2.
        QCOMPARE(w.control<TRadioGroup>("RG3").itemIndex(), 0);
        QCOMPARE(w.control<TRadioGroup>("RG2").itemIndex(), 0);
        QVERIFY(!w.control<QCheckBox>("Checkbox1").isChecked());
        QCOMPARE(w.control<TSpinEdit>("SE6").value(), 5);
        QCOMPARE(w.control<TSpinEdit>("SE2").value(), 49);
        QCOMPARE(w.form.state().options.partitionmerit, 0);
        QVERIFY(!w.form.state().options.postpruning && !w.form.state().options.withratio);
    }
};

// The tests open widgets, so they need the QApplication that QTEST_MAIN creates.
QTEST_MAIN(Optiontable)
#include "optiontable.moc"
