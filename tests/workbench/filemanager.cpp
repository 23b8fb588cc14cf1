// The Select page: the files chosen for the runs with their companions, the
// linked panes, and the file and folder commands with their questions, on
// temporary folders.
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>

#include "tests/workbench/window.h"
#include "workbench/pages/learnerpage.h"
#include "workbench/pages/learnertoolbar.h"
#include "workbench/pages/selectpage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/filepane.h"

using namespace varno;
using namespace varno::testing;
namespace fs = std::filesystem;

namespace {

constexpr int kIdtree = 0;
constexpr int kLeft = 0;
constexpr int kRight = 1;

QStringList files(const Filepane& pane) {
    QStringList names;
    for (int i = 0; i < pane.filelist()->count(); ++i) names.push_back(pane.filelist()->item(i)->text());
    return names;
}

// Clicks the file of the pane as the user does.
void click(Filepane& pane, const char* name) {
    const QList<QListWidgetItem*> found = pane.filelist()->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    QVERIFY2(found.size() == 1, name);
    pane.filelist()->setCurrentItem(found.front());
    emit pane.filelist()->itemClicked(found.front());
}

void select(Filepane& pane, const char* name) {
    const QList<QListWidgetItem*> found = pane.filelist()->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    QVERIFY2(found.size() == 1, name);
    pane.filelist()->setCurrentItem(found.front());
}

// The files and folders below the folder with their bytes.
std::string contents(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        lines.push_back(entry.path().lexically_relative(folder).string() +
                        (entry.is_directory() ? std::string("/") : "=" + readbytes(entry.path())));
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void awaitend(Window& w, TRuntype* run) {
    QVERIFY(run);
    w.bridge.waituntil([run] { return run->ended(); });
}

void press(Window& w, const char* button) {
    auto* found = w.form.learnerpage(kIdtree).toolbar->findChild<QToolButton*>(QString::fromLatin1(button));
    QVERIFY2(found, button);
    found->click();
}

// Sets HOME for one test and puts the old value back.
class Home {
public:
    explicit Home(const fs::path& home) : old_(qgetenv("HOME")) { qputenv("HOME", QByteArray::fromStdString(home.string())); }
    ~Home() { qputenv("HOME", old_); }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

private:
    QByteArray old_;
};

}  // namespace

class Filemanager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    // A split file chooses its companion, in the other pane too when it shows
    // the same folder; any other file leaves the other pane's choice.
    void choosingfiles() {
        Profile profile;
        Window w;
        w.start();
        TempFolder temp;
        for (const char* name : {"f/abc.tra", "f/abc.tes", "f/B.TRA", "f/b.tes", "f/notes.txt", "g/abc.tes"})
            writebytes(temp / name, "x");
        Selectpage& page = w.form.selectpage();
        Rundriver& driver = w.form.driver();
        page.pane(kLeft).setfolder(temp / "f");
        page.pane(kRight).setfolder(temp / "f");
        QCOMPARE(files(page.pane(kLeft)), (QStringList{"abc.tes", "abc.tra", "b.tes", "B.TRA", "notes.txt"}));

        click(page.pane(kLeft), "abc.tra");
        QCOMPARE(driver.trainfile, temp / "f/abc.tra");
        QCOMPARE(driver.testfile, temp / "f/abc.tes");
        QCOMPARE(page.pane(kRight).selectedfile(), std::string("abc.tes"));
        // The companion keeps the letter case; the other pane's item is found ignoring it.
        click(page.pane(kLeft), "B.TRA");
        QCOMPARE(driver.testfile, temp / "f/B.TES");
        QCOMPARE(page.pane(kRight).selectedfile(), std::string("b.tes"));

        click(page.pane(kLeft), "notes.txt");
        QCOMPARE(driver.trainfile, temp / "f/notes.txt");
        QCOMPARE(driver.testfile, temp / "f/B.TES");
        QCOMPARE(page.pane(kRight).selectedfile(), std::string("b.tes"));

        // The choice stays shown when the page is shown again.
        QTabWidget& tabs = w.control<QTabWidget>("PageControl1");
        w.form.show();
        tabs.setCurrentIndex(TForm1::Selectpage);
        tabs.setCurrentIndex(TForm1::Viewpage);
        tabs.setCurrentIndex(TForm1::Selectpage);
        QVERIFY(page.isVisible());
        QCOMPARE(page.pane(kLeft).selectedfile(), std::string("notes.txt"));
        QCOMPARE(page.pane(kRight).selectedfile(), std::string("b.tes"));

        page.pane(kRight).setfolder(temp / "g");
        click(page.pane(kRight), "abc.tes");
        QCOMPARE(driver.testfile, temp / "g/abc.tes");
        QCOMPARE(driver.trainfile, temp / "g/abc.tra");
        QCOMPARE(page.pane(kLeft).selectedfile(), std::string("notes.txt"));
    }

    // "Dataset" shows the data folder in both panes and makes the dataset
    // current; with "Changes directory when the other change" a pane follows
    // the other.
    void datasetandlinkedpanes() {
        Profile profile;
        const fs::path data = writedemo(profile, 2);
        Window w;
        w.start();
        Selectpage& page = w.form.selectpage();
        TComboBox& dataset = w.control<TComboBox>("ComboBox4");
        const int iris = dataset.findText(QStringLiteral("iris"));
        dataset.setItemIndex(iris);
        emit dataset.activated(iris);
        QCOMPARE(w.form.driver().datasetindex, iris);
        QCOMPARE(page.pane(kLeft).folder(), data / "iris");
        QCOMPARE(page.pane(kRight).folder(), data / "iris");
        QVERIFY(files(page.pane(kRight)).contains("iris.data"));

        page.pane(kLeft).setfolder(data / "vote");
        QCOMPARE(page.pane(kRight).folder(), data / "iris");
        w.control<QCheckBox>("CheckBox3").setChecked(true);
        page.pane(kLeft).setfolder(data / "wine");
        QCOMPARE(page.pane(kRight).folder(), data / "wine");
        // A walk in the folder list goes the same way.
        QTreeWidget& folders = *page.pane(kRight).folderlist();
        QTreeWidgetItem* up = folders.currentItem()->parent();
        emit folders.itemClicked(up, 0);
        QCOMPARE(page.pane(kRight).folder(), data);
        QCOMPARE(page.pane(kLeft).folder(), data);
        QVERIFY(page.pane(kLeft).folderlist()->currentItem()->childCount() == 5);
    }

    void filecommands() {
        Profile profile;
        Window w;
        w.start();
        TempFolder temp;
        writebytes(temp / "a/x.tra", "x");
        writebytes(temp / "a/y.txt", "y");
        writebytes(temp / "b/y.txt", "old y");
        Selectpage& page = w.form.selectpage();
        Filepane& left = page.pane(kLeft);
        left.setfolder(temp / "a");
        page.pane(kRight).setfolder(temp / "a");
        RecordingPrompter& told = w.prompter;

        // Both panes in one folder: error 1006, nothing moves; a copy onto itself is refused unasked.
        select(left, "x.tra");
        page.Move1Click(kLeft);
        QCOMPARE(told.messages.back(), std::string("Error 1006: Can not move to that directory. Already in this directory"));
        page.Copy1Click(kLeft);
        QVERIFY(told.confirms.empty());
        QVERIFY(told.told("itself"));
        QCOMPARE(contents(temp.path()), std::string("a/\na/x.tra=x\na/y.txt=y\nb/\nb/y.txt=old y\n"));

        page.pane(kRight).setfolder(temp / "b");
        // A name taken in the target is replaced only on OK, and the question names it.
        select(left, "y.txt");
        told.confirmanswer = false;
        page.Move1Click(kLeft);
        page.Copy1Click(kLeft);
        QCOMPARE(told.confirms, (std::vector<std::string>(2, "Want to replace file?\n" + (temp / "b/y.txt").string())));
        QCOMPARE(contents(temp.path()), std::string("a/\na/x.tra=x\na/y.txt=y\nb/\nb/y.txt=old y\n"));
        told.confirmanswer = true;
        page.Copy1Click(kLeft);
        QCOMPARE(contents(temp.path()), std::string("a/\na/x.tra=x\na/y.txt=y\nb/\nb/y.txt=y\n"));
        writebytes(temp / "b/y.txt", "old y");
        page.Move1Click(kLeft);
        QCOMPARE(contents(temp.path()), std::string("a/\na/x.tra=x\nb/\nb/y.txt=y\n"));
        QCOMPARE(files(page.pane(kRight)), QStringList{"y.txt"});
        QCOMPARE(files(left), QStringList{"x.tra"});
        // A free name is taken at once.
        select(left, "x.tra");
        page.Copy1Click(kLeft);
        QCOMPARE(contents(temp / "b"), std::string("x.tra=x\ny.txt=y\n"));
        QCOMPARE(told.confirms.size(), std::size_t{4});

        // Rename: a name outside the folder is refused; the offered name changes nothing.
        const std::size_t asked = told.confirms.size();
        told.answers = {"", ".", "..", "../x.tra", "sub/x", "x.tra", "z.tra"};
        for (int i = 0; i < 6; ++i) page.Rename1Click(kLeft);
        QCOMPARE(told.inputs.back(), std::string("Enter new file name"));
        QCOMPARE(contents(temp.path()), std::string("a/\na/x.tra=x\nb/\nb/x.tra=x\nb/y.txt=y\n"));
        page.Rename1Click(kLeft);
        QCOMPARE(files(left), QStringList{"z.tra"});
        QCOMPARE(told.confirms.size(), asked);
        // Onto a name that is taken: asked, and Cancel keeps both.
        writebytes(temp / "a/w.tra", "w");
        left.rereadfiles();
        select(left, "z.tra");
        told.confirmanswer = false;
        told.answers = {"w.tra"};
        page.Rename1Click(kLeft);
        QCOMPARE(told.confirms.back(), "Want to replace file?\n" + (temp / "a/w.tra").string());
        QCOMPARE(contents(temp / "a"), std::string("w.tra=w\nz.tra=x\n"));

        // Delete asks, naming the file.
        page.Delete1Click(kLeft);
        QCOMPARE(told.confirms.back(), "Want to delete file?\n" + (temp / "a/z.tra").string());
        QCOMPARE(contents(temp / "a"), std::string("w.tra=w\nz.tra=x\n"));
        told.confirmanswer = true;
        page.Delete1Click(kLeft);
        QCOMPARE(contents(temp / "a"), std::string("w.tra=w\n"));

        // Without a selected file the commands are off and do nothing.
        left.filelist()->clearSelection();
        const std::size_t before = told.confirms.size() + told.messages.size() + told.inputs.size();
        for (auto command : {&Selectpage::Move1Click, &Selectpage::Rename1Click, &Selectpage::Delete1Click,
                             &Selectpage::Copy1Click, &Selectpage::View2Click})
            (page.*command)(kLeft);
        QCOMPARE(told.confirms.size() + told.messages.size() + told.inputs.size(), before);
        QCOMPARE(contents(temp / "a"), std::string("w.tra=w\n"));
    }

    // A failing command says why and loses no file.
    void afailingcommandtellsandkeeps() {
        Profile profile;
        Window w;
        w.start();
        TempFolder temp;
        writebytes(temp / "a/x", "x");
        Selectpage& page = w.form.selectpage();
        page.pane(kLeft).setfolder(temp / "a");
        page.pane(kRight).setfolder("/proc");
        select(page.pane(kLeft), "x");
        page.Move1Click(kLeft);
        QVERIFY(w.prompter.told("Can not move the file"));
        page.Copy1Click(kLeft);
        QVERIFY(w.prompter.told("Can not copy the file"));
        QCOMPARE(contents(temp.path()), std::string("a/\na/x=x\n"));
        QCOMPARE(page.pane(kLeft).selectedfile(), std::string("x"));
    }

    // "&View" shows the file's lines but the empty ones on the View page.
    void viewshowsthefile() {
        Profile profile;
        Window w;
        w.start();
        TempFolder temp;
        writebytes(temp / "lines.txt", "one\r\n\r\ntwo\n\nthree");
        Selectpage& page = w.form.selectpage();
        page.pane(kRight).setfolder(temp.path());
        select(page.pane(kRight), "lines.txt");
        page.View2Click(kRight);
        const QPlainTextEdit& memo = w.control<QPlainTextEdit>("Memo1");
        QCOMPARE(memo.toPlainText(), QStringLiteral("one\ntwo\nthree"));
        QCOMPARE(w.control<QTabWidget>("PageControl1").currentIndex(), static_cast<int>(TForm1::Viewpage));
        QVERIFY(!memo.isHidden());
    }

    void foldercommands() {
        Profile profile;
        Window w;
        w.start();
        TempFolder temp;
        writebytes(temp / "a/sub/inner/f", "f");
        writebytes(temp / "b/keep", "k");
        Selectpage& page = w.form.selectpage();
        Filepane& left = page.pane(kLeft);
        Filepane& right = page.pane(kRight);
        RecordingPrompter& told = w.prompter;

        // Never into itself.
        left.setfolder(temp / "a/sub");
        right.setfolder(temp / "a/sub/inner");
        page.Move2Click(kLeft);
        page.Copy2Click(kLeft);
        QVERIFY(told.told("Can not move the folder") && told.told("Can not copy the folder"));
        left.setfolder(temp / "a/sub");
        right.setfolder(temp / "a/sub");
        page.Copy2Click(kLeft);
        QCOMPARE(contents(temp.path()), std::string("a/\na/sub/\na/sub/inner/\na/sub/inner/f=f\nb/\nb/keep=k\n"));

        // Copied into the other pane's folder; again, only on OK.
        right.setfolder(temp / "b");
        page.Copy2Click(kLeft);
        QVERIFY(told.confirms.empty());
        QCOMPARE(contents(temp / "b"), std::string("keep=k\nsub/\nsub/inner/\nsub/inner/f=f\n"));
        writebytes(temp / "b/sub/inner/f", "changed");
        told.confirmanswer = false;
        page.Copy2Click(kLeft);
        QCOMPARE(told.confirms.back(), "Want to replace directory?\n" + (temp / "b/sub").string());
        QCOMPARE(readbytes(temp / "b/sub/inner/f"), std::string("changed"));
        told.confirmanswer = true;
        page.Copy2Click(kLeft);
        QCOMPARE(readbytes(temp / "b/sub/inner/f"), std::string("f"));

        // A move onto a taken name is refused; a free one moves, and the
        // pane that showed the folder shows the folder above it.
        page.Move2Click(kLeft);
        QVERIFY(told.told("already exists"));
        QVERIFY(fs::exists(temp / "a/sub/inner/f"));
        fs::remove_all(temp / "b/sub");
        right.rereadfolders();
        page.Move2Click(kLeft);
        QCOMPARE(contents(temp.path()), std::string("a/\nb/\nb/keep=k\nb/sub/\nb/sub/inner/\nb/sub/inner/f=f\n"));
        QCOMPARE(left.folder(), temp / "a");

        // Rename: only a plain name; the pane follows the folder.
        right.setfolder(temp / "b/sub");
        told.answers = {"", "..", "x/y", "sub", "inner2"};
        for (int i = 0; i < 4; ++i) page.Rename2Click(kRight);
        QCOMPARE(told.inputs.back(), std::string("Enter new directory name"));
        QVERIFY(fs::exists(temp / "b/sub/inner/f"));
        page.Rename2Click(kRight);
        QCOMPARE(right.folder(), temp / "b/inner2");
        QVERIFY(fs::exists(temp / "b/inner2/inner/f"));
        // Onto a taken name it is refused.
        fs::create_directories(temp / "b/taken");
        told.answers = {"taken"};
        page.Rename2Click(kRight);
        QVERIFY(fs::exists(temp / "b/inner2/inner/f"));
        QVERIFY(fs::is_empty(temp / "b/taken"));

        // Delete asks, naming the folder; no pane shows it afterwards.
        left.setfolder(temp / "b/inner2/inner");
        told.confirmanswer = false;
        page.Delete2Click(kRight);
        QCOMPARE(told.confirms.back(), "Want to delete directory?\n" + (temp / "b/inner2").string());
        QVERIFY(fs::exists(temp / "b/inner2/inner/f"));
        told.confirmanswer = true;
        page.Delete2Click(kRight);
        QVERIFY(!fs::exists(temp / "b/inner2"));
        QCOMPARE(right.folder(), temp / "b");
        QCOMPARE(left.folder(), temp / "b");

        // The home folder stays.
        const Home home(temp / "b");
        page.Delete2Click(kRight);
        QVERIFY(told.told("Can not delete the folder"));
        QCOMPARE(contents(temp / "b"), std::string("keep=k\ntaken/\n"));
    }

    // The tool bar's Run trains on the file chosen in the left pane and tests
    // on its companion, with the dataset chosen in "Dataset".
    void runsonthechosenfiles() {
        Profile profile;
        const fs::path data = writedemo(profile, 2);
        Window w;
        w.start();
        TComboBox& learnerlist = *w.form.learnerpage(kIdtree).datasetlist;
        const int iris = learnerlist.findText(QStringLiteral("iris"));
        learnerlist.setItemIndex(iris);
        emit learnerlist.activated(iris);
        awaitend(w, w.form.driver().pagerun(kIdtree));
        w.form.learnerpage(kIdtree).toolbar->setchooser([&](Splitdialog dialog) -> std::optional<fs::path> {
            return data / "iris" / (dialog == Splitdialog::train ? "RUN1.tra" : "RUN1.tes");
        });
        press(w, "ToolButton3");

        TComboBox& dataset = w.control<TComboBox>("ComboBox4");
        dataset.setItemIndex(iris);
        emit dataset.activated(iris);
        Selectpage& page = w.form.selectpage();
        click(page.pane(kLeft), "RUN1.tra");
        QCOMPARE(page.pane(kRight).selectedfile(), std::string("RUN1.tes"));
        press(w, "ToolButton5");
        TRuntype* run = w.form.driver().pagerun(kIdtree);
        awaitend(w, run);
        QCOMPARE(run->runname, std::string("-Idtree--S"));
        QCOMPARE(run->trainfile, (data / "iris" / "RUN1.tra").string());
        QVERIFY(fs::exists(profile.folder / "TREES" / "iris" / "Idtree" / "pre" / "5" / "RUN1.tree"));
    }
};

QTEST_MAIN(Filemanager)
#include "filemanager.moc"
