// The Batch Runs page: a batch over the demo catalogue fills the result grid
// run by run, stored splits are written and read back, batch files keep
// their lines, and a wrong line or a second Run starts nothing.
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "workbench/engine/batchfile.h"
#include "workbench/engine/rundriver.h"
#include "tests/workbench/window.h"
#include "workbench/pages/batchrunspage.h"
#include "workbench/widgets/stringgrid.h"

using namespace varno;
using namespace varno::testing;

namespace {

constexpr int kVote = 3;   // 435 instances: the test half holds 217, the training half 218

void setlines(Window& w, const char* text) { w.control<QTextEdit>("RE1").setPlainText(QString::fromLatin1(text)); }

QStringList column(const TStringGrid& grid, int col) {
    QStringList texts;
    for (int row = 1; row < grid.rowcount(); ++row) texts.push_back(grid.cell(col, row));
    return texts;
}

// The test counts of the grid's "correct/count" texts.
QStringList testcounts(const TStringGrid& grid) {
    QStringList counts;
    for (const QString& score : column(grid, 1)) counts.push_back(score.section(u'/', 1));
    return counts;
}

int datalines(const std::filesystem::path& file) {
    const std::string bytes = readbytes(file);
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Serves the runs' calls until rows 1..rows have their run time.
void awaitrows(Window& w, int rows) {
    const TStringGrid& grid = w.control<TStringGrid>("SG1");
    w.bridge.waituntil([&] {
        if (grid.rowcount() <= rows) return false;
        for (int row = 1; row <= rows; ++row)
            if (grid.cell(0, row).isEmpty() || grid.cell(3, row).isEmpty()) return false;
        return true;
    });
}

// Records the boxes and, at the first one, clicks Run again.
class Clickingprompter final : public Prompter {
public:
    explicit Clickingprompter(QPushButton& run) : run_(run) {}
    void message(const std::string& text) override {
        recorded.message(text);
        if (!clicked_) {
            clicked_ = true;
            run_.click();
        }
    }
    bool confirm(const std::string& text) override { return recorded.confirm(text); }
    std::string input(const std::string& text, const std::string& defaulttext) override {
        return recorded.input(text, defaulttext);
    }

    RecordingPrompter recorded;

private:
    QPushButton& run_;
    bool clicked_ = false;
};

}  // namespace

class Batchpagetest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    // Every repetition or split makes an odd run and then its exchanged even
    // run; the second line's numbers follow the first's; the halves stored by
    // the first line are the splits the second line reads.
    void abatchfillsthegridinrunorder() {
        Profile profile;
        const std::filesystem::path data = writedemo(profile, 2);
        Window w;
        w.start();
        setlines(w, "I;3;50;0;F;F;2;R;2;Y;\nN;3;S;1-2;");
        w.control<QPushButton>("BitBtn11").click();
        QVERIFY2(w.prompter.messages.empty(), w.prompter.messages.empty() ? "" : w.prompter.messages[0].c_str());
        awaitrows(w, 8);

        const TStringGrid& grid = w.control<TStringGrid>("SG1");
        QCOMPARE(grid.rowcount(), 9);
        QCOMPARE(column(grid, 0), (QStringList{"-Idtree--R1", "-Idtree--RV1", "-Idtree--R2", "-Idtree--RV2",
                                               "-Nearestmean--S1", "-Nearestmean--S1", "-Nearestmean--S2",
                                               "-Nearestmean--S2"}));
        const QStringList halves = {"217", "218", "217", "218", "217", "218", "217", "218"};
        QCOMPARE(testcounts(grid), halves);
        for (int row = 1; row <= 4; ++row) QVERIFY(grid.cell(2, row).contains(u'/'));
        for (int row = 5; row <= 8; ++row) QCOMPARE(grid.cell(2, row), QString());

        const std::filesystem::path vote = data / "vote";
        for (int n = 1; n <= 2; ++n) {
            QCOMPARE(datalines(vote / ("RUN" + std::to_string(n) + ".tes")), 217);
            QCOMPARE(datalines(vote / ("RUN" + std::to_string(n) + ".tra")), 218);
        }
        QVERIFY(!std::filesystem::exists(vote / "RUN3.tra"));
        QCOMPARE(w.form.state().options.splitno, 2);
        QVERIFY(!w.form.driver().batchmode);
        QCOMPARE(w.control<QProgressBar>("PB3").value(), 2);
        QCOMPARE(w.control<QProgressBar>("Gauge5").value(), 4);
        // Run names on one line, rows at the height of a line of text.
        w.form.show();
        QTest::qWait(50);
        QVERIFY(grid.columnWidth(0) >= grid.fontMetrics().horizontalAdvance(QStringLiteral("-Nearestmean--S1")));
        QVERIFY(grid.rowHeight(0) < 2 * grid.fontMetrics().height());

        // An empty editor only cuts the grid to its first row, emptied.
        setlines(w, "");
        w.control<QPushButton>("BitBtn11").click();
        QCOMPARE(grid.rowcount(), 2);
        QCOMPARE(column(grid, 0), QStringList{QString()});
    }

    // A line of the genetic search: its sizes in force for its runs, one
    // row per run with the "Trees" root counted among the nodes.
    void ageneticlinerunsitsrandomsplits() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        setlines(w, "G;3;50;0;F;F;5;2;3;R;1;N;");
        w.control<QPushButton>("BitBtn11").click();
        QVERIFY2(w.prompter.messages.empty(), w.prompter.messages.empty() ? "" : w.prompter.messages[0].c_str());
        awaitrows(w, 2);
        const TStringGrid& grid = w.control<TStringGrid>("SG1");
        QCOMPARE(column(grid, 0), (QStringList{"-Geneticid3--R1", "-Geneticid3--RV1"}));
        QCOMPARE(testcounts(grid), (QStringList{"217", "218"}));
        for (int row = 1; row <= 2; ++row) QVERIFY(grid.cell(2, row).contains(u'/'));
        QCOMPARE(w.form.state().options.geneticpopulation, 5);
        QCOMPARE(w.form.state().options.geneticrunsize, 2);
        QCOMPARE(w.form.state().options.forestsize, 3);
    }

    // A line of the discriminant tree: its class selection and PCA choice in
    // force for its runs, a row per run with a grown tree.
    void anldalinerunsitsrandomsplits() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        setlines(w, "L;2;50;0;F;F;2;T;R;1;N;");
        w.control<QPushButton>("BitBtn11").click();
        QVERIFY2(w.prompter.messages.empty(), w.prompter.messages.empty() ? "" : w.prompter.messages[0].c_str());
        awaitrows(w, 2);
        const TStringGrid& grid = w.control<TStringGrid>("SG1");
        QCOMPARE(column(grid, 0), (QStringList{"-LDA--R1", "-LDA--RV1"}));
        QCOMPARE(testcounts(grid), (QStringList{"75", "75"}));
        for (int row = 1; row <= 2; ++row) {
            const QStringList figures = grid.cell(2, row).split(u'/');
            QCOMPARE(figures.size(), 2);
            QVERIFY2(figures[0].toInt() >= 3, qPrintable(grid.cell(2, row)));
        }
        QCOMPARE(w.form.state().options.ldaclassselection, 2);
        QVERIFY(w.form.state().options.pcaalways);
    }

    // A line of the genetic search of hyperplanes: its Population Size and
    // Run Size in force for its runs, a row per run with a grown tree.
    void amultigeneticlinerunsitsrandomsplits() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        setlines(w, "M;2;50;0;F;F;6;3;R;1;N;");
        w.control<QPushButton>("BitBtn11").click();
        QVERIFY2(w.prompter.messages.empty(), w.prompter.messages.empty() ? "" : w.prompter.messages[0].c_str());
        awaitrows(w, 2);
        const TStringGrid& grid = w.control<TStringGrid>("SG1");
        QCOMPARE(column(grid, 0), (QStringList{"-Multigenetic--R1", "-Multigenetic--RV1"}));
        QCOMPARE(testcounts(grid), (QStringList{"75", "75"}));
        for (int row = 1; row <= 2; ++row) {
            const QStringList figures = grid.cell(2, row).split(u'/');
            QCOMPARE(figures.size(), 2);
            QVERIFY2(figures[0].toInt() >= 3, qPrintable(grid.cell(2, row)));
        }
        QCOMPARE(w.form.state().options.multigeneticpopulation, 6);
        QCOMPARE(w.form.state().options.multigeneticrunsize, 3);
    }

    // A wrong line anywhere in the batch stops it before its first run and
    // before any option value changes; the grid keeps its rows.
    void awronglineisrefusedbeforeanyoptionchanges() {
        Profile profile;
        writedemo(profile, 2);
        const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
            {"I;3;50;0;F;F;2;R;1;N;\nI;3;50;0;F;F;9;S;1-1;", {"Batch line 2 (I;3;50;0;F;F;9;S;1-1;)", "field 6"}},
            {"N;3;R;1;N;\nI;5;50;0;F;F;2;S;1-1;", {"Batch line 2", "field 1 (data set)"}},
            {"M;3;50;0;F;F;121;10;R;1;N;", {"Batch line 1 (M;3;50;0;F;F;121;10;R;1;N;)", "field 6 (population size)"}},
            {"I;3;50;0;F;F;2;R;1;N;\nM;3;50;0;F;F;20;501;R;1;N;", {"Batch line 2", "field 7 (run size)"}},
            {"I;3;50;0;F;F;2;R;1;N;\nC;3;50;0;F;F;-0.01;0;R;1;N;", {"Batch line 2", "field 6 (epsilon)"}},
            {"I;3;50;0;F;F;2;R;1;N;\n\nE;3;50;0;F;F;0;0.3;4;20;S;1-5;", {"Batch line 3", "field 8 (layered)"}},
            {"I;3;50", {"Batch line 1"}},
        };
        for (const auto& [text, told] : cases) {
            Window w;
            w.start();
            TStringGrid& grid = w.control<TStringGrid>("SG1");
            grid.setrowcount(3);
            grid.setcell(0, 1, QStringLiteral("kept"));
            const TOptions before = w.form.state().options;
            setlines(w, text);
            w.control<QPushButton>("BitBtn11").click();
            QVERIFY(w.form.state().options == before);
            QCOMPARE(w.prompter.messages.size(), std::size_t{1});
            for (const std::string& part : told) QVERIFY2(w.prompter.told(part), w.prompter.messages[0].c_str());
            QCOMPARE(w.form.driver().latestrun(), nullptr);
            QCOMPARE(grid.rowcount(), 3);
            QCOMPARE(grid.cell(0, 1), QStringLiteral("kept"));
            QVERIFY(!w.form.driver().batchmode);
        }
    }

    // A box shown during a batch lets Run be clicked again: no second batch
    // starts. The batch that stops on a missing split ends batch mode all
    // the same, and its first row no longer shows the last batch's result.
    void asecondrunduringabatchisrefused() {
        Profile profile;
        writedemo(profile, 2);
        Window w;
        w.start();
        QPushButton& run = w.control<QPushButton>("BitBtn11");
        Clickingprompter clicking(run);
        Prompterscope scope(clicking);
        TStringGrid& grid = w.control<TStringGrid>("SG1");
        grid.setrowcount(4);
        grid.setcell(0, 1, QStringLiteral("-Idtree--R1"));
        grid.setcell(1, 1, QStringLiteral("200/217"));
        setlines(w, "N;3;S;5-5;");
        run.click();

        QVERIFY(clicking.recorded.told("Error 1001: File not Found"));
        QVERIFY(clicking.recorded.told("A batch is running"));
        QVERIFY(clicking.recorded.told("Batch line 1"));
        QVERIFY(!w.form.driver().batchmode);
        QVERIFY(!w.form.batchrunspage().running());
        QCOMPARE(grid.rowcount(), 2);
        QCOMPARE(column(grid, 0), QStringList{QString()});
        QCOMPARE(column(grid, 1), QStringList{QString()});
    }

    // Saved as rich text, loaded back line for line; plain text loads too;
    // Cancel leaves the editor and the files as they were.
    void batchfileskeeptheirlines() {
        Profile profile;
        writedemo(profile, 1);
        Window w;
        w.start();
        std::optional<std::filesystem::path> chosen = profile.folder / "batch.the";
        w.form.batchrunspage().setchooser([&](Batchfiledialog) { return chosen; });
        const QString lines = QStringLiteral("I;0;50;0;F;F;1;S;1-5;\nN;3;R;2;Y;\nC;1;50;0;F;F;0,01;0;R;3;N;");
        w.control<QTextEdit>("RE1").setPlainText(lines);
        w.control<QPushButton>("BitBtn12").click();
        QVERIFY(readbytes(*chosen).starts_with("{\\rtf"));

        w.control<QPushButton>("BitBtn14").click();
        QCOMPARE(w.control<QTextEdit>("RE1").toPlainText(), QString());
        w.control<QPushButton>("BitBtn13").click();
        QCOMPARE(w.control<QTextEdit>("RE1").toPlainText(), lines);

        writebytes(profile.folder / "plain.the", "N;2;S;1-1;\r\nN;4;R;1;N;\r\n");
        chosen = profile.folder / "plain.the";
        w.control<QPushButton>("BitBtn13").click();
        QCOMPARE(w.control<QTextEdit>("RE1").toPlainText(), QStringLiteral("N;2;S;1-1;\nN;4;R;1;N;"));

        chosen.reset();
        w.control<QPushButton>("BitBtn13").click();
        w.control<QPushButton>("BitBtn12").click();
        QCOMPARE(w.control<QTextEdit>("RE1").toPlainText(), QStringLiteral("N;2;S;1-1;\nN;4;R;1;N;"));
        QCOMPARE(readbytes(profile.folder / "plain.the"), std::string("N;2;S;1-1;\r\nN;4;R;1;N;\r\n"));

        chosen = profile.folder / "missing.the";
        w.control<QPushButton>("BitBtn13").click();
        QVERIFY(w.prompter.told("missing.the"));
        QCOMPARE(w.control<QTextEdit>("RE1").toPlainText(), QStringLiteral("N;2;S;1-1;\nN;4;R;1;N;"));
        QVERIFY(w.prompter.messages.size() == 1);
    }

    // A batch file named on the command line loads into the editor.
    void thecommandlinefileloadsintotheeditor() {
        Profile profile;
        writedemo(profile, 1);
        const std::filesystem::path file = profile.folder / "start.varno";
        QVERIFY(savebatchfile(file, {"N;3;R;1;N;", "I;3;50;0;F;F;2;S;1-2;"}).ok());
        Window w;
        w.start(file.string());
        QCOMPARE(w.control<QTextEdit>("RE1").toPlainText(), QStringLiteral("N;3;R;1;N;\nI;3;50;0;F;F;2;S;1-2;"));
    }
};

QTEST_MAIN(Batchpagetest)
#include "batchpage.moc"
