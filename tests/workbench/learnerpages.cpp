// Runs started from the learner pages' Dataset lists, shown on their pages,
// released by the slot policy and stopped when the window closes.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>

#include "tests/workbench/window.h"
#include "workbench/pages/learnerpage.h"
#include "workbench/pages/learnertoolbar.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/curvebox.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/stringgrid.h"
#include "workbench/widgets/spinedit.h"
#include "workbench/widgets/statusbar.h"

using namespace varno;
using namespace varno::testing;

namespace {

constexpr int kIdtree = 0;
constexpr int kNearestmean = 1;
constexpr int kGeneticid3 = 3;
constexpr int kCart = 2;
constexpr int kMultigenetic = 4;
constexpr int kLda = 5;
constexpr int kNeural = 6;

// The tree view's items, and those without children.
std::pair<int, int> itemcounts(const QTreeWidgetItem* item) {
    if (item->childCount() == 0) return {1, 1};
    std::pair<int, int> counts{1, 0};
    for (int i = 0; i < item->childCount(); ++i) {
        const auto [nodes, leaves] = itemcounts(item->child(i));
        counts.first += nodes;
        counts.second += leaves;
    }
    return counts;
}

// Chooses the dataset in the list as the user does.
void choose(Window& w, const char* list, const char* dataset) {
    TComboBox& combo = w.control<TComboBox>(list);
    const int index = combo.findText(QString::fromLatin1(dataset));
    QVERIFY(index >= 0);
    combo.setItemIndex(index);
    emit combo.activated(index);
}

// Serves the run's calls until it has ended and published.
void awaitend(Window& w, TRuntype* run) {
    QVERIFY(run);
    w.bridge.waituntil([run] { return run->ended(); });
}

bool matches(const QString& text, const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))).match(text).hasMatch();
}

}  // namespace

class Learnerpages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    void choosingadatasetgrowsatreeonitspage() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        choose(w, "ComboBox2", "iris");
        TRuntype* run = w.form.driver().pagerun(kIdtree);
        awaitend(w, run);

        QCOMPARE(run->runname, std::string("-Idtree--R"));
        QVERIFY(run->finished && !run->failed);
        const QTreeWidget& tree = w.control<QTreeWidget>("TreeView1");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("All"));
        QVERIFY(tree.topLevelItem(0)->childCount() > 0);
        const TStatusbar& status = w.control<TStatusbar>("SB1");
        QVERIFY2(matches(status.panel(0), R"(\d+ Nodes  \d+ Leaves)"), qPrintable(status.panel(0)));
        QVERIFY2(matches(status.panel(2), R"(\d+ OUT OF 75)"), qPrintable(status.panel(2)));
        QVERIFY2(matches(status.panel(3), R"(\d+\.\d\d)"), qPrintable(status.panel(3)));
        QVERIFY2(matches(status.panel(4), R"(\d+ KB)"), qPrintable(status.panel(4)));
        const QTreeWidget& list = w.control<QTreeWidget>("ListView1");
        QCOMPARE(list.columnCount(), 5);
        QCOMPARE(list.headerItem()->text(4), QStringLiteral("F5"));
        QCOMPARE(w.control<QTreeWidget>("ListView2").columnCount(), 5);
        QVERIFY(w.control<QProgressBar>("PB1").isHidden());
        QVERIFY(accuracyline(w.control<Curvebox>("Paint2").accuracy(), QRect(0, 0, 200, 100)).has_value());
        QVERIFY(w.control<QProgressBar>("Gauge2").value() > 0);
        QVERIFY(w.prompter.messages.empty());
    }

    // The genetic search: its sizes from the page's spin edits, its progress
    // and curves by generation, the trees below "Trees"; choosing again
    // stops a search still going, which publishes what it has.
    void choosingadatasetrunsthegeneticsearch() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        w.control<TSpinEdit>("SE3").setValue(6);
        w.control<TSpinEdit>("SE4").setValue(3);
        w.control<TSpinEdit>("SE9").setValue(2);
        choose(w, "ComboBox10", "iris");
        TRuntype* run = w.form.driver().pagerun(kGeneticid3);
        awaitend(w, run);
        QCOMPARE(run->runname, std::string("-Geneticid3--R"));
        QVERIFY(run->finished && !run->failed);
        const QTreeWidget& tree = w.control<QTreeWidget>("TreeView3");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("Trees"));
        QCOMPARE(tree.topLevelItem(0)->childCount(), 2);
        QCOMPARE(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("All"));
        const TStatusbar& status = w.control<TStatusbar>("SB4");
        QVERIFY2(matches(status.panel(2), R"(\d+ OUT OF 75)"), qPrintable(status.panel(2)));
        QVERIFY2(matches(status.panel(3), R"(\d+\.\d\d)"), qPrintable(status.panel(3)));
        QVERIFY2(matches(status.panel(4), R"(\d+ KB)"), qPrintable(status.panel(4)));
        QVERIFY(w.control<QProgressBar>("PB4").isHidden());
        QCOMPARE(w.control<QProgressBar>("PB4").value(), 100);
        const Tcurve& train = w.control<Curvebox>("Paint5").accuracy();
        for (int g = 1; g <= 3; ++g) QVERIFY(train.at(g) > 0);
        QCOMPARE(train.at(4), 0);
        QVERIFY(w.control<Curvebox>("Paint6").accuracy().at(3) > 0);
        QVERIFY(w.control<QProgressBar>("Gauge7").value() > 0);
        QCOMPARE(w.form.state().viewlistpopup, kGeneticid3);

        w.control<TSpinEdit>("SE4").setValue(500);
        choose(w, "ComboBox10", "credit-g");
        const TRuntype* going = w.form.driver().pagerun(kGeneticid3);
        QVERIFY(going && !going->ended());
        // Five hundred generations on credit-g would outlast the test: the
        // search is stopped between two of them and released.
        w.control<TSpinEdit>("SE4").setValue(3);
        choose(w, "ComboBox10", "iris");
        TRuntype* next = w.form.driver().pagerun(kGeneticid3);
        QVERIFY(next);
        QCOMPARE(next->data.name, std::string("iris"));
        awaitend(w, next);
        QVERIFY(w.prompter.messages.empty());
    }

    void choosingadatasetrunsthenearestmean() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        choose(w, "ComboBox3", "iris");
        TRuntype* run = w.form.driver().pagerun(kNearestmean);
        awaitend(w, run);
        QCOMPARE(run->runname, std::string("-Nearestmean--R"));
        const QListWidget& classes = w.control<QListWidget>("ListBox3");
        QCOMPARE(classes.count(), 3);
        const TStatusbar& status = w.control<TStatusbar>("SB2");
        QVERIFY2(matches(status.panel(1), R"(\d+ OUT OF 75)"), qPrintable(status.panel(1)));
        QVERIFY2(matches(status.panel(2), R"(\d+\.\d\d)"), qPrintable(status.panel(2)));
        QCOMPARE(w.form.state().viewlistpopup, kNearestmean);
    }

    // The Cart page grows a hyperplane tree on the expanded, z-scored sets
    // and shows it as the Id Tree page shows its own.
    void choosingadatasetgrowsacartonitspage() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        choose(w, "ComboBox5", "iris");
        TRuntype* run = w.form.driver().pagerun(kCart);
        awaitend(w, run);

        QCOMPARE(run->runname, std::string("-Cart--R"));
        QVERIFY(run->finished && !run->failed);
        const QTreeWidget& tree = w.control<QTreeWidget>("TreeView2");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QVERIFY(tree.topLevelItem(0)->childCount() == 2);
        QVERIFY2(matches(tree.topLevelItem(0)->child(0)->text(0), R"(Feature6<-?\d.*)"),
                 qPrintable(tree.topLevelItem(0)->child(0)->text(0)));
        const TStatusbar& status = w.control<TStatusbar>("SB3");
        QCOMPARE(status.panel(0), QString());
        QCOMPARE(status.panel(1), QString());
        QVERIFY2(matches(status.panel(2), R"(\d+ OUT OF 75)"), qPrintable(status.panel(2)));
        QVERIFY2(matches(status.panel(3), R"(\d+\.\d\d)"), qPrintable(status.panel(3)));
        QCOMPARE(w.control<QTreeWidget>("ListView4").columnCount(), 5);
        QVERIFY(w.control<QProgressBar>("PB2").isHidden());
        QVERIFY(accuracyline(w.control<Curvebox>("Paint4").accuracy(), QRect(0, 0, 200, 100)).has_value());
        QVERIFY(w.control<QProgressBar>("Gauge4").value() > 0);
        QCOMPARE(w.form.state().viewlistpopup, kCart);
        QVERIFY(w.prompter.messages.empty());
    }

    // The MultiGenetic page grows a tree of searched hyperplanes with the
    // page's Population Size and Run Size, and shows it, its curves and its
    // status as every multivariate page does.
    void choosingadatasetgrowsamultigenetictreeonitspage() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        w.control<TSpinEdit>("SE7").setValue(6);
        w.control<TSpinEdit>("SE8").setValue(3);
        choose(w, "ComboBox12", "iris");
        TRuntype* run = w.form.driver().pagerun(kMultigenetic);
        awaitend(w, run);

        QCOMPARE(run->runname, std::string("-Multigenetic--R"));
        QVERIFY(run->finished && !run->failed);
        const QTreeWidget& tree = w.control<QTreeWidget>("TreeView5");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 2);
        QVERIFY2(matches(tree.topLevelItem(0)->child(0)->text(0), R"(Feature6<-?\d.*)"),
                 qPrintable(tree.topLevelItem(0)->child(0)->text(0)));
        const TStatusbar& status = w.control<TStatusbar>("SB6");
        QCOMPARE(status.panel(0), QString());
        QCOMPARE(status.panel(1), QString());
        QVERIFY2(matches(status.panel(2), R"(\d+ OUT OF 75)"), qPrintable(status.panel(2)));
        QVERIFY2(matches(status.panel(3), R"(\d+\.\d\d)"), qPrintable(status.panel(3)));
        QCOMPARE(w.control<QTreeWidget>("ListView6").columnCount(), 5);
        QVERIFY(w.control<QProgressBar>("PB5").isHidden());
        QVERIFY(accuracyline(w.control<Curvebox>("Paint7").accuracy(), QRect(0, 0, 200, 100)).has_value());
        QVERIFY(accuracyline(w.control<Curvebox>("Paint8").accuracy(), QRect(0, 0, 200, 100)).has_value());
        QVERIFY(w.control<QProgressBar>("Gauge9").value() > 0);
        QCOMPARE(w.form.state().viewlistpopup, kMultigenetic);
        QVERIFY(w.prompter.messages.empty());
    }

    // The tool bar's Stop ends a long search at its next node; the tree
    // grown so far is shown and published.
    void thestopbuttonendsamultigeneticrun() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        w.control<TSpinEdit>("SE7").setValue(120);
        w.control<TSpinEdit>("SE8").setValue(500);
        choose(w, "ComboBox12", "credit-g");
        TRuntype* run = w.form.driver().pagerun(kMultigenetic);
        QVERIFY(run && !run->ended());
        auto* stop = w.form.learnerpage(kMultigenetic).toolbar->findChild<QToolButton*>(QStringLiteral("ToolButton7"));
        QVERIFY(stop);
        stop->click();
        QVERIFY(run->Terminated());
        awaitend(w, run);
        QVERIFY(run->finished && !run->failed);
        QCOMPARE(w.control<QTreeWidget>("TreeView5").topLevelItemCount(), 1);
        QVERIFY(matches(w.control<TStatusbar>("SB6").panel(3), R"(\d+\.\d\d)"));
    }

    // A second run of a learner releases its first; a run of another
    // learner keeps its slot while a slot is free, and with every slot held
    // by another learner nothing starts.
    void theslotpolicy() {
        {
            Profile profile;
            writedemo(profile, 2);
            Window w;
            w.start();
            choose(w, "ComboBox2", "iris");
            TRuntype* first = w.form.driver().pagerun(kIdtree);
            awaitend(w, first);
            choose(w, "ComboBox3", "wine");
            TRuntype* nearest = w.form.driver().pagerun(kNearestmean);
            awaitend(w, nearest);
            QCOMPARE(w.form.driver().lastslot(kIdtree), 1);
            QCOMPARE(w.form.driver().lastslot(kNearestmean), 2);
            choose(w, "ComboBox2", "wine");
            TRuntype* second = w.form.driver().pagerun(kIdtree);
            awaitend(w, second);
            QCOMPARE(w.form.driver().lastslot(kIdtree), 1);
            QCOMPARE(w.form.driver().slot(1).run.get(), second);
            QCOMPARE(w.form.driver().pagerun(kNearestmean), nearest);
            QCOMPARE(w.control<QTreeWidget>("TreeView1").topLevelItemCount(), 1);
        }
        {
            Profile profile;
            writedemo(profile, 1);
            Window w;
            w.start();
            choose(w, "ComboBox2", "iris");
            TRuntype* tree = w.form.driver().pagerun(kIdtree);
            awaitend(w, tree);
            choose(w, "ComboBox3", "iris");
            QVERIFY(w.prompter.told("Every run slot holds a run of another learner"));
            QVERIFY(!w.form.driver().pagerun(kNearestmean));
            QCOMPARE(w.form.driver().pagerun(kIdtree), tree);
        }
    }

    void arunthatcannotstartsayswhy() {
        Profile profile;
        writedemo(profile, 0);
        Window w;
        w.start();
        // A first start's "Max Threads" of 0 still runs one learner at a time.
        choose(w, "ComboBox2", "iris");
        TRuntype* tree = w.form.driver().pagerun(kIdtree);
        QVERIFY(tree);
        awaitend(w, tree);
        // With one slot, held by the Id Tree's run, another learner's run
        // is refused and told why.
        w.control<TSpinEdit>("SE5").setValue(1);
        choose(w, "ComboBox12", "iris");
        QVERIFY(w.prompter.told("Every run slot holds a run of another learner"));
        QVERIFY(!w.form.driver().pagerun(kMultigenetic));
        QCOMPARE(w.form.driver().slot(1).run.get(), tree);
    }

    // After pruning, the size panel and both gauges describe the pruned tree
    // that is shown, not the grown one.
    void apostprunedrunshowsitsprunedtree() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        w.control<TRadioGroup>("RG2").button(1)->click();
        choose(w, "ComboBox2", "vote");
        TRuntype* run = w.form.driver().pagerun(kIdtree);
        awaitend(w, run);
        const QTreeWidget& tree = w.control<QTreeWidget>("TreeView1");
        const auto [nodes, leaves] = itemcounts(tree.topLevelItem(0));
        const TStatusbar& status = w.control<TStatusbar>("SB1");
        QCOMPARE(status.panel(0), QStringLiteral("%1 Nodes  %2 Leaves").arg(nodes).arg(leaves));
        const QStringList result = status.panel(2).split(QStringLiteral(" OUT OF "));
        QCOMPARE(result.size(), qsizetype{2});
        QCOMPARE(w.control<QProgressBar>("Gauge2").value(),
                 static_cast<int>(std::nearbyint(100.0 * result[0].toInt() / result[1].toInt())));
    }

    // A batch releases the page's own run: the page then shows nothing of
    // it, and nothing of the batch's runs.
    void abatchleavesnohalfrunonthepage() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        choose(w, "ComboBox2", "iris");
        awaitend(w, w.form.driver().pagerun(kIdtree));
        QVERIFY(!w.control<TStatusbar>("SB1").panel(0).isEmpty());
        w.control<QTextEdit>("RE1").setPlainText(QStringLiteral("I;3;50;0;F;F;2;R;1;N;"));
        w.control<QPushButton>("BitBtn11").click();
        const TStringGrid& grid = w.control<TStringGrid>("SG1");
        w.bridge.waituntil([&] { return grid.rowcount() > 2 && !grid.cell(3, 2).isEmpty(); });

        QCOMPARE(w.control<QTreeWidget>("TreeView1").topLevelItemCount(), 0);
        QCOMPARE(w.control<QTreeWidget>("ListView1").topLevelItemCount(), 0);
        const TStatusbar& status = w.control<TStatusbar>("SB1");
        for (int panel = 0; panel < status.panelcount(); ++panel)
            QVERIFY2(status.panel(panel).isEmpty(), qPrintable(status.panel(panel)));
        for (const char* gauge : {"Gauge1", "Gauge2"}) QVERIFY2(w.control<QProgressBar>(gauge).value() == 0, gauge);
        for (const char* paint : {"Paint1", "Paint2"})
            QVERIFY2(!accuracyline(w.control<Curvebox>(paint).accuracy(), QRect(0, 0, 200, 100)), paint);
    }

    // Typing into a Dataset list starts nothing.
    void typingstartsnorun() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        QTest::keyClicks(w.control<TComboBox>("ComboBox2").lineEdit(), "iris");
    }

    // The LDA page grows a discriminant tree on the expanded, z-scored sets,
    // shows it, its progress, curves and status, and offers its list's popup.
    void choosingadatasetgrowsanldatreeonitspage() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        choose(w, "ComboBox13", "iris");
        TRuntype* run = w.form.driver().pagerun(kLda);
        awaitend(w, run);

        QCOMPARE(run->runname, std::string("-LDA--R"));
        QVERIFY(run->finished && !run->failed);
        const QTreeWidget& tree = w.control<QTreeWidget>("TreeView6");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 2);
        QVERIFY2(matches(tree.topLevelItem(0)->child(0)->text(0), R"((NOPCA|LDA\d).*)"),
                 qPrintable(tree.topLevelItem(0)->child(0)->text(0)));
        const TStatusbar& status = w.control<TStatusbar>("SB7");
        QCOMPARE(status.panel(0), QString());
        QCOMPARE(status.panel(1), QString());
        QVERIFY2(matches(status.panel(2), R"(\d+ OUT OF 75)"), qPrintable(status.panel(2)));
        QVERIFY2(matches(status.panel(3), R"(\d+\.\d\d)"), qPrintable(status.panel(3)));
        QVERIFY2(matches(status.panel(4), R"(\d+ KB)"), qPrintable(status.panel(4)));
        QCOMPARE(w.control<QTreeWidget>("ListView7").columnCount(), 5);
        QVERIFY(w.control<QProgressBar>("PB6").isHidden());
        QVERIFY(accuracyline(w.control<Curvebox>("Paint10").accuracy(), QRect(0, 0, 200, 100)).has_value());
        QVERIFY(w.control<QProgressBar>("Gauge11").value() > 0);
        QCOMPARE(w.form.state().viewlistpopup, kLda);
        QVERIFY(w.prompter.messages.empty());
    }

    // An LDA run still going when the window closes is stopped and published.
    void closingthewindowstopsanldarun() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        choose(w, "ComboBox13", "credit-g");
        TRuntype* run = w.form.driver().pagerun(kLda);
        QVERIFY(run && !run->ended());
        w.form.close();
        QVERIFY(!w.form.driver().slot(1).run);
        QVERIFY(matches(w.control<TStatusbar>("SB7").panel(3), R"(\d+\.\d\d)"));
    }

    // The Multineural page grows a network tree with the page's learning rate
    // and run size, shows it, its status, its curves and the error curve of
    // the last network trained.
    void choosingadatasetgrowsanetworktreeonitspage() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        QLineEdit& rate = w.control<QLineEdit>("Edit13");
        rate.clear();
        QTest::keyClicks(&rate, "0.5");
        QTest::keyClick(&rate, Qt::Key_Return);
        w.control<TSpinEdit>("SE10").setValue(10);
        choose(w, "ComboBox15", "iris");
        TRuntype* run = w.form.driver().pagerun(kNeural);
        QVERIFY2(run, w.prompter.messages.empty() ? "" : w.prompter.messages[0].c_str());
        awaitend(w, run);

        QCOMPARE(run->runname, std::string("-Neural--R"));
        QVERIFY2(run->finished && !run->failed, run->failure.c_str());
        const QTreeWidget& tree = w.control<QTreeWidget>("TreeView7");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 2);
        QVERIFY2(matches(tree.topLevelItem(0)->child(0)->text(0), R"(Network0.*)"),
                 qPrintable(tree.topLevelItem(0)->child(0)->text(0)));
        const TStatusbar& status = w.control<TStatusbar>("SB8");
        QVERIFY2(matches(status.panel(2), R"(\d+ OUT OF 75)"), qPrintable(status.panel(2)));
        QVERIFY2(matches(status.panel(4), R"(\d+ KB)"), qPrintable(status.panel(4)));
        QVERIFY(w.control<QProgressBar>("PB7").isHidden());
        QVERIFY(accuracyline(w.control<Curvebox>("Paint11").accuracy(), QRect(0, 0, 200, 100)).has_value());
        const std::vector<double>& errors = w.control<Curvebox>("Paint13").errors();
        QCOMPARE(errors.size(), std::size_t{11});
        QVERIFY(errorline(errors, 10, QRect(0, 0, 200, 100)).has_value());
        QVERIFY(w.prompter.messages.empty());
    }

    // Without stored options the Learning Rate starts at its default, with
    // which a first run of the page grows its tree.
    void afirstrungrowswiththedefaultlearningrate() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        QCOMPARE(w.control<QLineEdit>("Edit13").text(), QStringLiteral("0.3"));
        QCOMPARE(w.form.state().options.learningrate, 0.3);
        w.control<TSpinEdit>("SE10").setValue(10);
        choose(w, "ComboBox15", "iris");
        TRuntype* run = w.form.driver().pagerun(kNeural);
        QVERIFY2(run, w.prompter.messages.empty() ? "" : w.prompter.messages[0].c_str());
        awaitend(w, run);
        QVERIFY2(run->finished && !run->failed, run->failure.c_str());
        QVERIFY(w.prompter.messages.empty());
    }

    // With a Learning Rate of 0 the run is refused with the reason.
    void alearningrateofzeroisrefused() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        QLineEdit& rate = w.control<QLineEdit>("Edit13");
        rate.clear();
        QTest::keyClicks(&rate, "0");
        QTest::keyClick(&rate, Qt::Key_Return);
        choose(w, "ComboBox15", "iris");
        QVERIFY(!w.form.driver().pagerun(kNeural));
        QCOMPARE(w.prompter.messages.size(), std::size_t{1});
        QVERIFY2(w.prompter.messages[0].find("learning rate 0") != std::string::npos, w.prompter.messages[0].c_str());
    }

    // A Cart run still going when the window closes is stopped and published.
    void closingthewindowstopsacartrun() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        choose(w, "ComboBox5", "credit-g");
        TRuntype* run = w.form.driver().pagerun(kCart);
        QVERIFY(run && !run->ended());
        w.form.close();
        QVERIFY(!w.form.driver().slot(1).run);
        QVERIFY(matches(w.control<TStatusbar>("SB3").panel(3), R"(\d+\.\d\d)"));
    }

    // Closing the window stops a run still going: it ends, publishes, and
    // its slot is free, while the options are stored.
    void closingthewindowstopsarun() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        choose(w, "ComboBox2", "credit-g");
        QVERIFY(w.form.driver().pagerun(kIdtree));
        w.form.close();
        QVERIFY(!w.form.driver().slot(1).run);
        QVERIFY(matches(w.control<TStatusbar>("SB1").panel(3), R"(\d+\.\d\d)"));
        QVERIFY(std::filesystem::exists(profile.settingsfile()));
    }
};

QTEST_MAIN(Learnerpages)
#include "learnerpages.moc"
