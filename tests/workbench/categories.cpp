// The dataset categories: the tree on the Data Definition page, its
// thresholds kept in order, a dataset chosen from it, and the results
// page's select and deselect commands by category.
#include <QAction>
#include <QListView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "tests/workbench/window.h"
#include "workbench/pages/datadefinitionpage.h"
#include "workbench/pages/resultspage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/datasetmodel.h"
#include "workbench/widgets/spinedit.h"

using namespace varno;
using namespace varno::testing;

namespace {

// The names under a category node, found by its path from a root.
QStringList under(const QTreeWidget& tree, const QStringList& path) {
    const QTreeWidgetItem* item = nullptr;
    for (const QString& step : path) {
        const QTreeWidgetItem* next = nullptr;
        const int count = item ? item->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            const QTreeWidgetItem* child = item ? item->child(i) : tree.topLevelItem(i);
            if (child->text(0) == step) next = child;
        }
        if (!next) return {QStringLiteral("no node ") + step};
        item = next;
    }
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i) names.push_back(item->child(i)->text(0));
    return names;
}

QTreeWidgetItem* node(QTreeWidget& tree, const QStringList& path) {
    QTreeWidgetItem* item = nullptr;
    for (const QString& step : path) {
        QTreeWidgetItem* next = nullptr;
        const int count = item ? item->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* child = item ? item->child(i) : tree.topLevelItem(i);
            if (child->text(0) == step) next = child;
        }
        item = next;
        if (!item) return nullptr;
    }
    return item;
}

// Triggers the popup's item found by its texts, "&" marks dropped.
bool trigger(QMenu& menu, const QStringList& path) {
    QMenu* at = &menu;
    for (int s = 0; s < path.size(); ++s) {
        QAction* found = nullptr;
        for (QAction* action : at->actions())
            if (QString(action->text()).remove(QLatin1Char('&')) == path[s]) found = action;
        if (!found) return false;
        if (s + 1 == path.size()) {
            found->trigger();
            return true;
        }
        if (!found->menu()) return false;
        at = found->menu();
    }
    return false;
}

QStringList checkednames(Window& w) {
    QStringList names;
    const QAbstractItemModel& checks = *w.control<QListView>("CLB1").model();
    for (int row = 0; row < checks.rowCount(); ++row)
        if (checks.index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            names.push_back(checks.index(row, 0).data().toString());
    return names;
}

// Empties the field and types the text into it, key by key.
void type(TSpinEdit& spin, const char* text) {
    auto* field = spin.findChild<QLineEdit*>();
    QVERIFY(field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::fromLatin1(text));
}

}  // namespace

class Categories : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    // The demo datasets by the default thresholds, listed once the
    // definitions exist.
    void thetreeliststhedatasets() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        const QTreeWidget& tree = w.control<QTreeWidget>("TreeView8");
        QStringList roots;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) roots.push_back(tree.topLevelItem(i)->text(0));
        QCOMPARE(roots, (QStringList{"Class No", "Dominance", "Feature Size", "Features", "Instance Size"}));
        QCOMPARE(under(tree, {"Features", "Continuous", "Real"}), (QStringList{"iris", "wine"}));
        QCOMPARE(under(tree, {"Features", "Continuous", "All"}), (QStringList{"iris", "wine"}));
        QCOMPARE(under(tree, {"Features", "Continuous", "Integer"}), QStringList());
        QCOMPARE(under(tree, {"Features", "Discrete"}), (QStringList{"breast-cancer", "vote"}));
        QCOMPARE(under(tree, {"Features", "Mixed"}), (QStringList{"credit-g"}));
        QCOMPARE(under(tree, {"Instance Size", "Small"}), (QStringList{"iris", "wine"}));
        QCOMPARE(under(tree, {"Instance Size", "Medium"}), (QStringList{"breast-cancer"}));
        QCOMPARE(under(tree, {"Instance Size", "Large"}), (QStringList{"credit-g", "vote"}));
        QCOMPARE(under(tree, {"Feature Size", "Large"}).size(), 5);
        QCOMPARE(under(tree, {"Class No", "2"}), (QStringList{"breast-cancer", "credit-g", "vote"}));
        QCOMPARE(under(tree, {"Class No", "Medium-Large"}), (QStringList{"iris", "wine"}));
        QCOMPARE(under(tree, {"Dominance", "Dominant"}).size(), 5);
        QCOMPARE(under(tree, {"Dominance", "No Dominance"}), QStringList());
    }

    // A threshold above its partner is set just below it; an emptied field
    // leaves the tree as it was; a dataset removed leaves the tree.
    void thresholdskeeptheirorder() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        QTreeWidget& tree = w.control<QTreeWidget>("TreeView8");
        TSpinEdit& se11 = w.control<TSpinEdit>("SE11");
        TSpinEdit& se12 = w.control<TSpinEdit>("SE12");
        type(se11, "500");
        QCOMPARE(se11.value(), 398);
        QCOMPARE(under(tree, {"Instance Size", "Small"}), (QStringList{"breast-cancer", "iris", "wine"}));
        // Put in by the program, as the stored options are, a value stays.
        se11.setValue(450);
        QCOMPARE(se11.value(), 450);
        type(w.control<TSpinEdit>("SE13"), "30");
        QCOMPARE(w.control<TSpinEdit>("SE13").value(), 1);
        QCOMPARE(under(tree, {"Feature Size", "Small"}), QStringList());

        type(se11, "100");
        type(w.control<TSpinEdit>("SE16"), "60");
        QCOMPARE(under(tree, {"Dominance", "Dominant"}), (QStringList{"breast-cancer", "credit-g", "vote"}));
        // Read empty, the fields would move breast-cancer to "Large" and
        // every dataset to "Dominant".
        type(se12, "");
        type(w.control<TSpinEdit>("SE16"), "");
        QCOMPARE(under(tree, {"Instance Size", "Medium"}), (QStringList{"breast-cancer", "iris", "wine"}));
        QCOMPARE(under(tree, {"Dominance", "No Dominance"}), (QStringList{"iris", "wine"}));

        type(se12, "399");
        type(w.control<TSpinEdit>("SE15"), "5");
        QCOMPARE(under(tree, {"Class No", "2-Medium"}), (QStringList{"iris", "wine"}));

        w.form.datadefinitionpage().datasetlist()->setItemIndex(w.form.state().datasets.find("vote"));
        w.form.datadefinitionpage().ComboBox1Change();
        w.control<QPushButton>("BitBtn6").click();
        QCOMPARE(under(tree, {"Features", "Discrete"}), (QStringList{"breast-cancer"}));
    }

    // A dataset's name chooses it on the page; a category's node chooses
    // nothing, unless a dataset is named like it.
    void selectingadatasetchoosesit() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        QTreeWidget& tree = w.control<QTreeWidget>("TreeView8");
        TComboBox& name = w.control<TComboBox>("ComboBox1");
        tree.setCurrentItem(node(tree, {"Features", "Mixed", "credit-g"}));
        QTRY_COMPARE(name.currentText(), QStringLiteral("credit-g"));
        QCOMPARE(w.form.driver().datasetindex, w.form.state().datasets.find("credit-g"));
        QCOMPARE(w.control<QLineEdit>("Edit1").text(), QStringLiteral("credit-g.data"));

        tree.setCurrentItem(node(tree, {"Instance Size", "Small"}));
        QTest::qWait(120);
        QCOMPARE(name.currentText(), QStringLiteral("credit-g"));

        // A dataset named "small" is chosen by the category's node.
        TData small;
        small.name = "small";
        w.form.state().datasets.insert(small);
        tree.setCurrentItem(node(tree, {"Instance Size", "Large"}));
        tree.setCurrentItem(node(tree, {"Instance Size", "Small"}));
        QTRY_COMPARE(name.currentText(), QStringLiteral("small"));
    }

    // "&Deselect" > "&Features" > "Continuos" > "All" and "&Select" >
    // "&Class No" > "2" act on their categories only.
    void popupschecksbycategory() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        QMenu& popup = *w.form.resultspage().findChild<QMenu*>(QStringLiteral("PopupMenu7"));
        QVERIFY(trigger(popup, {"Select", "All"}));
        QVERIFY(trigger(popup, {"Deselect", "Features", "Continuos", "All"}));
        QCOMPARE(checkednames(w), (QStringList{"breast-cancer", "credit-g", "vote"}));
        QVERIFY(trigger(popup, {"Deselect", "All"}));
        QVERIFY(trigger(popup, {"Select", "Class No", "2"}));
        QCOMPARE(checkednames(w), (QStringList{"breast-cancer", "credit-g", "vote"}));
        QVERIFY(trigger(popup, {"Select", "Features", "Continuos", "Real"}));
        QVERIFY(trigger(popup, {"Deselect", "Features", "Discrete"}));
        QCOMPARE(checkednames(w), (QStringList{"credit-g", "iris", "wine"}));
        // The thresholds of the moment: with 60 percent only the datasets
        // of a class above it are dominant.
        type(w.control<TSpinEdit>("SE16"), "60");
        QVERIFY(trigger(popup, {"Deselect", "All"}));
        QVERIFY(trigger(popup, {"Select", "Class Hierarcy", "No dominance"}));
        QCOMPARE(checkednames(w), (QStringList{"iris", "wine"}));
        QVERIFY(trigger(popup, {"Select", "Instance Size", "Large"}));
        QVERIFY(trigger(popup, {"Deselect", "Feature Size", "Large"}));
        QCOMPARE(checkednames(w), QStringList());
    }
};

QTEST_MAIN(Categories)
#include "categories.moc"
