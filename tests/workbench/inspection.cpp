// Node inspection on the learner pages: the panels of a selected node, Max
// Elements, the view choice, sorting both ways by the page's own kinds, the
// merit of a hand-made division, the scatter plot's axes, the inputs of a
// multivariate node, the dock panels, and what a released run leaves.
#include <QDockWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>

#include "core/tree/treemeasures.h"
#include "tests/workbench/window.h"
#include "workbench/engine/instancelisting.h"
#include "workbench/pages/learnerpage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/docksite.h"
#include "workbench/widgets/instancelist.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/scatterbox.h"
#include "workbench/widgets/statusbar.h"

using namespace varno;
using namespace varno::testing;

namespace {

constexpr int kIdtree = 0;
constexpr int kNearestmean = 1;
constexpr int kCart = 2;

void choose(Window& w, const char* list, const char* dataset) {
    TComboBox& combo = w.control<TComboBox>(list);
    const int index = combo.findText(QString::fromLatin1(dataset));
    QVERIFY(index >= 0);
    combo.setItemIndex(index);
    emit combo.activated(index);
}

TRuntype* runon(Window& w, int learner, const char* list, const char* dataset) {
    choose(w, list, dataset);
    TRuntype* run = w.form.driver().pagerun(learner);
    if (run) w.bridge.waituntil([run] { return run->ended(); });
    return run;
}

// The first item, in pre-order, whose node is a leaf or is not.
QTreeWidgetItem* finditem(QTreeWidget& tree, bool leaf) {
    std::vector<QTreeWidgetItem*> pending{tree.topLevelItem(0)};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        if ((item->childCount() == 0) == leaf) return item;
        for (int i = item->childCount() - 1; i >= 0; --i) pending.push_back(item->child(i));
    }
    return nullptr;
}

std::vector<double> column(const QTreeWidget& list, int c) {
    std::vector<double> values;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        values.push_back(parsereal(bytes(list.topLevelItem(i)->text(c))).value_or(-1e300));
    return values;
}

QStringList textcolumn(const QTreeWidget& list, int c) {
    QStringList values;
    for (int i = 0; i < list.topLevelItemCount(); ++i) values.push_back(list.topLevelItem(i)->text(c));
    return values;
}

}  // namespace

class Inspection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    // Selecting the root of a grown tree: its size, the counts of all its
    // training instances, at most Max Elements + 1 rows, the legend; the
    // test instances that reach a node with "T&estset" chosen.
    void aselectednodeshowsitsinstancesandcounts() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        TRuntype* run = runon(w, kIdtree, "ComboBox2", "iris");
        QVERIFY(run);
        Learnerpage& page = w.form.learnerpage(kIdtree);
        QTreeWidget& tree = w.control<QTreeWidget>("TreeView1");
        QTreeWidget& list = w.control<QTreeWidget>("ListView1");
        const TStatusbar& status = w.control<TStatusbar>("SB1");
        QCOMPARE(w.form.state().maxelements, 1);

        tree.setCurrentItem(tree.topLevelItem(0));
        QCOMPARE(page.selectednode(), run->trainset.get());
        const Tnode& root = *run->trainset;
        QCOMPARE(status.panel(0), QStringLiteral("%1 Nodes %2 Leaves ").arg(countnodes(root, false)).arg(countnodes(root, true)));
        QVERIFY2(status.panel(1).startsWith(QStringLiteral("75 Data (")), qPrintable(status.panel(1)));
        QCOMPARE(list.topLevelItemCount(), 2);
        QCOMPARE(w.control<TStatusbar>("SB10").panel(0),
                 QStringLiteral("+ iris-setosa - iris-versicolor * iris-virginica "));

        // A leaf: its own instances by class, the counts summing to its count.
        QTreeWidgetItem* leaf = finditem(tree, true);
        QVERIFY(leaf);
        tree.setCurrentItem(leaf);
        const Tnode* node = page.selectednode();
        QVERIFY(node && node->isleaf());
        const QString counts = status.panel(1);
        QCOMPARE(counts.section(QLatin1Char(' '), 0, 0).toInt(), countinstances(*node));
        int sum = 0;
        for (const QString& c : counts.section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(','))) sum += c.toInt();
        QCOMPARE(sum, countinstances(*node));
        QCOMPARE(status.panel(0), QStringLiteral("1 Nodes 1 Leaves "));

        // "T&estset": the test instances that reach the node, each once.
        w.form.Trainset1Click(1);
        QCOMPARE(w.form.state().viewwhat, 1);
        w.form.state().maxelements = 1000;
        tree.setCurrentItem(tree.topLevelItem(0));
        QVERIFY2(status.panel(1).startsWith(QStringLiteral("75 Data (")), qPrintable(status.panel(1)));
        QCOMPARE(list.topLevelItemCount(), 75);
        int reached = 0;
        for (const QTreeWidgetItem* child = tree.topLevelItem(0)->child(0); child;) {
            tree.setCurrentItem(const_cast<QTreeWidgetItem*>(child));
            reached += status.panel(1).section(QLatin1Char(' '), 0, 0).toInt();
            const int next = tree.topLevelItem(0)->indexOfChild(const_cast<QTreeWidgetItem*>(child)) + 1;
            child = next < tree.topLevelItem(0)->childCount() ? tree.topLevelItem(0)->child(next) : nullptr;
        }
        QVERIFY(reached <= 75);
        // The marked flag of a counted test instance shows as its state image.
        int marked = 0;
        tree.setCurrentItem(tree.topLevelItem(0));
        for (int i = 0; i < list.topLevelItemCount(); ++i) marked += list.topLevelItem(i)->data(0, kStateimagerole).toInt();
        int correct = 0;
        for (const Telement& e : run->testset->instances) correct += e.marked ? 1 : 0;
        QCOMPARE(marked, correct);
    }

    // Two clicks on a column sort it descending, then ascending, by the
    // kind of the page's own dataset, whatever dataset was chosen last
    // elsewhere; the next node selection keeps the order.
    void columnssortbothwaysbythepagesowndefinition() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        w.form.state().maxelements = 1000;
        QVERIFY(runon(w, kIdtree, "ComboBox2", "credit-g"));
        // The dataset chosen last is now one of String features only.
        QVERIFY(runon(w, kNearestmean, "ComboBox3", "breast-cancer"));
        Learnerpage& page = w.form.learnerpage(kIdtree);
        QTreeWidget& tree = w.control<QTreeWidget>("TreeView1");
        QTreeWidget& list = w.control<QTreeWidget>("ListView1");
        tree.setCurrentItem(tree.topLevelItem(0));
        QCOMPARE(list.topLevelItemCount(), 500);

        // Column 1 is the Integer duration: "6" and "48" in the order of numbers.
        page.instances().ListView1ColumnClick(1);
        std::vector<double> duration = column(list, 1);
        QVERIFY(std::is_sorted(duration.rbegin(), duration.rend()));
        QVERIFY(duration.front() > 9);
        page.instances().ListView1ColumnClick(1);
        duration = column(list, 1);
        QVERIFY(std::is_sorted(duration.begin(), duration.end()));
        QVERIFY(duration.front() < duration.back());

        // Column 0 is a String feature: text order, descending then ascending.
        page.instances().ListView1ColumnClick(0);
        QStringList texts = textcolumn(list, 0);
        QVERIFY(std::is_sorted(texts.rbegin(), texts.rend()));
        page.instances().ListView1ColumnClick(0);
        texts = textcolumn(list, 0);
        QVERIFY(std::is_sorted(texts.begin(), texts.end()));
        QVERIFY(texts.front() != texts.back());

        // Another node keeps the page's ascending order of column 0.
        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        texts = textcolumn(list, 0);
        QVERIFY(std::is_sorted(texts.begin(), texts.end()));
        QCOMPARE(page.instances().sortstate().column, 0);
        QCOMPARE(page.instances().sortstate().direction, 2);
    }

    // The merit of a division by hand: every run of rows with the same
    // selection state is a part, with the page's run's class weights.
    void selectedrowsgivethemeritofadivision() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        w.form.state().maxelements = 1000;
        QVERIFY(runon(w, kIdtree, "ComboBox2", "iris"));
        Learnerpage& page = w.form.learnerpage(kIdtree);
        QTreeWidget& tree = w.control<QTreeWidget>("TreeView1");
        QTreeWidget& list = w.control<QTreeWidget>("ListView1");
        const TStatusbar& status = w.control<TStatusbar>("SB1");
        tree.setCurrentItem(tree.topLevelItem(0));
        // Sorted by class, the middle class selected: three pure parts.
        page.instances().ListView1ColumnClick(4);
        page.instances().ListView1ColumnClick(4);
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            list.topLevelItem(i)->setSelected(list.topLevelItem(i)->text(4) == QStringLiteral("iris-versicolor"));
        QCOMPARE(status.panel(4), QStringLiteral("0.00"));
        // The first row of the next class selected as well makes a part of two classes.
        const int next = static_cast<int>(textcolumn(list, 4).indexOf(QStringLiteral("iris-virginica")));
        QVERIFY(next > 0);
        list.topLevelItem(next)->setSelected(true);
        QVERIFY(status.panel(4) != QStringLiteral("0.00"));
        // Nothing selected: one part, the information of the node's classes.
        QCOMPARE(w.form.state().options.partitionmerit, 0);
        const QString counts = status.panel(1);
        double information = 0.0;
        for (const QString& c : counts.section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(','))) {
            const double p = c.toDouble() / 75.0;
            if (p > 0) information -= p * std::log2(p);
        }
        list.clearSelection();
        QCOMPARE(status.panel(4), qtext(formatfixed(information, 2)));
    }

    // The axes are asked for in an input box; a non-number keeps the axis;
    // with both set the selected node's instances are plotted, and a
    // released run leaves nothing drawn.
    void thescatterplotfollowstheaxesandtherun() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        QVERIFY(runon(w, kIdtree, "ComboBox2", "iris"));
        Learnerpage& page = w.form.learnerpage(kIdtree);
        QTreeWidget& tree = w.control<QTreeWidget>("TreeView1");
        Scatterbox& box = w.control<Scatterbox>("Paint14");
        tree.setCurrentItem(tree.topLevelItem(0));
        QVERIFY(!box.points());

        w.prompter.answers = {"3"};
        page.Setxfeature1Click(1);
        QCOMPARE(w.prompter.inputs.back(), std::string("Enter x-axis feature number to paint"));
        QVERIFY(!box.points());
        w.prompter.answers = {"four"};
        page.Setxfeature1Click(2);
        QVERIFY(w.prompter.told("'four' is not a valid integer value"));
        QCOMPARE(page.scatteraxes().y, 0);
        w.prompter.answers = {"4"};
        page.Setxfeature1Click(2);
        QCOMPARE(page.scatteraxes().x, 3);
        QCOMPARE(page.scatteraxes().y, 4);
        box.resize(300, 200);
        const auto points = box.points();
        QVERIFY(points);
        QCOMPARE(static_cast<int>(points->size()), 75);
        for (const Tscatterpoint& p : *points) {
            QVERIFY(p.x >= 10 && p.x <= 290 && p.y >= 10 && p.y <= 190);
            QVERIFY(p.classindex >= 1 && p.classindex <= 3);
        }
        // Cancel gives the default, so the axis keeps its number.
        page.Setxfeature1Click(1);
        QCOMPARE(page.scatteraxes().x, 3);
        // The class feature holds no number: nothing is drawn on it.
        w.prompter.answers = {"5"};
        page.Setxfeature1Click(1);
        QVERIFY(!box.points());
        w.prompter.answers = {"1"};
        page.Setxfeature1Click(1);
        QVERIFY(box.points());

        // A new run releases the old one: no node, nothing drawn.
        choose(w, "ComboBox2", "iris");
        QVERIFY(!page.selectednode());
        QVERIFY(!box.node());
        QVERIFY(!box.points());
        QCOMPARE(w.control<TStatusbar>("SB10").panel(0), QString());
        TRuntype* next = w.form.driver().pagerun(kIdtree);
        w.bridge.waituntil([next] { return next->ended(); });
        tree.setCurrentItem(tree.topLevelItem(0));
        QCOMPARE(page.scatteraxes().x, 1);
        QVERIFY(box.points());
    }

    // On every multivariate page the inputs of the selected node's
    // hyperplane are listed in the page's own "&Availability" item, hidden at
    // a leaf, and the panels describe the node as on the other pages.
    void amultivariatenodelistsitsinputs() {
        Profile profile;
        writedemo(profile, 4);
        Window w;
        w.start();
        struct Page {
            int learner;
            const char* list;
            const char* tree;
            const char* status;
        };
        QAction* cartitem = nullptr;
        for (const Page& p : {Page{kCart, "ComboBox5", "TreeView2", "SB3"}, Page{4, "ComboBox12", "TreeView5", "SB6"},
                              Page{5, "ComboBox13", "TreeView6", "SB7"}}) {
            TRuntype* run = runon(w, p.learner, p.list, "iris");
            QVERIFY2(run && !run->failed, p.list);
            Learnerpage& page = w.form.learnerpage(p.learner);
            QAction* availability = page.availability();
            QVERIFY(availability && availability->menu());
            QCOMPARE(availability->text(), QStringLiteral("&Availability"));
            QVERIFY(availability != cartitem);
            if (p.learner == kCart) {
                cartitem = availability;
                const QMenu* popup = w.form.findChild<QMenu*>(QStringLiteral("PopupMenu5"));
                QVERIFY(popup);
                QCOMPARE(popup->actions().indexOf(availability), 2);
            }

            QTreeWidget& tree = w.control<QTreeWidget>(p.tree);
            QTreeWidgetItem* inner = finditem(tree, false);
            QVERIFY2(inner, p.tree);
            tree.setCurrentItem(inner);
            QVERIFY(availability->isVisible());
            const Tnode* node = page.selectednode();
            QVERIFY(node);
            QStringList expected;
            for (int i = 1; i <= w.form.driver().rundata(p.learner)->inputcount; ++i)
                if (static_cast<std::size_t>(i) < node->used.size() && node->used[static_cast<std::size_t>(i)])
                    expected.push_back(QStringLiteral("Feature%1").arg(i));
            QStringList shown;
            for (const QAction* item : availability->menu()->actions()) shown.push_back(item->text());
            QVERIFY2(!expected.isEmpty(), p.tree);
            QCOMPARE(shown, expected);
            const TStatusbar& status = w.control<TStatusbar>(p.status);
            QCOMPARE(status.panel(0), QStringLiteral("%1 Nodes %2 Leaves ").arg(countnodes(*node, false)).arg(countnodes(*node, true)));
            QVERIFY2(status.panel(1).contains(QStringLiteral(" Data (")), qPrintable(status.panel(1)));

            tree.setCurrentItem(finditem(tree, true));
            QVERIFY(!availability->isVisible());
        }
        QVERIFY(!w.form.learnerpage(kIdtree).availability());
    }

    // The curve panels share their site's height, a closed or floated panel
    // leaves the room to the others, and the panel menu brings it back.
    void curvepanelssharetheirsite() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        w.form.resize(1180, 780);
        w.form.show();
        w.control<QTabWidget>("PageControl1").setCurrentIndex(TForm1::Idtreepage);
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        Docksite& site = w.control<Docksite>("Panel8");
        auto share = [&site](int n) {
            QTRY_COMPARE(static_cast<int>(site.sitepanels().size()), n);
            QTest::qWait(50);
            const std::vector<QDockWidget*> panels = site.sitepanels();
            int least = 1 << 30, most = 0;
            for (const QDockWidget* panel : panels) {
                QVERIFY(panel->property("Tag").toInt() == kIdtree + 1);
                least = std::min(least, panel->height());
                most = std::max(most, panel->height());
            }
            QVERIFY2(most - least <= 1, qPrintable(QStringLiteral("%1..%2").arg(least).arg(most)));
            QVERIFY(least * n >= site.siteheight() - 8 * n);
        };
        share(2);
        w.form.resize(1180, 640);
        share(2);

        QDockWidget* train = site.sitepanels().front();
        train->close();
        share(1);
        QVERIFY(!train->toggleViewAction()->isChecked());
        for (QAction* action : site.panelmenu()->actions())
            if (action->text() == train->windowTitle()) action->trigger();
        share(2);
        train->setFloating(true);
        share(1);
        train->setFloating(false);
        share(2);
        // The scatter panel may leave its place but never docks into the site.
        QDockWidget* scatter = nullptr;
        for (QDockWidget* dock : site.findChildren<QDockWidget*>())
            if (dock->property("Tag").toInt() == 0) scatter = dock;
        QVERIFY(scatter);
        QVERIFY(!scatter->isAreaAllowed(Qt::RightDockWidgetArea));
        QVERIFY(train->isAreaAllowed(Qt::RightDockWidgetArea) && !train->isAreaAllowed(Qt::BottomDockWidgetArea));
        QVERIFY(scatter->features().testFlag(QDockWidget::DockWidgetFloatable));
    }
};

QTEST_MAIN(Inspection)
#include "inspection.moc"
