// The learner tool bars, the View Tree page with its folder and file lists
// and status panels, the tree views' popups and the classification path of
// the View page's instance list.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "core/tree/classify.h"
#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "tests/support/smalltree.h"
#include "tests/workbench/window.h"
#include "workbench/pages/learnerpage.h"
#include "workbench/pages/learnertoolbar.h"
#include "workbench/pages/viewpage.h"
#include "workbench/pages/viewtreepage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/printtreeform.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/statusbar.h"
#include "workbench/widgets/treepicture.h"
#include "workbench/widgets/treepopup.h"

using namespace varno;
using namespace varno::testing;
namespace fs = std::filesystem;

namespace {

// Learner pages count from 0 here, and the same number indexes learnerpage(), pagerun(), hasrun
// and foundnode.owner. Names and the Tag property on the page count from 1, so page 0 carries
// ToolBar1 and Tag 1.
constexpr int kIdtree = 0;
constexpr int kNearestmean = 1;

// Picks a dataset as a user would. In the tests below this also starts the run or opens the folder
// tied to that list, so the window must have been started and its lists filled first. A failed
// check returns from this helper only, and the calling test goes on.
void choose(Window& w, const char* list, const char* dataset) {
    TComboBox& combo = w.control<TComboBox>(list);
    const int index = combo.findText(QString::fromLatin1(dataset));
    QVERIFY(index >= 0);
    combo.setItemIndex(index);
    // Qt emits activated for a user's choice, not for an index set by program, so it is emitted by
    // hand after the index is in place.
    emit combo.activated(index);
}

// Waits through the window's bridge until the run has ended. The lambda keeps the bare pointer, so
// the run must stay alive for the whole wait; fetch it with pagerun() after the action that
// started it.
void awaitend(Window& w, TRuntype* run) {
    QVERIFY(run);
    w.bridge.waituntil([run] { return run->ended(); });
}

// Presses the named button of the learner's tool bar.
void press(Window& w, int learner, const char* button) {
    Learnertoolbar& bar = *w.form.learnerpage(learner).toolbar;
    auto* found = bar.findChild<QToolButton*>(QString::fromLatin1(button));
    QVERIFY2(found, button);
    // click() calls the connected slots before it returns, so a message or a new run can be
    // checked on the next line. The button must be enabled, as Qt ignores click() on a disabled
    // one.
    found->click();
}

QStringList texts(const QMenu& menu) {
    QStringList items;
    for (const QAction* action : menu.actions()) items.push_back(action->text());
    return items;
}

// Null has two meanings: no entry has this text, or the entry is there but opens no sub-menu. The
// path menu test relies on the second.
QMenu* submenu(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action->menu();
    return nullptr;
}

}  // namespace

// QtTest calls each private slot as a test of its own, so none may count on what another left
// behind. The tests with a window build their own Profile first and the Window after it, so the
// window is destroyed while its profile still exists. Demo data is written before start().
class Treecommands : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The expected panel texts and the parsed cells are written with a
    // decimal point, so the separator must not depend on the machine's locale.
    void initTestCase() { setdecimalseparator('.'); }

    void thetoolbarsbytheirpages() {
        Profile profile;
        Window w;
        const char* captions[] = {"Idtree", "Nearestmean", "Cart", "Geneticid3", "Multigenetic", "LDA", "Multineural"};
        for (int k = 0; k < kLearnercount; ++k) {
            Learnertoolbar& bar = *w.form.learnerpage(k).toolbar;
            QCOMPARE(bar.objectName(), QStringLiteral("ToolBar%1").arg(k + 1));
            QCOMPARE(bar.windowTitle(), QString::fromLatin1(captions[k]));
            // The anchored pattern takes names that end in exactly one digit, so a tool button
            // under another name does not upset the count.
            const auto buttons = bar.findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^ToolButton\\d$")));
            // Nearestmean has one button fewer than the other learners.
            QCOMPARE(buttons.size(), k == kNearestmean ? 4 : 5);
            for (const QToolButton* button : buttons) {
                QCOMPARE(button->property("Tag").toInt(), k + 1);
                QVERIFY(!button->icon().isNull());
                QVERIFY(!button->toolTip().isEmpty());
                QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            }
        }
    }

    // What the buttons say before there is anything to act on, and that
    // Stop and View as page then do nothing.
    void thewarnings() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        // ToolButton5 runs on the selected files, ToolButton1 validates and ToolButton3 saves the
        // split. Each is refused here for its own reason, so each message is checked before the
        // next press.
        press(w, kIdtree, "ToolButton5");
        QCOMPARE(w.prompter.messages.back(), std::string("You must first specify a train file from Select tab"));
        press(w, kIdtree, "ToolButton1");
        QCOMPARE(w.prompter.messages.back(), std::string("You must first run something, so that you can validate it"));
        press(w, kIdtree, "ToolButton3");
        QCOMPARE(w.prompter.messages.back(),
                 std::string("You must first run something from the combobox, so that you can save it"));
        // The count is compared, since back() would go on returning the old message and could not
        // show that the next two presses were silent.
        const std::size_t told = w.prompter.messages.size();
        press(w, kIdtree, "ToolButton7");
        press(w, kIdtree, "ToolButton9");
        QCOMPARE(w.prompter.messages.size(), told);
        QVERIFY(w.form.printtreeform().isHidden());
    }

    // A half split saved, run on as the selected pair, validated with the
    // pair exchanged; each run saves its tree where the tree viewer finds it.
    void runsonthesavedsplit() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        choose(w, "ComboBox2", "iris");
        awaitend(w, w.form.driver().pagerun(kIdtree));

        const fs::path splits = profile.folder / "splits";
        fs::create_directories(splits);
        std::vector<Splitdialog> asked;
        Learnertoolbar& bar = *w.form.learnerpage(kIdtree).toolbar;
        // The chooser stands in for the file dialog: it notes which file is asked for and answers
        // with a path in the splits folder. It captures locals by reference, so it may be called
        // only while this test runs.
        bar.setchooser([&](Splitdialog dialog) -> std::optional<fs::path> {
            asked.push_back(dialog);
            return splits / (dialog == Splitdialog::train ? "RUN3.tra" : "RUN3.tes");
        });
        press(w, kIdtree, "ToolButton3");
        // One press asks twice, first for the train file and then for the test file.
        QCOMPARE(asked, (std::vector<Splitdialog>{Splitdialog::train, Splitdialog::test}));
        QVERIFY(fs::file_size(splits / "RUN3.tra") > 0 && fs::file_size(splits / "RUN3.tes") > 0);

        // Validate on this page waits for its Run, whatever the other pages did.
        w.form.state().hasrun[kNearestmean] = true;
        // The run so far was started from the combo box, which does not count as this page's own
        // Run. The flag just set belongs to another page, so Validate must still refuse.
        press(w, kIdtree, "ToolButton1");
        QCOMPARE(w.prompter.messages.back(), std::string("You must first run something, so that you can validate it"));

        // Setting the driver's files directly takes the place of choosing them by hand. Both must
        // be set before ToolButton5 is pressed, or the press only gives the warning checked in
        // thewarnings.
        w.form.driver().trainfile = splits / "RUN3.tra";
        w.form.driver().testfile = splits / "RUN3.tes";
        press(w, kIdtree, "ToolButton5");
        TRuntype* run = w.form.driver().pagerun(kIdtree);
        awaitend(w, run);
        QCOMPARE(run->runname, std::string("-Idtree--S"));
        QVERIFY(w.form.state().hasrun[kIdtree]);
        // The folders name the dataset and the learner, and the file takes its stem from the train
        // file: RUN3.tra gives RUN3.tree.
        const fs::path saved = profile.folder / "TREES" / "iris" / "Idtree" / "pre" / "5" / "RUN3.tree";
        QVERIFY2(fs::exists(saved), saved.string().c_str());
        const Pnode back = readtreefile(saved);
        // The tree read back from disk is compared with the one the run holds in trainset, by its
        // node count and its first branch.
        QCOMPARE(countnodes(*back, false), countnodes(*run->trainset, false));
        QCOMPARE(back->children.front()->label, run->trainset->children.front()->label);

        // After a run on the selected files the half split is no longer what was read.
        press(w, kIdtree, "ToolButton3");
        QCOMPARE(w.prompter.messages.back(),
                 std::string("You must first run something from the combobox, so that you can save it"));
        // Still two requests: the refusal comes before any file is asked for.
        QCOMPARE(asked.size(), std::size_t{2});

        // Stop on an ended run changes nothing; View as page draws its tree.
        press(w, kIdtree, "ToolButton7");
        press(w, kIdtree, "ToolButton9");
        QVERIFY(w.form.printtreeform().isVisible());
        QCOMPARE(static_cast<int>(w.form.printtreeform().Paint1->outline().nodes.size()), countnodes(*run->trainset, false));

        press(w, kIdtree, "ToolButton1");
        // Validation replaces the page's run, so the pointer is fetched anew and the earlier run
        // must not be used from here on.
        TRuntype* validation = w.form.driver().pagerun(kIdtree);
        awaitend(w, validation);
        QCOMPARE(validation->runname, std::string("-Idtree--RV"));
        QCOMPARE(w.form.driver().trainfile, splits / "RUN3.tes");
        QCOMPARE(validation->trainfile, (splits / "RUN3.tes").string());
        // The page keeps what it drew, though the run it came from is gone.
        QVERIFY(!w.form.printtreeform().Paint1->outline().empty());
        // A second validation exchanges the pair again, so the train file goes from RUN3.tes back
        // to RUN3.tra.
        press(w, kIdtree, "ToolButton1");
        awaitend(w, w.form.driver().pagerun(kIdtree));
        QCOMPARE(w.form.driver().trainfile, splits / "RUN3.tra");
    }

    void stopasksarunningruntostop() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        choose(w, "ComboBox2", "credit-g");
        TRuntype* run = w.form.driver().pagerun(kIdtree);
        // Pressed straight after the choice, with no wait between, so that Stop meets a run that
        // has not been waited for.
        press(w, kIdtree, "ToolButton7");
        // Stop only sets the request. The run ends later by itself, hence the wait before finished
        // is checked.
        QVERIFY(run->Terminated());
        awaitend(w, run);
        QVERIFY(run->finished);
    }

    // A node selected on a learner page is forgotten with its run, so View as
    // Page draws nothing of a released tree.
    void afoundnodegoeswithitsrun() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        choose(w, "ComboBox2", "iris");
        awaitend(w, w.form.driver().pagerun(kIdtree));
        QTreeWidget& tree = w.control<QTreeWidget>("TreeView1");
        // Making the item current is what records its node and the owning page in foundnode.
        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        QVERIFY(w.form.state().foundnode.node);
        QCOMPARE(w.form.state().foundnode.owner, kIdtree);
        w.form.Print1Click();
        QVERIFY(w.form.printtreeform().isVisible());
        QCOMPARE(w.form.printtreeform().Paint1->outline().nodes.front().label, bytes(tree.topLevelItem(0)->child(0)->text(0)));
        // Hidden again so that the last check can tell whether the second Print1Click opened the
        // page.
        w.form.printtreeform().hide();
        choose(w, "ComboBox2", "wine");
        // Checked before the new run is waited for: the node must be forgotten when the old tree
        // is released, not when the next one is ready.
        QVERIFY(!w.form.state().foundnode.node);
        w.form.Print1Click();
        QVERIFY(w.form.printtreeform().isHidden());
        // The wine run is still going, so it is waited for before the window is destroyed.
        awaitend(w, w.form.driver().pagerun(kIdtree));
    }

    // A chain of four levels, All, a, a1 and a11, shows that both commands reach below the current
    // item's own children. Each item belongs to its parent and is deleted with the view.
    void collapseandexpand() {
        QTreeWidget view;
        auto* root = new QTreeWidgetItem(&view, {QStringLiteral("All")});
        auto* a = new QTreeWidgetItem(root, {QStringLiteral("a")});
        auto* a1 = new QTreeWidgetItem(a, {QStringLiteral("a1")});
        new QTreeWidgetItem(a1, {QStringLiteral("a11")});
        bool viewed = false;
        Treepopup popup(view, kPopupMenu2, [&viewed] { viewed = true; });
        QCOMPARE(texts(*popup.menu()), (QStringList{"&Collapse Full", "&Expand All", "&View as Page"}));
        // With no current item the command has nothing to act on and leaves the root closed.
        popup.ExpandAll1Click();
        QVERIFY(!root->isExpanded());
        view.setCurrentItem(root);
        popup.ExpandAll1Click();
        QVERIFY(root->isExpanded() && a->isExpanded() && a1->isExpanded());
        view.setCurrentItem(a);
        popup.CollapseFull1Click();
        // Collapsing a closes a1 beneath it as well, while the root above stays open.
        QVERIFY(root->isExpanded() && !a->isExpanded() && !a1->isExpanded());
        popup.menu()->actions().back()->trigger();
        QVERIFY(viewed);
    }

    // A saved tree: the dataset's folder made and shown, the file listed,
    // loaded and expanded, its nodes' panels; a malformed file leaves it.
    void thetreeviewer() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        const int iris = w.control<TComboBox>("ComboBox11").findText(QStringLiteral("iris"));
        QVERIFY(iris >= 0);

        Pnode root = newset();
        Tnode& plane = addchild(*root, "plane", '<', "0", 1, 2);
        // Entries pair up by feature number, with place 0 unused. Features 1 and 3 are marked
        // used, so their weights 0.5 and -1.25 are shown; the final 0.75 has no matching mark and
        // stays out of the panel.
        plane.weights = {0.0, 0.5, 0.0, -1.25, 0.75};
        plane.used = {false, true, false, true};
        plane.impurity = 0.123456;
        addchild(plane, "leaf", '<', "1", 1, 3);
        // The last argument is the class number. Iris has three classes, so 9 names none and gives
        // an empty class panel further down.
        addchild(*root, "odd", '>', "0", 1, 9);
        const fs::path folder = profile.folder / "TREES" / "iris" / "Idtree" / "pre" / "5";
        const fs::path treedir = profile.folder / "TREES";

        // The folder is removed first, so its presence after the choice proves that choosing the
        // dataset made it.
        fs::remove_all(treedir / "iris");
        choose(w, "ComboBox11", "iris");
        QVERIFY(fs::is_directory(treedir / "iris"));
        Viewtreepage& page = w.form.viewtreepage();
        QCOMPARE(page.folder(), treedir / "iris");
        QCOMPARE(w.control<QListWidget>("FileListBox3").count(), 0);
        QCOMPARE(w.form.driver().datasetindex, iris);

        // Saved before showfolder(), so that the file is there when the list is filled.
        static_cast<void>(savetree(*root, folder / "RUN1.tree"));
        page.showfolder(folder);
        const QTreeWidget& folders = w.control<QTreeWidget>("DirectoryListBox3");
        QVERIFY(folders.currentItem());
        QCOMPARE(folders.currentItem()->text(0), QStringLiteral("5"));
        QListWidget& files = w.control<QListWidget>("FileListBox3");
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.item(0)->text(), QStringLiteral("RUN1.tree"));

        // Ticked before the file is clicked, since the check below expects the tree to open
        // expanded as it is loaded.
        w.control<QCheckBox>("CB1").setChecked(true);
        page.FileListBox3Click(QStringLiteral("RUN1.tree"));
        QTreeWidget& tree = w.control<QTreeWidget>("TreeView4");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QVERIFY(tree.topLevelItem(0)->isExpanded() && tree.topLevelItem(0)->child(0)->isExpanded());

        const TStatusbar& panels = w.control<TStatusbar>("SB5");
        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        // The impurity 0.123456 is shown to four decimals, the weights below to two.
        QCOMPARE(panels.panel(0), QStringLiteral("0.1235"));
        QCOMPARE(panels.panel(1), QStringLiteral("(1 3 )"));
        QCOMPARE(panels.panel(2), QStringLiteral("(0.50 -1.25 )"));
        QCOMPARE(panels.panel(3), QStringLiteral("iris-versicolor"));
        tree.setCurrentItem(tree.topLevelItem(0)->child(0)->child(0));
        // The leaf was given no weights or used features, so the lists are empty but keep their
        // brackets.
        QCOMPARE(panels.panel(1), QStringLiteral("()"));
        QCOMPARE(panels.panel(2), QStringLiteral("()"));
        QCOMPARE(panels.panel(3), QStringLiteral("iris-virginica"));
        tree.setCurrentItem(tree.topLevelItem(0));
        QCOMPARE(panels.panel(3), QString());
        tree.setCurrentItem(tree.topLevelItem(0)->child(1));
        QCOMPARE(panels.panel(3), QString());

        // View as Page from the viewer's popup draws the selected subtree.
        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        w.form.Print1Click();
        // The selected node and its one leaf make two; the root and its other branch are left out.
        QCOMPARE(w.form.printtreeform().Paint1->outline().nodes.size(), std::size_t{2});

        // A file that is no tree file is refused, and the tree shown stays.
        writebytes(folder / "bad.tree", std::string(100, 'x'));
        // Comparing addresses shows that the old tree itself was kept, not replaced by an equal
        // one. The node found in it therefore stays valid, as checked below.
        const Tnode* shown = w.form.state().viewtree.get();
        page.FileListBox3Click(QStringLiteral("bad.tree"));
        QCOMPARE(w.form.state().viewtree.get(), shown);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QVERIFY(w.prompter.told("is not read"));
        QVERIFY(w.form.state().foundnode.node);

        // A sound file replaces it and forgets the node found in the old tree.
        page.FileListBox3Click(QStringLiteral("RUN1.tree"));
        QVERIFY(!w.form.state().foundnode.node);
    }

    // The drive list shows where the folder shown lies: the home folder for
    // a folder within it, however deep, and the root for any other, also
    // for one whose name only begins as the home folder's does.
    void thedrivelistshowswherethefolderlies() {
        const fs::path home = bytes(QDir::homePath());
        // With the home folder at the root, the cases below would contradict each other.
        if (home == home.root_path()) QSKIP("the home folder is the root");
        Profile profile;
        Window w;
        w.start();
        Viewtreepage& page = w.form.viewtreepage();
        const QComboBox& drives = w.control<QComboBox>("DriveComboBox3");
        // The last case guards against comparing paths as plain text: with a home of /home/u, the
        // folder /home/ux/TREES begins with the same letters but lies outside it. The test creates
        // none of these folders.
        const std::pair<fs::path, QString> cases[] = {
            {home, QDir::homePath()},
            {home / "TREES" / "iris" / "Cart" / "post" / "5", QDir::homePath()},
            {home.root_path(), QStringLiteral("/")},
            {home.parent_path() / (home.filename().string() + "x") / "TREES", QStringLiteral("/")},
        };
        for (const auto& [folder, drive] : cases) {
            page.showfolder(folder);
            QVERIFY2(drives.currentText() == drive, folder.c_str());
        }
    }

    void apathmenulistseachlevel() {
        Tpathlisting path;
        // Each level holds its entries and the index of the one on the path. Index 1 picks b,
        // which opens b1 and b2; index 0 then picks b1, which opens the class name. Entries off
        // the path open nothing.
        path.levels = {{{"a", "b", "c"}, 1}, {{"b1", "b2"}, 0}};
        path.leafclass = "yes";
        QMenu menu;
        fillpathmenu(menu, path);
        QCOMPARE(texts(menu), (QStringList{"a", "b", "c"}));
        QMenu* b = submenu(menu, QStringLiteral("b"));
        QVERIFY(b && !submenu(menu, QStringLiteral("a")));
        QCOMPARE(texts(*b), (QStringList{"b1", "b2"}));
        QMenu* b1 = submenu(*b, QStringLiteral("b1"));
        QVERIFY(b1);
        QCOMPARE(texts(*b1), (QStringList{"yes"}));
    }

    // The View page's popup follows the latest tree for the selected row.
    void theclassificationpopup() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        Viewpage& view = *w.form.findChild<Viewpage*>();
        QTreeWidget& list = w.control<QTreeWidget>("ListView2");
        choose(w, "ComboBox2", "iris");
        TRuntype* run = w.form.driver().pagerun(kIdtree);
        awaitend(w, run);
        QCOMPARE(list.columnCount(), 5);
        // No row is selected yet, so the menu stays empty although a tree is ready.
        view.PopupMenu4Popup();
        QVERIFY(view.popupmenu()->isEmpty());

        const Telement& instance = run->testset->instances.front();
        QStringList row;
        // Features count from 1 and columns from 0, so feature k goes to column k - 1 and the
        // class, feature 5, comes last.
        for (int k = 1; k <= 5; ++k) row.push_back(qtext(instance.features[static_cast<std::size_t>(k)].text));
        auto* item = new QTreeWidgetItem(&list, row);
        list.setCurrentItem(item);
        view.PopupMenu4Popup();
        QStringList top;
        for (const Pnode& child : run->trainset->children) top.push_back(qtext(child->label));
        QCOMPARE(texts(*view.popupmenu()), top);
        // Down the sub-menus to the class name.
        const QMenu* level = view.popupmenu();
        // Only the branch the instance takes has a sub-menu, so following it leads down the
        // classification path. The loop stops at the first menu without one, which holds just the
        // class name.
        for (;;) {
            const QMenu* next = nullptr;
            for (const QAction* action : level->actions())
                if (action->menu()) next = action->menu();
            if (!next) break;
            level = next;
        }
        QCOMPARE(level->actions().size(), 1);
        QVERIFY(level->actions().front()->text().startsWith(QStringLiteral("iris-")));

        // The menu was filled by the earlier call, so finding it empty shows that a failed reading
        // also clears the old path.
        item->setText(0, QStringLiteral("wide"));
        view.PopupMenu4Popup();
        QVERIFY(view.popupmenu()->isEmpty());
        QVERIFY(w.prompter.told("\"wide\" is not a valid floating point value"));
    }
};

QTEST_MAIN(Treecommands)
#include "treecommands.moc"
