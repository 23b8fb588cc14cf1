// Start-up, shutdown and the stored options of the main window.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include "core/tree/treefile.h"
#include "platform/inifile.h"
#include "platform/random.h"
#include "tests/workbench/window.h"
#include "workbench/pages/optionspage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/forms.h"
#include "workbench/pages/viewtreepage.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/printtreeform.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"
#include "workbench/widgets/stringgrid.h"

using namespace varno;
using namespace varno::testing;

namespace {

// The limits low and high count only where limited is true; the rows without limits carry 0 and 0
// there, which no test compares.
struct Spindefault {
    const char* name;
    int low, high, value;
    bool limited;
};

// Every spin edit of the option controls with its limits and form default.
const std::vector<Spindefault> kSpinedits = {
    {"SE", 0, 32767, 1, true},   {"SE5", 0, 16, 0, true},    {"SE2", 1, 1000, 49, true}, {"SE18", 1, 50, 1, true},
    {"SE6", 1, 5, 5, true},      {"SE3", 4, 120, 4, true},   {"SE4", 1, 500, 1, true},   {"SE9", 0, 10, 0, true},
    {"SE7", 4, 120, 4, true},    {"SE8", 1, 500, 1, true},   {"SE10", 10, 500, 100, true}, {"SE11", 0, 0, 199, false},
    {"SE12", 0, 0, 399, false},  {"SE13", 0, 0, 1, false},   {"SE14", 0, 0, 2, false},   {"SE15", 0, 0, 1, false},
    {"SE16", 0, 100, 1, true},   {"SE19", 10, 999, 999, true}};

// The values in the order they are written, each "section\key".
const QStringList kWrittenorder = {
    "OPTIONS\\Maxelements", "OPTIONS\\Maxthreads", "OPTIONS\\Autoexpand", "OPTIONS\\Activepage", "OPTIONS\\Viewwhat",
    "OPTIONS\\Changedirectory", "OPTIONS\\Clientserver\\Clientservermode", "OPTIONS\\Clientserver\\Connectto",
    "OPTIONS\\Clientserver\\Clientorserver", "OPTIONS\\Clientserver\\Reconnectin",
    "OPTIONS\\TREE\\OverfittingCriteria", "OPTIONS\\TREE\\Prunepercentage", "OPTIONS\\TREE\\Withpruning",
    "OPTIONS\\TREE\\Partitionmerit", "OPTIONS\\TREE\\Splitindex", "OPTIONS\\TREE\\Withratio",
    "OPTIONS\\TREE\\CART\\Epsilon", "OPTIONS\\TREE\\CART\\FeatureSelection", "OPTIONS\\TREE\\NEURAL\\Learningrate",
    "OPTIONS\\TREE\\NEURAL\\Layered", "OPTIONS\\TREE\\NEURAL\\classselection2", "OPTIONS\\TREE\\NEURAL\\Runsize2",
    "OPTIONS\\TREE\\LDA\\classselection1", "OPTIONS\\TREE\\LDA\\pca", "OPTIONS\\TREE\\GENETICID3\\Populationsize",
    "OPTIONS\\TREE\\GENETICID3\\Runsize", "OPTIONS\\TREE\\GENETICID3\\Forestsize",
    "OPTIONS\\TREE\\MULTIGENETIC\\Multipopulationsize", "OPTIONS\\TREE\\MULTIGENETIC\\Multirunsize",
    "PARAMETERS\\Instancesize1", "PARAMETERS\\Instancesize2", "PARAMETERS\\Featuresize1", "PARAMETERS\\Featuresize2",
    "PARAMETERS\\Classno1", "PARAMETERS\\Dominance", "DIRECTORIES\\Data", "DIRECTORIES\\Trees", "DIRECTORIES\\Results"};

// Gives the keys section by section in the order the ini reader holds them. A file that cannot be
// loaded gives an empty list, which fails the comparison with kWrittenorder instead of passing
// unnoticed.
QStringList writtenkeys(const std::filesystem::path& file) {
    TIniFile settings;
    if (!settings.load(file)) return {};
    QStringList keys;
    for (const std::string& section : settings.sections())
        for (const std::string& key : settings.keys(section))
            keys.push_back(QString::fromStdString(section + "\\" + key));
    return keys;
}

// The dataset lists are of two kinds of widget: a combo box is read through its own items, an item
// view through column 0 of its model. Any other widget, or a null pointer, gives an empty list,
// which then differs from the names expected.
QStringList items(const QWidget* list) {
    QStringList texts;
    if (const auto* combo = qobject_cast<const QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i));
    } else if (const auto* check = qobject_cast<const QAbstractItemView*>(list)) {
        for (int i = 0; i < check->model()->rowCount(); ++i) texts.push_back(check->model()->index(i, 0).data().toString());
    }
    return texts;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase. A typical
// test fills a Profile with the files it needs, starts a Window on it, and then compares the
// controls with form.state(), so that both the display and the values behind it are checked. Files
// must be written before start(), which reads them.
class Startup : public QObject {
    Q_OBJECT
private slots:
    // The tests enter and compare real numbers with a point, so the separator is fixed before the
    // first of them runs.
    void initTestCase() { setdecimalseparator('.'); }

    // Nothing is written to the profile before the start, so what the controls and the state hold
    // are the defaults themselves.
    void emptystoregivesthedefaults() {
        Profile profile;
        Window w;
        w.start();

        QTabWidget& pages = w.control<QTabWidget>("PageControl1");
        // The page count is checked on its own because the loop below goes by the pages present
        // and would not notice a missing one.
        QCOMPARE(pages.count(), 15);
        for (int i = 0; i < pages.count(); ++i)
            QCOMPARE(pages.tabText(i), QString::fromStdString(TForm1::kPagecaptions[static_cast<std::size_t>(i)]));
        QCOMPARE(pages.tabText(pages.currentIndex()), QStringLiteral("LDA"));
        QCOMPARE(w.form.windowTitle(), QStringLiteral("VARNO"));

        for (const Spindefault& d : kSpinedits) {
            const TSpinEdit& spin = w.control<TSpinEdit>(d.name);
            QVERIFY2(spin.value() == d.value && spin.limited() == d.limited, d.name);
            // An edit without limits is compared by value and by its limited flag alone.
            if (d.limited) QVERIFY2(spin.minValue() == d.low && spin.maxValue() == d.high, d.name);
        }
        // This compares the form's options with a default-constructed TOptions. The literal values
        // after it are needed too, since a default changed in both places would still compare
        // equal.
        QCOMPARE(w.form.state().options, TOptions{});
        // The option is the spin edit's value in thousandths: SE2 stands at 49, which gives 0.049.
        QCOMPARE(w.form.state().options.overfitting, 0.049);
        QCOMPARE(w.form.state().options.splitno, 5);
        QCOMPARE(w.form.state().maxelements, 1);
        // SE19 holds thousands of the interval's unit: 999 in the control gives 999000 here.
        QCOMPARE(w.form.state().reconnectinterval, 999000);
        // SE5 stands at 0 by default, yet the driver still reports one usable thread; a value of 3
        // or 16 is taken as it is, as the later tests show.
        QCOMPARE(w.form.driver().usable(), 1);
        QCOMPARE(w.control<TRadioGroup>("RG2").itemIndex(), 0);
        QCOMPARE(w.control<TRadioGroup>("RG3").itemIndex(), 0);
        QCOMPARE(w.control<TRadioGroup>("Clientorserver").itemIndex(), 0);
        // These combos start with nothing chosen, which is -1 and not the first item.
        for (const char* combo : {"ComboBox6", "ComboBox7", "ComboBox14", "ComboBox17", "ComboBox18"})
            QVERIFY2(w.control<TComboBox>(combo).itemIndex() == -1, combo);
        for (const char* box : {"CB1", "Checkbox1", "CheckBox3", "Csmode"})
            QVERIFY2(!w.control<QCheckBox>(box).isChecked(), box);
        // This text keeps the blanks, three places for each of the four parts, so an empty address
        // is not an empty string.
        QCOMPARE(w.form.optionspage().connecttotext(), QStringLiteral("   .   .   .   "));
        // isHidden() is true only for a widget hidden itself, not for one that merely lies on a
        // page out of view, so these checks do not depend on the current page.
        QVERIFY(w.control<QPlainTextEdit>("Memo2").isHidden());
        QVERIFY(w.control<TStringGrid>("SG3").isHidden());

        const TStringGrid& results = w.control<TStringGrid>("SG1");
        QCOMPARE(results.colcount(), 4);
        QCOMPARE((QStringList{results.cell(0, 0), results.cell(1, 0), results.cell(2, 0), results.cell(3, 0)}),
                 (QStringList{"Which Run", "Performance", "# of Nodes", "Time for Run"}));
        const TStringGrid& clients = w.control<TStringGrid>("SG3");
        // Three leading columns and thirty jobs make 33, so job n stands in column n + 2: Job #1
        // in column 3 and Job #30 in column 32. Row 0 holds the headings, which leaves 30 rows
        // below it.
        QCOMPARE(clients.colcount(), 33);
        QCOMPARE(clients.rowcount(), 31);
        QCOMPARE(clients.cell(2, 0), QStringLiteral("Jobs completed"));
        QCOMPARE(clients.cell(3, 0), QStringLiteral("Job #1"));
        QCOMPARE(clients.cell(32, 0), QStringLiteral("Job #30"));

        // Without a catalogue the list still holds one entry, the spare that otherwise follows the
        // datasets.
        QCOMPARE(w.form.state().datasets.size(), std::size_t{1});
        // The generator must still be at its start seed once the window is up. A random number
        // drawn during start-up would move it on and change the results of the runs that follow.
        QCOMPARE(runtimerandom().state(), kStartseed);
    }

    // The wizard pages are counted from 1, and their object names carry the same number. The
    // window is not started here, so the print form is checked as it stands after construction
    // alone.
    void secondaryformsarenamedandhidden() {
        Secondaryforms forms;
        for (int n = 1; n <= Secondaryforms::kWizardpages; ++n) {
            QCOMPARE(forms.wizard(n).objectName(), QStringLiteral("TWizard%1").arg(n));
            QVERIFY(forms.wizard(n).isWindow() && forms.wizard(n).isHidden());
        }
        QCOMPARE(forms.wizard(1).windowTitle(), QStringLiteral("Select Method?"));
        QCOMPARE(forms.wizard(11).windowTitle(), QStringLiteral("Results properties?"));
        Window w;
        const TPrinttreeform& page = w.form.printtreeform();
        QCOMPARE(page.objectName(), QStringLiteral("TPrinttreeform"));
        QVERIFY(page.isWindow() && page.isHidden() && page.windowTitle().isEmpty());
        QCOMPARE(page.size(), QSize(544, 375));
    }

    // Sets the controls by name to values other than their defaults, keeps a copy of the options,
    // and closes the window so that the settings are written. The file is then checked for its
    // keys and their order, and a second window for the values it reads back.
    void everystoredvaluemakesaroundtrip() {
        Profile profile;
        TOptions options;
        {
            Window w;
            w.start();
            // Each value lies within the limits listed in kSpinedits and differs from the default
            // there, so it is neither cut to a limit nor mistaken for a value that was never
            // stored.
            const std::vector<std::pair<const char*, int>> spins = {
                {"SE", 7},    {"SE5", 3},    {"SE19", 30},  {"SE2", 120}, {"SE18", 20}, {"SE6", 3},
                {"SE10", 250}, {"SE3", 20},  {"SE4", 10},   {"SE9", 3},   {"SE7", 30},  {"SE8", 40},
                {"SE11", 100}, {"SE12", 500}, {"SE13", 4},  {"SE14", 9},  {"SE15", 3},  {"SE16", 60}};
            for (const auto& [name, value] : spins) w.control<TSpinEdit>(name).setValue(value);
            for (const char* box : {"CB1", "CheckBox3", "Csmode", "Checkbox1"}) w.control<QCheckBox>(box).setChecked(true);
            w.control<QTabWidget>("PageControl1").setCurrentIndex(TForm1::Cartpage);
            // The view choice is made by calling the menu's handler directly; the 2 given here is
            // the viewwhat expected after the restart.
            w.form.Trainset1Click(2);
            w.control<TRadioGroup>("Clientorserver").setItemIndex(1);
            w.control<TRadioGroup>("RG2").setItemIndex(1);
            w.control<TRadioGroup>("RG3").setItemIndex(2);
            // Entered without padding, the address comes back from connecttotext() as "10 .0  .0
            // .7  ", each part filled up to three places on the right.
            w.control<QLineEdit>("Connectto").setText("10.0.0.7");
            // Their editing ends as the user leaves them.
            for (const auto& [name, text] : {std::pair{"Edit3", "0.25"}, std::pair{"Edit13", "0.3"}}) {
                w.control<QLineEdit>(name).setText(text);
                emit w.control<QLineEdit>(name).editingFinished();
            }
            w.control<QLineEdit>("Edit10").setText("/data/x");
            w.control<QLineEdit>("Edit11").setText("/trees/x");
            w.control<QLineEdit>("Edit12").setText("/results/x");
            const std::vector<std::pair<const char*, int>> combos = {
                {"ComboBox7", 1}, {"ComboBox18", 1}, {"ComboBox17", 3}, {"ComboBox14", 4}, {"ComboBox6", 1}};
            // The index alone does not send activated, so the signal is sent for each combo to let
            // its handler set the option.
            for (const auto& [name, index] : combos) {
                TComboBox& combo = w.control<TComboBox>(name);
                combo.setItemIndex(index);
                emit combo.activated(index);
            }
            // The copy must be taken before the window goes out of scope. The literal checks after
            // it show that the handlers did run; otherwise two sets of untouched defaults would
            // compare equal after the restart.
            options = w.form.state().options;
            QCOMPARE(options.postpruning, true);
            QCOMPARE(options.partitionmerit, 2);
            QCOMPARE(options.ldaclassselection, 4);
            QCOMPARE(options.pcaalways, false);
            w.form.close();
        }
        // Comparing the lists checks the order as well as the names, so a key added, dropped or
        // moved in the settings must be changed in kWrittenorder too.
        QCOMPARE(writtenkeys(profile.settingsfile()), kWrittenorder);

        Window w;
        w.start();
        QCOMPARE(w.form.state().options, options);
        // These values lie outside TOptions, so the comparison of the options does not cover them.
        QCOMPARE(w.form.state().maxelements, 7);
        QCOMPARE(w.form.state().viewwhat, 2);
        QCOMPARE(w.form.state().datadir, std::filesystem::path("/data/x"));
        QCOMPARE(w.form.state().resultsdir, std::string("/results/x"));
        QCOMPARE(w.form.state().reconnectinterval, 30000);
        QCOMPARE(w.form.driver().usable(), 3);
        QCOMPARE(w.control<QTabWidget>("PageControl1").currentIndex(), int(TForm1::Cartpage));
        QCOMPARE(w.control<TRadioGroup>("Clientorserver").itemIndex(), 1);
        QCOMPARE(w.form.optionspage().connecttotext(), QStringLiteral("10 .0  .0  .7  "));
        // SG3 is hidden at the defaults and shown now that the stored client-server settings have
        // been read.
        QVERIFY(!w.control<TStringGrid>("SG3").isHidden());
        QVERIFY(w.control<QCheckBox>("CB1").isChecked() && w.control<QCheckBox>("CheckBox3").isChecked());
        for (const auto& [name, value] : std::vector<std::pair<const char*, int>>{
                 {"SE11", 100}, {"SE12", 500}, {"SE13", 4}, {"SE14", 9}, {"SE15", 3}, {"SE16", 60}, {"SE18", 20}})
            QVERIFY2(w.control<TSpinEdit>(name).value() == value, name);
        QCOMPARE(w.control<QLineEdit>("Edit3").text(), QStringLiteral("0.25"));
        QCOMPARE(w.control<TComboBox>("ComboBox7").currentText(), QStringLiteral("Cart"));
        // No message means that every value was read back without complaint.
        QVERIFY(w.prompter.messages.empty());
    }

    // Each stored value is read with its control's handler, by name and
    // section without regard to case, and reading goes on past a bad value.
    void storedvaluesrunthehandlers() {
        Profile profile;
        // The sections and keys are deliberately written in mixed case, and the values mix good
        // ones with ones that are out of range, unknown or not numbers. Bad values stand before
        // good ones, so reading has to go on past them.
        profile.writesettings(
            "[options]\r\nActivepage=15\r\nMAXTHREADS=50\r\nViewwhat=3\r\nMaxelements=abc\r\n"
            "[OPTIONS\\Tree]\r\noverfittingcriteria=49\r\nPartitionmerit=-1\r\nSplitindex=2\r\nWithpruning=5\r\n"
            "[OPTIONS\\TREE\\CART]\r\nEpsilon=x1\r\nFeatureSelection=cart\r\n"
            "[OPTIONS\\TREE\\NEURAL]\r\nLayered=Bogus\r\nclassselection2=Meanexchange\r\nLearningrate=0,5\r\n"
            "[OPTIONS\\TREE\\LDA]\r\npca=When Required\r\n"
            "[OPTIONS\\Clientserver]\r\nClientorserver=2\r\nReconnectin=5\r\n");
        Window w;
        w.start();
        // The pages run from 0 to 14, so 15 is out of range and the LDA page stays current.
        QCOMPARE(w.control<QTabWidget>("PageControl1").currentIndex(), int(TForm1::Ldapage));
        // A number beyond a spin edit's limits is cut to the nearest one: 50 becomes 16 here, and
        // the 5 of Reconnectin becomes 10 further down.
        QCOMPARE(w.control<TSpinEdit>("SE5").value(), 16);
        QCOMPARE(w.form.driver().usable(), 16);
        // Viewwhat=3 matches no choice, so the first one stays in force, both in the state and as
        // the menu's check mark.
        QCOMPARE(w.form.state().viewwhat, 0);
        QVERIFY(w.control<QMenu>("PopupMenu6").actions().at(0)->isChecked());
        QCOMPARE(w.form.state().maxelements, 1);
        // Text that is no number is reported under its key's name, and the control keeps its
        // default of 1.
        QVERIFY(w.prompter.told("Maxelements"));
        QCOMPARE(w.form.state().options.overfitting, 0.049);
        QCOMPARE(w.form.state().options.partitionmerit, 0);
        QCOMPARE(w.form.state().options.splitno, 2);
        // Withpruning=5 counts as on and selects the second button, whereas Partitionmerit=-1 and
        // Clientorserver=2 leave the first button selected.
        QCOMPARE(w.form.state().options.postpruning, true);
        QCOMPARE(w.control<TRadioGroup>("RG2").itemIndex(), 1);
        QVERIFY(w.prompter.told("'x1' is not a valid floating point value"));
        QCOMPARE(w.form.state().options.epsilon, 0.0);
        // Item texts, unlike keys, are matched with their case: "cart" is not the item "Cart", so
        // nothing is chosen.
        QCOMPARE(w.control<TComboBox>("ComboBox7").itemIndex(), -1);
        QCOMPARE(w.form.state().options.featureselection, 0);
        // An unknown item leaves this option at -1, while featureselection above is 0 in the same
        // situation.
        QCOMPARE(w.form.state().options.neurallayered, -1);
        QCOMPARE(w.form.state().options.neuralclassselection, 1);
        // A comma in a stored number is accepted although the separator is set to a point.
        QCOMPARE(w.form.state().options.learningrate, 0.5);
        QCOMPARE(w.form.state().options.pcaalways, false);
        QCOMPARE(w.form.state().options.ldaclassselection, 0);
        QCOMPARE(w.control<TRadioGroup>("Clientorserver").itemIndex(), 0);
        QCOMPARE(w.control<TSpinEdit>("SE19").value(), 10);
        QCOMPARE(w.form.state().reconnectinterval, 10000);
    }

    // The counterpart of "When Required" in the test before, which gives false; here the key is
    // also written in capitals.
    void pcaalwaysisreadasitsfirstitem() {
        Profile profile;
        profile.writesettings("[OPTIONS\\TREE\\LDA]\r\nPCA=Always\r\n");
        Window w;
        w.start();
        QCOMPARE(w.form.state().options.pcaalways, true);
    }

    // The lists hold the catalogue's sections sorted, each in the same order;
    // each dataset has its definition, and a spare follows.
    void catalogueliststhedatasets() {
        Profile profile;
        profile.writecatalogue("[wine]\r\nFile=wine.data\r\nDirectory=wine\r\n[Iris]\r\nFile=iris.data\r\n"
                               "Directory=iris\r\n[balance]\r\nFile=balance.data\r\nDirectory=balance\r\n");
        Window w;
        std::size_t definitionswhenready = 0;
        // The connection is made before start(), which is when the signal comes. The slot records
        // how many definitions exist at that moment, so the count stays 0 if the signal never
        // arrives and is below 4 if it arrives too early.
        QObject::connect(&w.form, &TForm1::definitionsready, [&] { definitionswhenready = w.form.state().datasets.size(); });
        w.start();
        // The order ignores case: compared by character codes, "Iris" would come before "balance",
        // since capitals sort first.
        const QStringList names = {"balance", "Iris", "wine"};
        const std::vector<QWidget*> lists = w.form.datasetlists();
        QCOMPARE(lists.size(), std::size_t{11});
        for (const QWidget* list : lists) QCOMPARE(items(list), names);
        // Three datasets and the spare make four. The definitions follow the order of the lists,
        // so a list index is also the index of its definition, and the spare at index 3 has no
        // name.
        QCOMPARE(w.form.state().datasets.size(), std::size_t{4});
        QCOMPARE(w.form.state().datasets[1].name, std::string("Iris"));
        QVERIFY(w.form.state().datasets[3].name.empty());
        QCOMPARE(definitionswhenready, std::size_t{4});
    }

    // The first dataset found elsewhere moves the data directory, and the
    // second is found in the new one without asking.
    void adatasetfoundelsewheremovesthedatadirectory() {
        Profile profile;
        // Names no other folder of the machine holds, as the search looks
        // beside and above the data directory.
        const std::string unique = profile.folder.path().filename().string();
        // Only the moved folder holds the data files. The settings name a folder "gone" that is
        // not created, so the first dataset cannot be found where the settings say.
        const std::filesystem::path moved = profile.folder / "moved" / "Data";
        writebytes(moved / "iris" / (unique + "-iris.data"), "1,a\r\n");
        writebytes(moved / "wine" / (unique + "-wine.data"), "2,b\r\n");
        profile.writecatalogue("[iris]\r\nFile=" + unique + "-iris.data\r\nDirectory=iris\r\n"
                               "[wine]\r\nFile=" + unique + "-wine.data\r\nDirectory=wine\r\n");
        profile.writesettings("[DIRECTORIES]\r\nData=" + (profile.folder / "gone").string() + "\r\n");
        Window w;
        w.start();
        // One question for two datasets: iris is asked about, and wine is then found under the
        // directory accepted for iris.
        QCOMPARE(w.prompter.confirms.size(), std::size_t{1});
        // The tree and result directories follow the move and lie beside the new data directory:
        // moved/Data brings moved/TREES and moved/RESULTS.
        const QString parent = QString::fromStdString((profile.folder / "moved").string());
        QCOMPARE(w.control<QLineEdit>("Edit10").text(), QString::fromStdString(moved.string()));
        QCOMPARE(w.control<QLineEdit>("Edit11").text(), parent + "/TREES");
        QCOMPARE(w.control<QLineEdit>("Edit12").text(), parent + "/RESULTS");
        QCOMPARE(w.form.state().datadir, moved);
        QCOMPARE(w.form.state().options.treedir, std::filesystem::path(parent.toStdString() + "/TREES"));
        QCOMPARE(w.form.state().datasets[1].datafile, moved / "wine" / (unique + "-wine.data"));
    }

    void abatchfileopensthebatchpage() {
        Profile profile;
        writebytes(profile.folder / "runs.two.varno", "I;0;50;0;F;F;1;S;1-5;\r\nN;0;R;2;N;\r\n");
        // The same kind of batch as rich text. Font table and control words must vanish, each \par
        // must become a line break, and no empty line may remain at the end.
        writebytes(profile.folder / "rich.varno",
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 I;1;50;0;F;F;1;S;1-5;\\par\r\nN;1;R;2;N;\\par\r\n}");
        struct Case {
            const char* file;
            int page;
            const char* text;
        };
        // What counts is the text after the last dot, with its case: "runs.two.varno" is a batch
        // file, while ".VARNO", ".txt" and a bare "varno" without a dot are not and leave the LDA
        // page current and the batch text empty.
        const std::vector<Case> cases = {
            {"runs.two.varno", TForm1::Batchrunspage, "I;0;50;0;F;F;1;S;1-5;\nN;0;R;2;N;"},
            {"rich.varno", TForm1::Batchrunspage, "I;1;50;0;F;F;1;S;1-5;\nN;1;R;2;N;"},
            {"runs.two.VARNO", TForm1::Ldapage, ""},
            {"varno", TForm1::Ldapage, ""},
            {"runs.txt", TForm1::Ldapage, ""}};
        for (const Case& c : cases) {
            Window w;
            w.start((profile.folder / c.file).string());
            QVERIFY2(w.control<QTabWidget>("PageControl1").currentIndex() == c.page, c.file);
            QCOMPARE(w.control<QTextEdit>("RE1").toPlainText(), QString::fromLatin1(c.text));
        }
        // A name with the right ending but no file behind it brings a message with the file's
        // name, and the batch text stays empty.
        Window missing;
        missing.start((profile.folder / "none.varno").string());
        QVERIFY(missing.prompter.told("none.varno"));
        QVERIFY(missing.control<QTextEdit>("RE1").toPlainText().isEmpty());
    }

    // Saves a small tree of three levels, opens the window on the file, and checks both the items
    // in the view and the tree kept in the state.
    void atreefileopenstheviewtreepage() {
        Profile profile;
        Tnode root("All", "", ' ', nullptr, 0);
        Pnode left = newnode("F1=a", "a", '=', &root, {}, 1);
        // The new node takes left's address as its parent. Moving left into root.children
        // afterwards passes on the ownership but leaves the node where it is, so that address
        // stays valid.
        left->children.push_back(newnode("F2<3", "3", '<', left.get(), {}, 2));
        root.children.push_back(std::move(left));
        root.children.push_back(newnode("F1=b", "b", '=', &root, {}, 1));
        const std::filesystem::path file = profile.folder / "iris" / "RUN1.tree";
        (void)savetree(root, file);
        // With Autoexpand stored as 1 the view opens with its nodes expanded, which is checked
        // further down.
        profile.writesettings("[OPTIONS]\r\nAutoexpand=1\r\n");

        Window w;
        w.start(file.string());
        QCOMPARE(w.control<QTabWidget>("PageControl1").currentIndex(), int(TForm1::Viewtreepage));
        const QTreeWidget& view = w.control<QTreeWidget>("TreeView4");
        QCOMPARE(view.topLevelItemCount(), 1);
        const QTreeWidgetItem* top = view.topLevelItem(0);
        QCOMPARE(top->text(0), QStringLiteral("All"));
        QCOMPARE(top->childCount(), 2);
        QCOMPARE(top->child(0)->child(0)->text(0), QStringLiteral("F2<3"));
        QVERIFY(top->isExpanded() && top->child(0)->isExpanded());
        QVERIFY(w.form.state().viewtree && w.form.state().viewtree->children.size() == 2);

        // A missing tree file is reported and leaves the view without items.
        Window missing;
        missing.start((profile.folder / "none.tree").string());
        QVERIFY(missing.prompter.told("Error 1001: File not Found"));
        QCOMPARE(missing.control<QTreeWidget>("TreeView4").topLevelItemCount(), 0);
    }

    // An item's destructor deletes its children: a chain of 200,000 items,
    // each the child of the one before, overflows the stack unless the view
    // takes the items apart itself, when it is emptied and when the window
    // closes.
    void achainofnodesisemptiedandclosedwithoutrecursion() {
        constexpr int kChain = 200000;
        Profile profile;
        Window w;
        w.start();
        Qttreeview& view = w.form.viewtreepage().treeview();
        // Adds each item under the one before it, starting from kNoitem for the top one. The null
        // pointers mean that no tree nodes stand behind the items, so only the view's own handling
        // is tested.
        auto chain = [&] {
            Treeitem item = view.additem(kNoitem, "All", nullptr);
            for (int i = 1; i < kChain; ++i) item = view.additem(item, "F1<" + std::to_string(i), nullptr);
        };
        chain();
        const QTreeWidget& widget = w.control<QTreeWidget>("TreeView4");
        QCOMPARE(widget.topLevelItemCount(), 1);
        // The first chain is taken apart by clear(). The second one, built afterwards, is left in
        // place for the window's destruction at the end of the test.
        view.clear();
        QCOMPARE(widget.topLevelItemCount(), 0);
        chain();
        const QTreeWidgetItem* deepest = widget.topLevelItem(0);
        int depth = 1;
        // Walks down with a loop, as a recursive walk would run into the same stack limit.
        // Counting from 1 for the top item, the depth must reach 200,000; a shorter or flatter
        // tree would not put the closing of the window to the test.
        while (deepest->childCount() == 1) {
            deepest = deepest->child(0);
            ++depth;
        }
        QCOMPARE(depth, kChain);
    }

};

QTEST_MAIN(Startup)
#include "startup.moc"
