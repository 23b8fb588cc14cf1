// The option controls keep their option values up to date as the user
// changes them.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "tests/workbench/window.h"
#include "workbench/net/clientservermode.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"

using namespace varno;
using namespace varno::testing;

namespace {

// Clears the field through key events, as a user would. What is left depends on the field: some
// refill with a number at once, others keep the option's last value, and
// spineditsmirrortheirvalues checks both kinds.
void empty(TSpinEdit& spin) {
    QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&spin, Qt::Key_Backspace);
}

// Typed over the whole field.
void type(TSpinEdit& spin, const char* text) {
    // The selection makes the first character replace the old text; without it the new digits
    // would be added to the old ones. Characters arrive one key at a time, so "120" passes through
    // "1" and "12", and callers check only the value after the last key.
    QTest::keyClick(&spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&spin, QString::fromLatin1(text));
}

}  // namespace

// Qt Test calls init before each test slot and cleanup after it, so an option changed in one test
// can't reach the next and the tests don't depend on their order.
class Optioncontrols : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first init. With '.' set here, textsmirrortheirnumbers expects both
    // "0,5" and "0.25" to be read as fractions.
    void initTestCase() { setdecimalseparator('.'); }

    // The profile must exist before the window is built and started, and it has to outlive the
    // window.
    void init() {
        profile_ = std::make_unique<Profile>();
        window_ = std::make_unique<Window>();
        window_->start();
    }
    // Takes down in the reverse order of init, window first. It runs after a failed check too,
    // since a failing QCOMPARE or QVERIFY only returns from the test slot.
    void cleanup() {
        window_.reset();
        profile_.reset();
    }

    void spineditsmirrortheirvalues() {
        Window& w = *window_;
        type(w.control<TSpinEdit>("SE2"), "120");
        // The field counts in thousandths: 120 / 1000 = 0.12.
        QCOMPARE(w.form.state().options.overfitting, 0.12);
        empty(w.control<TSpinEdit>("SE2"));
        // Emptied, this field counts as 1, so the option becomes 1 / 1000 = 0.001 and not zero.
        QCOMPARE(w.form.state().options.overfitting, 0.001);

        type(w.control<TSpinEdit>("SE6"), "3");
        empty(w.control<TSpinEdit>("SE6"));
        // This one behaves differently when emptied: the 3 typed before stays in the option.
        QCOMPARE(w.form.state().options.splitno, 3);

        TSpinEdit& population = w.control<TSpinEdit>("SE3");
        type(population, "20");
        QCOMPARE(w.form.state().options.geneticpopulation, 20);
        // Here the field refills itself as soon as it is emptied, with no Return needed, and the
        // option follows the refilled number: 20 becomes 4.
        empty(population);
        QCOMPARE(population.fieldtext(), QStringLiteral("4"));
        QCOMPARE(w.form.state().options.geneticpopulation, 4);

        TSpinEdit& runsize = w.control<TSpinEdit>("SE4");
        empty(runsize);
        QCOMPARE(runsize.fieldtext(), QStringLiteral("1"));
        QCOMPARE(w.form.state().options.geneticrunsize, 1);

        TSpinEdit& elements = w.control<TSpinEdit>("SE");
        type(elements, "25");
        QCOMPARE(w.form.state().maxelements, 25);
        empty(elements);
        QCOMPARE(elements.fieldtext(), QStringLiteral("0"));
        QCOMPARE(w.form.state().maxelements, 0);

        TSpinEdit& prune = w.control<TSpinEdit>("SE18");
        empty(prune);
        QCOMPARE(prune.fieldtext(), QStringLiteral("1"));

        // Pairs each control with the option it must write, as a pointer to member, so one loop
        // covers all fields that keep their last value when emptied. The name doubles as the
        // failure message and tells which control broke.
        const std::vector<std::pair<const char*, int TOptions::*>> plain = {
            {"SE9", &TOptions::forestsize},
            {"SE7", &TOptions::multigeneticpopulation},
            {"SE8", &TOptions::multigeneticrunsize},
            {"SE10", &TOptions::neuralrunsize}};
        for (const auto& [name, value] : plain) {
            type(w.control<TSpinEdit>(name), "9");
            QVERIFY2(w.form.state().options.*value == 9, name);
            empty(w.control<TSpinEdit>(name));
            QVERIFY2(w.form.state().options.*value == 9, name);
        }
    }

    // A typed value beyond the limits counts until the field is left.
    void avaluebeyondthelimitsisbroughtwithinwhenleft() {
        Window& w = *window_;
        TSpinEdit& spin = w.control<TSpinEdit>("SE2");
        type(spin, "2000");
        // No limit is applied while typing: 2000 / 1000 = 2.0 reaches the option.
        QCOMPARE(w.form.state().options.overfitting, 2.0);
        // Return stands for leaving the field: 2000 is cut to 1000 and the option follows to 1.0.
        QTest::keyClick(&spin, Qt::Key_Return);
        QCOMPARE(spin.fieldtext(), QStringLiteral("1000"));
        QCOMPARE(w.form.state().options.overfitting, 1.0);
        // Already at the upper limit, so the step up changes nothing; the step down then gives
        // 999, or 0.999.
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(spin.value(), 1000);
        QTest::keyClick(&spin, Qt::Key_Down);
        QCOMPARE(w.form.state().options.overfitting, 0.999);
    }

    void choicesmirrortheirindex() {
        Window& w = *window_;
        w.control<TRadioGroup>("RG2").button(1)->click();
        QVERIFY(w.form.state().options.postpruning);
        w.control<TRadioGroup>("RG3").button(1)->click();
        QCOMPARE(w.form.state().options.partitionmerit, 1);
        w.control<QCheckBox>("Checkbox1").click();
        QVERIFY(w.form.state().options.withratio);

        TComboBox& pca = w.control<TComboBox>("ComboBox6");
        pca.setItemIndex(0);
        // Setting an index from code isn't a user's choice, for which Qt's combo boxes send
        // activated, so the test sends the signal itself after each setItemIndex.
        emit pca.activated(0);
        QVERIFY(w.form.state().options.pcaalways);
        pca.setItemIndex(1);
        emit pca.activated(1);
        QVERIFY(!w.form.state().options.pcaalways);

        TComboBox& layered = w.control<TComboBox>("ComboBox18");
        layered.setItemIndex(2);
        emit layered.activated(2);
        QCOMPARE(w.form.state().options.neurallayered, 2);
        // Typing into the edit part leaves a text that matches no item, and the option must then
        // hold -1 instead of the earlier index 2.
        QTest::keyClicks(layered.lineEdit(), "x");
        QCOMPARE(w.form.state().options.neurallayered, -1);
    }

    // The texts are taken when their editing ends, so nothing is told while
    // the user is still typing.
    void textsmirrortheirnumbers() {
        Window& w = *window_;
        QLineEdit& epsilon = w.control<QLineEdit>("Edit3");
        QTest::keyClicks(&epsilon, "0,5");
        // Still the starting value: keys alone don't change the option, Return does.
        QCOMPARE(w.form.state().options.epsilon, 0.0);
        QTest::keyClick(&epsilon, Qt::Key_Return);
        QCOMPARE(w.form.state().options.epsilon, 0.5);
        QTest::keyClick(&epsilon, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&epsilon, Qt::Key_Backspace);
        QVERIFY(w.prompter.messages.empty());
        QTest::keyClick(&epsilon, Qt::Key_Return);
        QVERIFY(w.prompter.told("'' is not a valid floating point value"));
        // A refused text leaves the last good number in place.
        QCOMPARE(w.form.state().options.epsilon, 0.5);
        // Leaving the field again with the same text tells nothing again.
        w.prompter.messages.clear();
        emit epsilon.editingFinished();
        QVERIFY(w.prompter.messages.empty());
        // A negative tolerance is refused as a batch line's is.
        epsilon.setText("-1");
        emit epsilon.editingFinished();
        QVERIFY(w.prompter.told("'-1' is not a valid Epsilon"));
        QCOMPARE(w.form.state().options.epsilon, 0.5);
        // Messages pile up in the prompter, so they are cleared before the checks below that
        // expect none.
        w.prompter.messages.clear();

        QLineEdit& rate = w.control<QLineEdit>("Edit13");
        rate.clear();
        QTest::keyClicks(&rate, "0.25");
        QTest::keyClick(&rate, Qt::Key_Return);
        QCOMPARE(w.form.state().options.learningrate, 0.25);
        // Unlike Edit3, this field accepts being empty in silence and keeps 0.25; only a text that
        // isn't a number is reported.
        rate.clear();
        QTest::keyClick(&rate, Qt::Key_Return);
        QVERIFY(w.prompter.messages.empty());
        QCOMPARE(w.form.state().options.learningrate, 0.25);
        QTest::keyClicks(&rate, "a");
        QVERIFY(w.prompter.messages.empty());
        QTest::keyClick(&rate, Qt::Key_Return);
        QVERIFY(w.prompter.told("'a' is not a valid floating point value"));
        QCOMPARE(w.form.state().options.learningrate, 0.25);
    }

    void eachdirectorymirrorsitsownvalue() {
        Window& w = *window_;
        // Directories are taken on every change of text, without Return, unlike the numbers above.
        w.control<QLineEdit>("Edit12").setText("/r");
        QCOMPARE(w.form.state().resultsdir, std::string("/r"));
        QVERIFY(w.form.state().options.treedir.empty() && w.form.state().datadir.empty());
        w.control<QLineEdit>("Edit11").setText("C:\\trees");
        // The backslash typed by the user must arrive as a forward slash in the stored path.
        QCOMPARE(w.form.state().options.treedir, std::filesystem::path("C:/trees"));
        QCOMPARE(w.form.state().resultsdir, std::string("/r"));
        w.control<QLineEdit>("Edit10").setText("/d");
        QCOMPARE(w.form.state().datadir, std::filesystem::path("/d"));
    }

    // Raised, the run table gives the new slots at once; lowered, it keeps
    // the slots it has.
    void theruntablefollowsmaxthreads() {
        Window& w = *window_;
        TSpinEdit& threads = w.control<TSpinEdit>("SE5");
        type(threads, "4");
        QCOMPARE(w.form.driver().usable(), 4);
        type(threads, "1");
        QCOMPARE(w.form.driver().usable(), 4);
    }

    void clientserverboxesbelongtoaserver() {
        Window& w = *window_;
        QWidget& grid = w.control<QWidget>("SG3");
        w.control<QCheckBox>("Csmode").click();
        // The grid shows only while Csmode is checked and button 1 is chosen. isHidden reads the
        // widget's own flag, so the answer holds even if the window itself isn't on screen.
        QVERIFY(grid.isHidden());
        w.control<TRadioGroup>("Clientorserver").button(1)->click();
        QVERIFY(!grid.isHidden());
        w.control<QCheckBox>("Csmode").click();
        QVERIFY(grid.isHidden());

        // The sockets and the runs keep the mode of the start, and the page says so.
        QVERIFY(!w.form.clientserver().ServerSocket1().listening());
        QVERIFY(!w.form.runlinks(0).clientmode);
        w.control<TRadioGroup>("Clientorserver").button(0)->click();
        w.control<QCheckBox>("Csmode").click();
        QVERIFY(!w.form.runlinks(0).clientmode);
        QVERIFY(w.control<QLabel>("Nextstartnote").text().contains(QStringLiteral("next start")));

        TSpinEdit& reconnect = w.control<TSpinEdit>("SE19");
        type(reconnect, "20");
        // The option holds a thousand times the number typed: 20 gives 20000, which also survives
        // emptying the field.
        QCOMPARE(w.form.state().reconnectinterval, 20000);
        empty(reconnect);
        QCOMPARE(w.form.state().reconnectinterval, 20000);
    }

private:
    // Declared before window_, so that it is destroyed after it, the same order cleanup keeps.
    std::unique_ptr<Profile> profile_;
    std::unique_ptr<Window> window_;
};

QTEST_MAIN(Optioncontrols)
#include "optioncontrols.moc"
