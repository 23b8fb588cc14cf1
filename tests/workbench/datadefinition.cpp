// The Data Definition page: a dataset's section shown and edited, saved with
// its data.def, added and deleted in every dataset list at once, reported.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include "platform/inifile.h"
#include "tests/workbench/window.h"
#include "workbench/pages/datadefinitionpage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/datasetmodel.h"
#include "workbench/widgets/spinedit.h"

using namespace varno;
using namespace varno::testing;

namespace {

// Handed to the driver's pagerun() to fetch the run that belongs to the Id Tree page.
constexpr int kIdtree = 0;

const char* const kWeather =
    "[weather]\r\nSeparator=,\r\nClass=yes;no;\r\nFile=weather.data\r\nFiletype=Text\r\nDirectory=weather\r\n"
    "Feature1=String\r\nFeature2=Integer\r\nFeature3=Real\r\nFeature4=ClassDef\r\nAvailable=1 2 3 4 \r\n";
// The data.def expected in the save test follows from these rows: 5 rows; sunny, overcast and rain
// in order of first appearance; second column from 68 to 85; third from 80 to 96.25. The classes
// come out as no;yes; because the first row says no, although the class field is typed as yes;no;.
// Changing a row means changing that text and the golden report too.
const char* const kWeatherdata =
    "sunny,85,85.5,no\r\nsunny,80,90,no\r\novercast,83,86,yes\r\nrain,70,96.25,yes\r\nrain,68,80,yes\r\n";

QStringList texts(const QListWidget& list) {
    QStringList t;
    for (int i = 0; i < list.count(); ++i) t.push_back(list.item(i)->text());
    return t;
}

// One entry per row, in row order, so it can be compared beside texts(). A partly checked item
// would count as unchecked.
QList<bool> checks(const QListWidget& list) {
    QList<bool> c;
    for (int i = 0; i < list.count(); ++i) c.push_back(list.item(i)->checkState() == Qt::Checked);
    return c;
}

// Takes a plain QWidget because the dataset lists are of mixed kinds: a combo box gives its item
// texts, an item view the first column of its model's top rows. A widget of another kind gives an
// empty list, which then fails the comparison with the expected names.
QStringList items(const QWidget* list) {
    QStringList t;
    if (const auto* combo = qobject_cast<const QComboBox*>(list))
        for (int i = 0; i < combo->count(); ++i) t.push_back(combo->itemText(i));
    else if (const auto* view = qobject_cast<const QAbstractItemView*>(list))
        for (int i = 0; i < view->model()->rowCount(); ++i) t.push_back(view->model()->index(i, 0).data().toString());
    return t;
}

// Chooses the dataset in the list as the user does.
void choose(Window& w, const char* list, const QString& dataset) {
    // Qt emits activated only for a choice made by the user, so after the index is set from code
    // the signal is sent by hand; without it the page's handler would not run. A failed check here
    // leaves only this helper, and the calling test goes on.
    TComboBox& combo = w.control<TComboBox>(list);
    const int index = combo.findText(dataset);
    QVERIFY2(index >= 0, qPrintable(dataset));
    combo.setItemIndex(index);
    emit combo.activated(index);
}

// QPushButton::click() does nothing on a disabled button, so a test that sees no effect should
// look at the enabled state first.
void click(Window& w, const char* button) { w.control<QPushButton>(button).click(); }

// The rich text as lines of "{colour}text" fragments.
QString colouredtext(const QTextEdit& edit) {
    // A fragment is a run of text in one format, so a red label followed by a black value gives
    // "{#ff0000}label{#000000}value". Text without a colour of its own also reads as #000000. The
    // line break goes between blocks only, so an empty last block shows up as a final "\n".
    QString out;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (auto f = block.begin(); !f.atEnd(); ++f)
            out += "{" + f.fragment().charFormat().foreground().color().name() + "}" + f.fragment().text();
        if (block.next().isValid()) out += "\n";
    }
    return out;
}

// A profile with the demo datasets and the weather dataset's data file.
std::filesystem::path weatherprofile(const Profile& profile) {
    // Only the data file is written for weather; its catalogue section is left for the test to
    // create through the page.
    const std::filesystem::path data = writedemo(profile, 2);
    writebytes(data / "weather" / "weather.data", kWeatherdata);
    return data;
}

}  // namespace

// Every test slot builds its own profile and window, so none depends on what another left behind.
// Within a slot the steps do build on each other, and a failed check made directly in the slot
// ends it there.
class Datadefinition : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test. The data and the expected texts write numbers such
    // as 85.5 and 96.25 with a point, whatever the system's locale uses.
    void initTestCase() { setdecimalseparator('.'); }

    // Three lines, the first and the third checked; typing a name leaves the
    // current dataset to the other pages.
    void choosingadatasetshowsitssection() {
        Profile profile;
        // Available names feature 7, which has no line; it must be passed over without adding or
        // checking anything. The section [a] comes first so that weather has index 1, which cannot
        // be mistaken for a default of 0.
        profile.writecatalogue(
            "[a]\r\nClass=x;\r\n[weather]\r\nSeparator=,\r\nClass=yes;no;\r\nFile=w.data\r\nFiletype=Dbase\r\n"
            "Directory=weather\r\nFeature1=Real\r\nFeature2=String\r\nFeature3=ClassDef\r\nAvailable=1 3 7 \r\n");
        Window w;
        w.start();
        // The file type shown before any dataset is chosen; the section's Dbase has to replace it
        // below.
        QCOMPARE(w.control<TComboBox>("ComboBox9").currentText(), QStringLiteral("Text"));
        choose(w, "ComboBox1", "weather");
        Datadefinitionpage& page = w.form.datadefinitionpage();
        const QListWidget& lines = w.control<QListWidget>("ListBox2");
        QCOMPARE(texts(lines), (QStringList{"Feature1=Real", "Feature2=String", "Feature3=ClassDef"}));
        QCOMPARE(checks(lines), (QList<bool>{true, false, true}));
        QCOMPARE(page.featurecount(), 3);
        QCOMPARE(w.control<QLineEdit>("Edit2").text(), QStringLiteral(","));
        QCOMPARE(w.control<QLineEdit>("Edit4").text(), QStringLiteral("yes;no;"));
        QCOMPARE(w.control<QLineEdit>("Edit1").text(), QStringLiteral("w.data"));
        QCOMPARE(w.control<TComboBox>("ComboBox9").currentText(), QStringLiteral("Dbase"));
        QCOMPARE(w.control<QLineEdit>("Edit9").text(), QStringLiteral("weather"));
        // Filling the lines selects none of them, so both the add and the remove button stay off.
        QVERIFY(!w.control<QPushButton>("BitBtn1").isEnabled());
        QVERIFY(!w.control<QPushButton>("BitBtn22").isEnabled());
        QCOMPARE(w.form.driver().datasetindex, 1);

        TComboBox& name = w.control<TComboBox>("ComboBox1");
        // "weath" is the name of no section, so the page must let go of the three features it
        // showed.
        name.setEditText(QStringLiteral("weath"));
        emit name.changed();
        QCOMPARE(page.featurecount(), 0);
        QCOMPARE(w.form.driver().datasetindex, 1);
    }

    void featurelinesareaddedremovedandchecked() {
        Profile profile;
        // Only feature 4 is marked, so the checks after the removal show whether the mark moves
        // with its line or stays at its row number.
        profile.writecatalogue("[d]\r\nFeature1=Real\r\nFeature2=Real\r\nFeature3=String\r\nFeature4=Real\r\n"
                               "Feature5=ClassDef\r\nAvailable=4 \r\n");
        Window w;
        w.start();
        choose(w, "ComboBox1", "d");
        QListWidget& kinds = w.control<QListWidget>("ListBox1");
        QListWidget& lines = w.control<QListWidget>("ListBox2");
        QPushButton& add = w.control<QPushButton>("BitBtn1");
        QPushButton& remove = w.control<QPushButton>("BitBtn22");

        // The second of five removed: the old fourth line, now the third, keeps its mark.
        lines.setCurrentRow(1);
        // A real mouse event rather than a call, since the button is to be enabled by the click.
        // Item views take mouse events on their viewport, and visualItemRect() is in the
        // viewport's coordinates.
        QTest::mouseClick(lines.viewport(), Qt::LeftButton, {}, lines.visualItemRect(lines.item(1)).center());
        QVERIFY(remove.isEnabled());
        remove.click();
        // Each removal needs a fresh click on a line, so a second press cannot take out a
        // neighbour by accident.
        QVERIFY(!remove.isEnabled());
        QCOMPARE(texts(lines), (QStringList{"Feature1=Real", "Feature2=String", "Feature3=Real", "Feature4=ClassDef"}));
        QCOMPARE(checks(lines), (QList<bool>{false, false, true, false}));
        QCOMPARE(w.form.datadefinitionpage().featurecount(), 4);

        // Three lines of a kind with one click, numbered after the last.
        delete lines.takeItem(3);
        delete lines.takeItem(2);
        w.control<TSpinEdit>("SE17").setValue(3);
        // Setting the number of lines is not enough to enable the button; a kind has to be clicked
        // as well.
        QVERIFY(!add.isEnabled());
        const QListWidgetItem* integer = kinds.findItems(QStringLiteral("Integer"), Qt::MatchExactly).front();
        kinds.setCurrentItem(const_cast<QListWidgetItem*>(integer));
        QTest::mouseClick(kinds.viewport(), Qt::LeftButton, {}, kinds.visualItemRect(integer).center());
        QVERIFY(add.isEnabled());
        add.click();
        QVERIFY(!add.isEnabled());
        QCOMPARE(texts(lines), (QStringList{"Feature1=Real", "Feature2=String", "Feature3=Integer", "Feature4=Integer",
                                            "Feature5=Integer"}));
        QCOMPARE(checks(lines), (QList<bool>{false, false, false, false, false}));

        // The menu's action is found by name and triggered directly, without opening the menu.
        w.form.findChild<QAction*>(QStringLiteral("SelectAll1"))->trigger();
        QCOMPARE(checks(lines), (QList<bool>{true, true, true, true, true}));
    }

    // Only the file's name is kept; Cancel leaves the field.
    void thefiledialogtakesthenameonlyonok() {
        Profile profile;
        const std::filesystem::path data = writedemo(profile, 1);
        Window w;
        w.start();
        Datadefinitionpage& page = w.form.datadefinitionpage();
        QLineEdit& file = w.control<QLineEdit>("Edit1");
        // The folder offered to the dialog comes from this field, taken below the data folder:
        // "iris" gives data / "iris". No dataset is chosen in the list here.
        w.control<QLineEdit>("Edit9").setText(QStringLiteral("iris"));
        std::filesystem::path asked;
        std::optional<std::filesystem::path> answer = data / "iris" / "iris.data";
        // Stands in for the file dialog. It holds answer by reference, so the reset further down
        // turns the second click into a Cancel.
        page.setchooser([&](const std::filesystem::path& folder) {
            asked = folder;
            return answer;
        });
        click(w, "BitBtn3");
        QCOMPARE(asked, data / "iris");
        QCOMPARE(file.text(), QStringLiteral("iris.data"));
        answer.reset();
        click(w, "BitBtn3");
        QCOMPARE(file.text(), QStringLiteral("iris.data"));
    }

    // A new dataset defined from its data file, saved, reported, run on from
    // the Id Tree page and deleted, all from the window.
    void anewdatasetissavedreportedrunanddeleted() {
        Profile profile;
        const std::filesystem::path data = weatherprofile(profile);
        Window w;
        w.start();
        // Drops whatever was told during the start, because the messages are compared as a whole
        // list after saving.
        w.prompter.messages.clear();
        const std::vector<QWidget*> lists = w.form.datasetlists();
        const QStringList before = items(lists.front());

        w.prompter.answers = {"weather"};
        click(w, "BitBtn4");
        QCOMPARE(w.prompter.inputs.back(), std::string("Enter the name of the dataset"));
        QStringList after = before;
        // The new name is expected at position 4 in every list, the same index that ComboBox1, the
        // datasets and the driver use below.
        after.insert(4, QStringLiteral("weather"));
        QCOMPARE(lists.size(), std::size_t{11});
        for (const QWidget* list : lists) QCOMPARE(items(list), after);
        QCOMPARE(w.control<TComboBox>("ComboBox1").itemIndex(), 4);
        QCOMPARE(w.form.state().datasets.size(), std::size_t{7});
        // New adds the dataset to the lists only; its section does not exist until the page is
        // saved.
        QVERIFY(!w.form.state().catalogue.hassection("weather"));

        w.control<QLineEdit>("Edit2").setText(QStringLiteral(","));
        w.control<QLineEdit>("Edit4").setText(QStringLiteral("yes;no;"));
        w.control<QLineEdit>("Edit1").setText(QStringLiteral("weather.data"));
        w.control<QLineEdit>("Edit9").setText(QStringLiteral("weather"));
        QListWidget& kinds = w.control<QListWidget>("ListBox1");
        for (const char* kind : {"String", "Integer", "Real", "ClassDef"}) {
            kinds.setCurrentItem(kinds.findItems(QString::fromLatin1(kind), Qt::MatchExactly).front());
            // Called directly because the kind is selected from code, without the click that
            // enables the button. Each call adds one line, so the four kinds become Feature1 to
            // Feature4 in this order.
            w.form.datadefinitionpage().BitBtn1Click();
        }
        w.form.findChild<QAction*>(QStringLiteral("SelectAll1"))->trigger();
        click(w, "BitBtn5");
        QCOMPARE(w.prompter.messages, (std::vector<std::string>{"Data set is saved"}));

        // Read back from the disk, so the check covers what was written and not just the window's
        // own copy of the catalogue.
        TIniFile stored;
        QVERIFY(stored.load(profile.folder / "Idtree.ini"));
        // The order of the keys is compared too, with Available after the features.
        QCOMPARE(stored.keys("weather"),
                 (std::vector<std::string>{"Separator", "Class", "File", "Filetype", "Directory", "Feature1", "Feature2",
                                           "Feature3", "Feature4", "Available"}));
        QCOMPARE(stored.readstring("weather", "Available"), std::string("1 2 3 4 "));
        QCOMPARE(stored.readstring("weather", "Filetype"), std::string("Text"));
        QCOMPARE(readbytes(data / "weather" / "data.def"),
                 std::string("5\r\n3\r\n2\r\nsunny;overcast;rain;\r\n68;85\r\n80;96.25\r\nno;yes;\r\n"));
        // Used only up to the delete below, which removes this entry from the datasets.
        const TData& saved = w.form.state().datasets[4];
        QCOMPARE(saved.instancecount, 5);
        QVERIFY(saved.defined);
        QCOMPARE(w.form.driver().datasetindex, 4);

        // The report of the saved dataset: labels red, values black.
        click(w, "BitBtn19");
        const QTextEdit& report = w.control<QTextEdit>("RichEdit1");
        QVERIFY(report.isReadOnly());
        // The golden file holds the report in the form colouredtext() gives, colours included, and
        // is found through the source folder set at build time.
        const std::string golden =
            readbytes(std::filesystem::path(VARNO_SOURCE_DIR) / "tests" / "data" / "datasetreport-weather.golden");
        QCOMPARE(colouredtext(report), QString::fromStdString(golden));
        QVERIFY(report.toPlainText().endsWith(QLatin1Char('\n')));

        // A run from the Id Tree page on the new dataset.
        choose(w, "ComboBox2", "weather");
        // Choosing the dataset on the Id Tree page has already started the run; this only fetches
        // it.
        TRuntype* run = w.form.driver().pagerun(kIdtree);
        QVERIFY(run);
        // The run has to be over before its dataset is deleted further down. That it ended does
        // not say how, so the flags are checked separately.
        w.bridge.waituntil([run] { return run->ended(); });
        QVERIFY(run->finished && !run->failed);
        QCOMPARE(run->data.name, std::string("weather"));

        // Deleted: confirmed by name, gone from every list and the catalogue; its files stay.
        choose(w, "ComboBox1", "weather");
        click(w, "BitBtn6");
        QVERIFY(QString::fromStdString(w.prompter.confirms.back()).contains("weather"));
        for (const QWidget* list : lists) QCOMPARE(items(list), before);
        QCOMPARE(w.form.state().datasets.size(), std::size_t{6});
        // Loaded into the object used before, so the load must also drop the old contents, or
        // weather would still be found.
        QVERIFY(stored.load(profile.folder / "Idtree.ini"));
        QVERIFY(!stored.hassection("weather"));
        QVERIFY(stored.hassection("iris"));
        QVERIFY(std::filesystem::exists(data / "weather" / "data.def"));
        // The deleted dataset was the current one, so no dataset is current now.
        QCOMPARE(w.form.driver().datasetindex, -1);
        QCOMPARE(w.control<TComboBox>("ComboBox1").currentText(), QString());
    }

    void newrefusesnamesthatcannotbedatasets() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        const QStringList before = items(w.form.datasetlists().front());
        // Empty and blank names, two that differ from existing datasets only in letter case, and
        // two with characters that have a meaning in an ini file: a "]" would end the section
        // header early.
        for (const char* name : {"", "   ", "IRIS", "Wine", "a]b", "x=y"}) {
            w.prompter.messages.clear();
            w.prompter.answers = {name};
            click(w, "BitBtn4");
            // Cleared in each pass, so this is exactly one message per refused name.
            QCOMPARE(w.prompter.messages.size(), std::size_t{1});
            for (const QWidget* list : w.form.datasetlists()) QCOMPARE(items(list), before);
        }
    }

    // Delete needs a chosen dataset and the user's OK; other lists keep the
    // dataset they show, and the current dataset stays the same one.
    void deleteasksandtheotherlistsfollow() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        w.prompter.messages.clear();
        // With nothing chosen there is a message and no question.
        click(w, "BitBtn6");
        QCOMPARE(w.prompter.messages.size(), std::size_t{1});
        QVERIFY(w.prompter.confirms.empty());

        choose(w, "ComboBox11", "wine");
        TComboBox& select = w.control<TComboBox>("ComboBox4");
        // Text that matches no dataset, so the box has no index to move and must keep its text
        // through the deletion.
        select.setEditText(QStringLiteral("typed"));
        auto* checks = w.form.findChild<QListView*>(QStringLiteral("CLB1"))->model();
        checks->setData(checks->index(4, 0), Qt::Checked, Qt::CheckStateRole);   // wine
        choose(w, "ComboBox1", "iris");
        QCOMPARE(w.form.driver().datasetindex, 2);
        choose(w, "ComboBox1", "credit-g");
        // Choosing credit-g made index 1 current. Set back to 2, the current dataset lies after
        // the one deleted and its index has to move.
        w.form.driver().datasetindex = 2;   // iris, as another page chose it

        w.prompter.confirmanswer = false;
        click(w, "BitBtn6");
        QCOMPARE(w.form.state().datasets.count(), 5);
        w.prompter.confirmanswer = true;
        click(w, "BitBtn6");
        QVERIFY(QString::fromStdString(w.prompter.confirms.back()).contains("credit-g"));
        QCOMPARE(items(&w.control<TComboBox>("ComboBox2")), (QStringList{"breast-cancer", "iris", "vote", "wine"}));
        QCOMPARE(w.control<TComboBox>("ComboBox11").currentText(), QStringLiteral("wine"));
        QCOMPARE(w.control<TComboBox>("ComboBox11").itemIndex(), 3);
        QCOMPARE(select.currentText(), QStringLiteral("typed"));
        QCOMPARE(select.itemIndex(), -1);
        // Wine's mark moves with it from row 4 to row 3; row 2, now vote, must not pick it up.
        QCOMPARE(checks->index(3, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(checks->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Iris moves from 2 to 1 once credit-g is gone; the name and the 150 instances show that
        // the index still means the same dataset with its definition.
        QCOMPARE(w.form.driver().datasetindex, 1);
        QCOMPARE(w.form.state().datasets[1].name, std::string("iris"));
        QCOMPARE(w.form.state().datasets[1].instancecount, 150);

        // A new dataset before the one shown leaves it shown.
        w.prompter.answers = {"abalone"};
        click(w, "BitBtn4");
        QCOMPARE(w.control<TComboBox>("ComboBox11").currentText(), QStringLiteral("wine"));
        QCOMPARE(w.control<TComboBox>("ComboBox11").itemIndex(), 4);
        QCOMPARE(w.form.driver().datasetindex, 2);
        QCOMPARE(checks->index(4, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(checks->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    // A data file that cannot be read keeps the old definition and data.def;
    // the section written stays.
    void anunreadabledatafilekeepstheolddefinition() {
        Profile profile;
        const std::filesystem::path data = writedemo(profile, 1);
        Window w;
        w.start();
        choose(w, "ComboBox1", "iris");
        // Read before saving, to compare byte for byte afterwards.
        const std::string olddef = readbytes(data / "iris" / "data.def");
        w.control<QLineEdit>("Edit1").setText(QStringLiteral("missing.data"));
        w.prompter.messages.clear();
        click(w, "BitBtn5");
        // The whole list is compared, so the message that the data set is saved must not appear as
        // well.
        QCOMPARE(w.prompter.messages, (std::vector<std::string>{"Error 1001: File not Found"}));
        QCOMPARE(readbytes(data / "iris" / "data.def"), olddef);
        QCOMPARE(w.form.state().datasets[2].instancecount, 150);
        TIniFile stored;
        QVERIFY(stored.load(profile.folder / "Idtree.ini"));
        QCOMPARE(stored.readstring("iris", "File"), std::string("missing.data"));
    }
};

// Makes the QApplication that widgets need and runs the private slots in their order. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(Datadefinition)
#include "datadefinition.moc"
