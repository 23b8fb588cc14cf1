// The batch wizard and the results comparison: each learner's line built
// page by page from the form defaults, the way back through the pages, the
// availability of Next and Finish, and Finishes of the results page over a
// results tree filling the table and the chart column by column.
#include <QBarSeries>
#include <QBarSet>
#include <QBarCategoryAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QValueAxis>
#include <QtTest>

#include "tests/workbench/window.h"
#include "workbench/forms.h"
#include "workbench/pages/batchrunspage.h"
#include "workbench/pages/resultspage.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/resultschart.h"
#include "workbench/widgets/spinedit.h"
#include "workbench/widgets/stringgrid.h"
#include "workbench/wizard.h"

using namespace varno;
using namespace varno::testing;

namespace {

// The demo catalogue's datasets in list order.
constexpr int kIris = 2;
constexpr int kVote = 3;

struct Wizardwindow {
    Wizardwindow() : data(writedemo(profile, 1)) {
        w.start();
        forms = std::make_unique<Secondaryforms>();
        wizard = std::make_unique<Batchwizard>(*forms, w.form);
    }

    template <class Control>
    Control& on(int page, const char* name) {
        auto* found = wizard->page(page).findChild<Control*>(QString::fromLatin1(name));
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }
    QPushButton& next(int page) { return on<QPushButton>(page, "Button1"); }
    QPushButton& finish(int page) { return on<QPushButton>(page, "Button2"); }
    QPushButton& back(int page) { return on<QPushButton>(page, "Button3"); }
    void choose(int page, const char* list, int row) { on<QListWidget>(page, list).setCurrentRow(row); }
    // Picks the learner on page 1 by its name there.
    void method(const char* name) {
        const auto items = on<QListWidget>(1, "ListBox1").findItems(QString::fromLatin1(name), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        on<QListWidget>(1, "ListBox1").setCurrentItem(items.front());
    }
    QString lastline() {
        const QStringList lines = w.control<QTextEdit>("RE1").toPlainText().split(u'\n');
        return lines.back();
    }

    Profile profile;
    std::filesystem::path data;
    Window w;
    std::unique_ptr<Secondaryforms> forms;
    std::unique_ptr<Batchwizard> wizard;
};

}  // namespace

class Wizardtest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    // "&Add Line" through every learner's pages with the controls as the
    // forms start, the lists at their first item: one line each, appended.
    void everylearnersdefaultline() {
        Wizardwindow ww;
        struct Case {
            const char* name;
            int methodpage;
            const char* line;
        };
        const Case cases[] = {
            {"ID3", 4, "I;3;50;0;F;F;1;S;1-5;"},
            {"Nearest Mean", 0, "N;3;S;1-5;"},
            {"CART", 5, "C;3;50;0;F;F;0.01;0;S;1-5;"},
            {"GeneticID3", 6, "G;3;50;0;F;F;20;10;0;S;1-5;"},
            {"Multigenetic", 7, "M;3;50;0;F;F;20;10;S;1-5;"},
            {"Multineural", 8, "E;3;50;0;F;F;0;0.3;0;20;S;1-5;"},
            {"LDA", 9, "L;3;50;0;F;F;0;T;S;1-5;"},
        };
        QPushButton& addline = ww.w.control<QPushButton>("BitBtn10");
        QVERIFY(addline.isEnabled());
        int lines = 0;
        for (const Case& c : cases) {
            addline.click();
            QCOMPARE(ww.wizard->shownpage(), 1);
            ww.method(c.name);
            ww.next(1).click();
            QCOMPARE(ww.wizard->shownpage(), 2);
            QVERIFY(!ww.next(2).isEnabled());
            ww.choose(2, "ListBox1", kVote);
            QVERIFY(ww.next(2).isEnabled());
            ww.next(2).click();
            if (c.methodpage != 0) {
                QCOMPARE(ww.wizard->shownpage(), 3);
                ww.next(3).click();
                QCOMPARE(ww.wizard->shownpage(), c.methodpage);
                if (c.methodpage == 5) ww.choose(5, "ListBox1", 0);
                if (c.methodpage == 8) {
                    ww.choose(8, "ListBox1", 0);
                    ww.choose(8, "ListBox2", 0);
                }
                if (c.methodpage == 9) {
                    ww.choose(9, "ListBox2", 0);
                    ww.on<QComboBox>(9, "ComboBox1").setCurrentIndex(0);
                }
                QVERIFY(ww.next(c.methodpage).isEnabled());
                ww.next(c.methodpage).click();
            }
            QCOMPARE(ww.wizard->shownpage(), 10);
            ww.finish(10).click();
            QCOMPARE(ww.wizard->shownpage(), 0);
            QCOMPARE(ww.lastline(), QString::fromLatin1(c.line));
            QCOMPARE(ww.w.form.batchrunspage().editorlines().size(), static_cast<std::size_t>(++lines));
        }
        QVERIFY(ww.w.prompter.messages.empty());
    }

    // "Random" with 3 runs and "Save File" for LDA with "Selection" and
    // "When Required".
    void arandomldaline() {
        Wizardwindow ww;
        ww.w.control<QPushButton>("BitBtn10").click();
        ww.method("LDA");
        ww.next(1).click();
        ww.choose(2, "ListBox1", 0);
        ww.next(2).click();
        ww.next(3).click();
        QVERIFY(!ww.next(9).isEnabled());
        ww.choose(9, "ListBox2", 3);
        QVERIFY(!ww.next(9).isEnabled());
        ww.on<QComboBox>(9, "ComboBox1").setCurrentIndex(1);
        QVERIFY(ww.finish(9).isEnabled());
        ww.next(9).click();
        TRadioGroup& how = ww.on<TRadioGroup>(10, "RadioGroup1");
        TSpinEdit& runs = ww.on<TSpinEdit>(10, "SE1");
        QLineEdit& between = ww.on<QLineEdit>(10, "Edit1");
        QVERIFY(!runs.isEnabled() && between.isEnabled());
        how.button(0)->click();
        QVERIFY(runs.isEnabled() && !between.isEnabled());
        QVERIFY(ww.on<QCheckBox>(10, "CheckBox1").isEnabled());
        runs.setValue(3);
        ww.on<QCheckBox>(10, "CheckBox1").setChecked(true);
        ww.finish(10).click();
        QCOMPARE(ww.lastline(), QStringLiteral("L;0;50;0;F;F;3;F;R;3;Y;"));
    }

    void backfinishandavailability() {
        Wizardwindow ww;
        ww.wizard->open(Twizardmode::batchline);
        QVERIFY(!ww.next(1).isEnabled() && !ww.finish(1).isEnabled());
        ww.method("Multineural");
        ww.next(1).click();
        ww.choose(2, "ListBox1", 1);
        ww.next(2).click();
        // Back from page 3 leads to the dataset page, which lists the datasets again with none chosen.
        ww.back(3).click();
        QCOMPARE(ww.wizard->shownpage(), 2);
        QVERIFY(!ww.next(2).isEnabled());
        QCOMPARE(ww.on<QListWidget>(2, "ListBox1").count(), ww.w.form.state().datasetcount());
        ww.choose(2, "ListBox1", 1);
        ww.next(2).click();
        ww.next(3).click();
        QCOMPARE(ww.wizard->shownpage(), 8);
        ww.choose(8, "ListBox1", 1);
        ww.choose(8, "ListBox2", 2);
        QVERIFY(ww.next(8).isEnabled());
        QLineEdit& rate = ww.on<QLineEdit>(8, "Edit1");
        rate.clear();
        QVERIFY(!ww.next(8).isEnabled() && !ww.finish(8).isEnabled());
        // A learning rate that is no number keeps the page shown.
        rate.setText(QStringLiteral("fast"));
        ww.next(8).click();
        QCOMPARE(ww.wizard->shownpage(), 8);
        QVERIFY(ww.w.prompter.told("'fast' is not a valid floating point value"));
        rate.setText(QStringLiteral("0.5"));
        ww.next(8).click();
        QCOMPARE(ww.wizard->shownpage(), 10);
        ww.back(10).click();
        QCOMPARE(ww.wizard->shownpage(), 8);
        ww.back(8).click();
        QCOMPARE(ww.wizard->shownpage(), 3);
        // Finish on the tree page closes the wizard and appends nothing.
        ww.finish(3).click();
        QCOMPARE(ww.wizard->shownpage(), 0);
        QVERIFY(ww.w.form.batchrunspage().editorlines().empty());
        QCOMPARE(ww.wizard->answers().learningrate, 0.5);

        // Results mode: page 1 leads to the tree page and back; Nearest Mean straight to page 11, whose Back closes.
        ww.w.control<QPushButton>("BitBtn20").click();
        QCOMPARE(ww.wizard->shownpage(), 1);
        ww.next(1).click();
        QCOMPARE(ww.wizard->shownpage(), 3);
        ww.back(3).click();
        QCOMPARE(ww.wizard->shownpage(), 1);
        ww.method("Nearest Mean");
        ww.next(1).click();
        QCOMPARE(ww.wizard->shownpage(), 11);
        ww.back(11).click();
        QCOMPARE(ww.wizard->shownpage(), 0);
        // Nearest Mean in batch mode: Back on page 10 closes too.
        ww.wizard->open(Twizardmode::batchline);
        ww.next(1).click();
        ww.choose(2, "ListBox1", 0);
        ww.next(2).click();
        QCOMPARE(ww.wizard->shownpage(), 10);
        ww.back(10).click();
        QCOMPARE(ww.wizard->shownpage(), 0);
    }

    // Two Finishes of the results page over a results tree: ID3 stored-split
    // results on iris and vote, then Nearest Mean random-split results on
    // vote and wine; Clear starts again at "Method1".
    void finishesfillthetableandthechart() {
        Wizardwindow ww;
        const std::filesystem::path results = ww.profile.folder / "RESULTS";
        ww.w.form.state().resultsdir = results.string();
        writebytes(results / "iris" / "ID3" / "selected.txt",
                   "1;1;0;2;1;60;7;4;12;\r\n2;1;0;2;1;67;9;5;13;\r\n3;0;0;2;1;1;1;1;1;\r\nbroken;\r\n");
        writebytes(results / "vote" / "ID3" / "selected.txt", "1;1;0;2;0;174;3;2;1;\r\n");
        writebytes(results / "vote" / "Nearestmean" / "random.txt", "1;200;\r\n2;180;\r\n");
        writebytes(results / "wine" / "Nearestmean" / "random.txt", "1;80;\r\n");

        QAbstractItemModel& datasets = *ww.w.control<QListView>("CLB1").model();
        const auto check = [&datasets](int row, Qt::CheckState state) {
            datasets.setData(datasets.index(row, 0), state, Qt::CheckStateRole);
        };
        check(kIris, Qt::Checked);
        check(kVote, Qt::Checked);
        ww.w.control<QPushButton>("BitBtn20").click();
        ww.method("ID3");
        ww.next(1).click();
        ww.on<TRadioGroup>(3, "RadioGroup2").setItemIndex(1);
        ww.on<QCheckBox>(3, "CheckBox1").setChecked(true);
        ww.next(3).click();
        ww.on<TSpinEdit>(4, "SE1").setValue(2);
        ww.next(4).click();
        QCOMPARE(ww.wizard->shownpage(), 11);
        ww.on<TRadioGroup>(11, "RadioGroup2").setItemIndex(1);
        ww.finish(11).click();
        QCOMPARE(ww.wizard->shownpage(), 0);

        const TStringGrid& table = ww.w.control<TStringGrid>("SG2");
        QCOMPARE(table.colcount(), 2);
        QCOMPARE(table.rowcount(), 3);
        QCOMPARE(table.cell(1, 0), QStringLiteral("Method1"));
        QCOMPARE(table.cell(0, 1), QStringLiteral("iris"));
        QCOMPARE(table.cell(0, 2), QStringLiteral("vote"));
        // iris (150): 60 and 67 correct of a test half are 80 and 89.33..., spread their standard deviation.
        QCOMPARE(table.cell(1, 1), QStringLiteral("84.67+-6.60"));
        // vote's one line was run without With Ratio: nothing counted.
        QCOMPARE(table.cell(1, 2), QStringLiteral("0.00+-0.00"));
        QVERIFY(ww.w.prompter.told("iris/ID3/selected.txt"));
        QVERIFY(ww.w.prompter.told("line 4: field 0 \"broken\" is no whole number"));

        Resultschart& chart = ww.w.control<Resultschart>("Chart1");
        QCOMPARE(chart.series()->count(), 1);
        QBarSet* first = chart.series()->barSets().front();
        QCOMPARE(first->label(), QStringLiteral("Method1"));
        QCOMPARE(first->count(), 2);
        QCOMPARE(first->at(0), (80.0 + 6700.0 / 75.0) / 2.0);
        QCOMPARE(first->at(1), 0.0);
        QCOMPARE(chart.xaxis()->categories(), (QStringList{"iris", "vote"}));

        // A second Finish: another learner on other datasets; rows go by name.
        check(kIris, Qt::Unchecked);
        check(4, Qt::Checked);
        ww.w.control<QPushButton>("BitBtn20").click();
        ww.method("Nearest Mean");
        ww.next(1).click();
        ww.on<TRadioGroup>(11, "RadioGroup1").setItemIndex(1);
        ww.on<TRadioGroup>(11, "RadioGroup2").setItemIndex(0);
        ww.finish(11).click();
        QCOMPARE(table.colcount(), 3);
        QCOMPARE(table.rowcount(), 4);
        QCOMPARE(table.cell(2, 0), QStringLiteral("Method2"));
        QCOMPARE(table.cell(2, 1), QString());
        // vote (435): 200 and 180 correct.
        QCOMPARE(table.cell(2, 2), QStringLiteral("87.36"));
        QCOMPARE(table.cell(0, 3), QStringLiteral("wine"));
        QCOMPARE(table.cell(1, 3), QString());
        QCOMPARE(chart.series()->count(), 2);
        QBarSet* second = chart.series()->barSets().at(1);
        QCOMPARE(second->label(), QStringLiteral("Method2"));
        QCOMPARE(second->count(), 3);
        QCOMPARE(second->at(1), (200.0 * 200 / 435 + 180.0 * 200 / 435) / 2);
        QCOMPARE(first->count(), 3);
        QCOMPARE(first->at(2), 0.0);

        // Clear, then a Finish starts again at Method1 with its own rows.
        ww.w.control<QPushButton>("BitBtn21").click();
        QCOMPARE(table.colcount(), 1);
        QCOMPARE(table.rowcount(), 1);
        QCOMPARE(chart.series()->count(), 0);
        ww.w.control<QPushButton>("BitBtn20").click();
        ww.next(1).click();
        ww.finish(11).click();
        QCOMPARE(table.cell(1, 0), QStringLiteral("Method1"));
        QCOMPARE(table.rowcount(), 3);
        QCOMPARE(table.cell(0, 1), QStringLiteral("vote"));
        QCOMPARE(chart.series()->barSets().front()->label(), QStringLiteral("Method1"));

        // No dataset checked: the error, and no column.
        ww.w.prompter.messages.clear();
        ww.w.form.resultspage().All1Click(false);
        ww.w.control<QPushButton>("BitBtn20").click();
        ww.next(1).click();
        ww.finish(11).click();
        QVERIFY(ww.w.prompter.told("Error 1002: Check at least one item"));
        QCOMPARE(table.colcount(), 2);
        QCOMPARE(chart.series()->count(), 1);
        // A missing file is told with its path; its row shows no value.
        ww.w.form.resultspage().All1Click(true);
        ww.w.control<QPushButton>("BitBtn20").click();
        ww.next(1).click();
        ww.finish(11).click();
        QVERIFY(ww.w.prompter.told("Error 1001: File not Found " + (results / "breast-cancer" / "Nearestmean" / "random.txt").string()));
        QCOMPARE(table.colcount(), 3);
        QCOMPARE(table.rowcount(), 6);
    }

    // The chart's commands: titles and names through input boxes, colours
    // through the dialog, where Cancel changes nothing.
    void chartcommands() {
        Wizardwindow ww;
        Resultschart& chart = ww.w.control<Resultschart>("Chart1");
        chart.setcategories({"a", "b"});
        QBarSet* set = chart.addset(QStringLiteral("Method1"), {1.0, 2.0});
        std::optional<QColor> answer = QColor(Qt::red);
        chart.setchooser([&answer](const QColor&) { return answer; });
        chart.Chart1ClickSeries(set);
        QCOMPARE(set->color(), QColor(Qt::red));
        answer.reset();
        chart.Chart1ClickSeries(set);
        QCOMPARE(set->color(), QColor(Qt::red));
        const QColor background = chart.chart()->backgroundBrush().color();
        chart.Chart1ClickBackground(Qt::RightButton);
        answer = QColor(Qt::yellow);
        chart.Chart1ClickBackground(Qt::RightButton);
        QCOMPARE(chart.chart()->backgroundBrush().color(), background);
        chart.Chart1ClickBackground(Qt::LeftButton);
        QCOMPARE(chart.chart()->backgroundBrush().color(), QColor(Qt::yellow));
        // The recording prompter answers each input box with its default.
        chart.xaxis()->setTitleText(QStringLiteral("Datasets"));
        chart.Chart1ClickAxis(chart.xaxis());
        QCOMPARE(chart.xaxis()->titleText(), QStringLiteral("Datasets"));
        chart.Chart1ClickLegend();
        QCOMPARE(set->label(), QStringLiteral("Method1"));

        // Clicks find their command: a bar, the background, the axis below the plot.
        chart.resize(600, 400);
        chart.show();
        QTest::qWait(50);
        const auto at = [&chart](const QPointF& value) {
            return chart.mapFromScene(chart.chart()->mapToScene(chart.chart()->mapToPosition(value, chart.series())));
        };
        answer = QColor(Qt::green);
        QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, at({1.0, 1.0}));
        QCOMPARE(set->color(), QColor(Qt::green));
        answer = QColor(Qt::blue);
        const QRectF plot = chart.chart()->plotArea();
        QTest::mouseClick(chart.viewport(), Qt::LeftButton, {},
                          chart.mapFromScene(chart.chart()->mapToScene(plot.topLeft() + QPointF(5, 5))));
        QCOMPARE(chart.chart()->backgroundBrush().color(), QColor(Qt::blue));
        QCOMPARE(set->color(), QColor(Qt::green));
    }
};

QTEST_MAIN(Wizardtest)
#include "wizard.moc"
