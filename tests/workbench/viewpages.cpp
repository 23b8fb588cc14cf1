// The View page's sets and text files, and the Nearest Mean page: a class's
// mean with its instances, and the distances of a listed instance to the
// class means of the latest nearest-mean run.
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include "learners/nearestmin.h"
#include "tests/workbench/window.h"
#include "workbench/engine/instancelisting.h"
#include "workbench/pages/learnerpage.h"
#include "workbench/pages/nearestmeanpage.h"
#include "workbench/pages/viewpage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/instancelist.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/statusbar.h"

using namespace varno;
using namespace varno::testing;
namespace fs = std::filesystem;

namespace {

constexpr int kIdtree = 0;
constexpr int kNearestmean = 1;

TRuntype* runon(Window& w, int learner, const char* list, const char* dataset) {
    TComboBox& combo = w.control<TComboBox>(list);
    const int index = combo.findText(QString::fromLatin1(dataset));
    combo.setItemIndex(index);
    emit combo.activated(index);
    TRuntype* run = w.form.driver().pagerun(learner);
    if (run) w.bridge.waituntil([run] { return run->ended(); });
    return run;
}

QStringList rowof(const QTreeWidget& list, int i) {
    QStringList texts;
    for (int c = 0; c < list.columnCount(); ++c) texts.push_back(list.topLevelItem(i)->text(c));
    return texts;
}

}  // namespace

class Viewpages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    // Each set of the latest run once it has ended, the test and prune sets
    // with their state images; before any run nothing is listed.
    void theviewpageliststhelatestrunssets() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        Viewpage& view = *w.form.findChild<Viewpage*>();
        TRadioGroup& choice = w.control<TRadioGroup>("RG1");
        QTreeWidget& list = w.control<QTreeWidget>("ListView2");
        QCOMPARE(choice.itemIndex(), static_cast<int>(Viewpage::Testset));
        QVERIFY(w.control<QPlainTextEdit>("Memo1").isHidden());
        for (int set : {Viewpage::Pruneset, Viewpage::Trainset, Viewpage::Testset}) {
            choice.setItemIndex(set);
            view.BitBtn7Click();
            QCOMPARE(list.topLevelItemCount(), 0);
        }

        w.form.state().maxelements = 1000;
        w.form.state().options.postpruning = true;
        TRuntype* run = runon(w, kIdtree, "ComboBox2", "iris");
        QVERIFY(run && countinstances(*run->pruneset) > 0);
        choice.setItemIndex(Viewpage::Testset);
        view.BitBtn7Click();
        QCOMPARE(list.topLevelItemCount(), 75);
        int marked = 0, shown = 0;
        for (int i = 0; i < 75; ++i) {
            marked += run->testset->instances[static_cast<std::size_t>(i)].marked ? 1 : 0;
            shown += list.topLevelItem(i)->data(0, kStateimagerole).toInt();
        }
        QCOMPARE(shown, marked);
        QCOMPARE(rowof(list, 0).join(QLatin1Char(',')).toStdString(),
                 [&] {
                     std::string texts;
                     for (int k = 1; k <= 5; ++k)
                         texts += (k > 1 ? "," : "") + run->testset->instances.front().features[static_cast<std::size_t>(k)].text;
                     return texts;
                 }());

        choice.setItemIndex(Viewpage::Pruneset);
        view.BitBtn7Click();
        QCOMPARE(list.topLevelItemCount(), countinstances(*run->pruneset));

        // The training set lists the instances in the leaves of the tree, without images.
        choice.setItemIndex(Viewpage::Trainset);
        view.BitBtn7Click();
        QCOMPARE(list.topLevelItemCount(), 75 - countinstances(*run->pruneset));
        for (int i = 0; i < list.topLevelItemCount(); ++i) QVERIFY(!list.topLevelItem(i)->data(0, kStateimagerole).isValid());

        // Max Elements holds the rows to one more than it.
        w.form.state().maxelements = 3;
        view.BitBtn7Click();
        QCOMPARE(list.topLevelItemCount(), 4);
        // The list sorts by the latest run's kinds.
        w.form.state().maxelements = 1000;
        view.BitBtn7Click();
        view.instances().ListView1ColumnClick(2);
        for (int i = 1; i < list.topLevelItemCount(); ++i)
            QVERIFY(list.topLevelItem(i - 1)->text(2).toDouble() >= list.topLevelItem(i)->text(2).toDouble());
    }

    // A text file line by line without its empty lines; a file that is not
    // there is told and changes nothing, and Cancel changes nothing.
    void theviewpageshowsatextfile() {
        Profile profile;
        Window w;
        w.start();
        Viewpage& view = *w.form.findChild<Viewpage*>();
        QPlainTextEdit& memo = w.control<QPlainTextEdit>("Memo1");
        QTreeWidget& list = w.control<QTreeWidget>("ListView2");
        w.control<TRadioGroup>("RG1").setItemIndex(Viewpage::Datafile);

        const fs::path file = profile.folder / "five.txt";
        writebytes(file, "first,1\r\n\r\nsecond,2\n\nthird,3");
        std::optional<fs::path> chosen = file;
        view.setchooser([&chosen] { return chosen; });
        view.BitBtn7Click();
        QVERIFY(!memo.isHidden() && list.isHidden());
        QCOMPARE(memo.toPlainText(), QStringLiteral("first,1\nsecond,2\nthird,3"));
        QCOMPARE(memo.document()->blockCount(), 3);

        chosen = profile.folder / "missing.txt";
        view.BitBtn7Click();
        QCOMPARE(w.prompter.messages.back(), std::string("Error 1001: File not Found"));
        QCOMPARE(memo.document()->blockCount(), 3);

        // Cancel: nothing changes, not even by the name chosen before.
        const std::size_t told = w.prompter.messages.size();
        chosen.reset();
        writebytes(file, "other\n");
        view.BitBtn7Click();
        QCOMPARE(memo.toPlainText(), QStringLiteral("first,1\nsecond,2\nthird,3"));
        QCOMPARE(w.prompter.messages.size(), told);

        // An empty file shows nothing; a set shown again hides the text.
        writebytes(file, "");
        view.showtextfile(file);
        QCOMPARE(memo.toPlainText(), QString());
        w.control<TRadioGroup>("RG1").setItemIndex(Viewpage::Testset);
        view.BitBtn7Click();
        QVERIFY(memo.isHidden() && !list.isHidden());
    }

    // A class's mean (in the data's units) with the class's training
    // instances; Max Elements counts the mean row; the sort takes it along.
    void aclassshowsitsmeanandinstances() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        auto* run = dynamic_cast<TNearestmin*>(runon(w, kNearestmean, "ComboBox3", "iris"));
        QVERIFY(run);
        auto& page = static_cast<Nearestmeanpage&>(w.form.learnerpage(kNearestmean));
        QListWidget& classes = w.control<QListWidget>("ListBox3");
        QTreeWidget& list = w.control<QTreeWidget>("ListView3");
        QCOMPARE(classes.count(), 3);

        // Max Elements 1: the mean and one instance, every instance counted.
        classes.setCurrentRow(1);
        const int members = countinstances(*run->classnode[2]);
        QCOMPARE(w.control<TStatusbar>("SB2").panel(0), QStringLiteral("%1 DATA").arg(members));
        QCOMPARE(list.topLevelItemCount(), 2);

        w.form.state().maxelements = 1000;
        page.ListBox3Click();
        QCOMPARE(list.topLevelItemCount(), members + 1);
        // The mean row: the class feature empty, each number the mean of the
        // class's listed numbers.
        int meanrow = -1;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(4).isEmpty()) meanrow = meanrow == -1 ? i : -2;
        QVERIFY(meanrow >= 0);
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (i != meanrow) sum += parsereal(bytes(list.topLevelItem(i)->text(c))).value();
            QVERIFY(std::abs(parsereal(bytes(list.topLevelItem(meanrow)->text(c))).value() - sum / members) < 1e-9);
        }
        // The sort state (column 0, descending) puts the mean among the instances.
        for (int i = 1; i < list.topLevelItemCount(); ++i)
            QVERIFY(list.topLevelItem(i - 1)->text(0).toDouble() >= list.topLevelItem(i)->text(0).toDouble());
        page.instances().ListView1ColumnClick(0);
        for (int i = 1; i < list.topLevelItemCount(); ++i)
            QVERIFY(list.topLevelItem(i - 1)->text(0).toDouble() <= list.topLevelItem(i)->text(0).toDouble());

        // A run released forgets the list.
        runon(w, kNearestmean, "ComboBox3", "iris");
        QCOMPARE(classes.count(), 3);
    }

    // The View page's list carries the nearest mean's popup: one entry per
    // class, the distance of the selected row z-scored with the run's
    // statistics to each z-scored mean.
    void thedistancepopupcomparesinonescale() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        Viewpage& view = *w.form.findChild<Viewpage*>();
        QTreeWidget& list = w.control<QTreeWidget>("ListView2");
        view.PopupMenu3Popup();
        QVERIFY(view.distancemenu()->isEmpty());

        auto* run = dynamic_cast<TNearestmin*>(runon(w, kNearestmean, "ComboBox3", "iris"));
        QVERIFY(run);
        QCOMPARE(w.form.state().viewlistpopup, kNearestmean);
        w.form.state().maxelements = 1000;
        w.control<TRadioGroup>("RG1").setItemIndex(Viewpage::Testset);
        view.BitBtn7Click();
        QCOMPARE(list.topLevelItemCount(), countinstances(*run->testset));
        view.PopupMenu3Popup();
        QVERIFY(view.distancemenu()->isEmpty());

        for (int i : {0, 40}) {
            list.setCurrentItem(list.topLevelItem(i));
            view.PopupMenu3Popup();
            const QList<QAction*> entries = view.distancemenu()->actions();
            QCOMPARE(entries.size(), 3);
            // The run's own test instance is z-scored: its distances are the popup's.
            Telement instance = copyelement(run->testset->instances[static_cast<std::size_t>(i)]);
            instance.marked = false;
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(entries[c - 1]->text(),
                         qtext("Class " + formatint(c) + "=" +
                               formatgeneral(distance(run->classmean[static_cast<std::size_t>(c)], instance, 5), 15)));
        }
        // A cell that holds no number is told, and the menu stays empty.
        list.currentItem()->setText(1, QStringLiteral("wide"));
        view.PopupMenu3Popup();
        QVERIFY(view.distancemenu()->isEmpty());
        QVERIFY(w.prompter.told("\"wide\" is not a valid floating point value"));
    }
};

QTEST_MAIN(Viewpages)
#include "viewpages.moc"
