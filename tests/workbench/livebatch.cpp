// A batch keeps the window live: while the batch waits for its runs, the
// window's timers fire, the result grid fills row by row and both progress
// bars move, while clicks are not taken; closing the window mid-batch stops
// the batch and its runs and ends the program.
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "tests/workbench/window.h"
#include "workbench/engine/rundriver.h"
#include "workbench/pages/batchrunspage.h"
#include "workbench/widgets/stringgrid.h"

using namespace varno;
using namespace varno::testing;

namespace {

// Rows whose run has been published: its name and its run time are written.
int publishedrows(const TStringGrid& grid) {
    int rows = 0;
    for (int row = 1; row < grid.rowcount(); ++row)
        if (!grid.cell(0, row).isEmpty() && !grid.cell(3, row).isEmpty()) ++rows;
    return rows;
}

// What a timer of the window saw while the batch ran.
struct Seen {
    int ticks = 0;
    int rows = 0;
    int gauge = 0;         // runs of the current line started
    int lines = 0;         // lines done
    bool clicked = false;
    bool closing = false;
};

}  // namespace

class Livebatchtest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    void thegridfillswhilethebatchrunsandclosingendsit() {
        Profile profile;
        writedemo(profile, 1);   // one run at a time: every run waits for the one before
        Window w;
        w.start();
        w.control<QTabWidget>("PageControl1").setCurrentIndex(TForm1::Batchrunspage);
        w.form.show();
        const QString lines = QStringLiteral("N;3;R;3;N;\nN;3;R;100;N;");
        w.control<QTextEdit>("RE1").setPlainText(lines);
        const TStringGrid& grid = w.control<TStringGrid>("SG1");
        auto& clear = w.control<QPushButton>("BitBtn14");
        QSignalSpy closed(&w.form, &TForm1::closed);

        Seen seen;
        QTimer watch;
        watch.setInterval(1);
        connect(&watch, &QTimer::timeout, &w.form, [&] {
            if (!w.form.batchrunspage().running()) return;
            ++seen.ticks;
            seen.rows = std::max(seen.rows, publishedrows(grid));
            seen.gauge = std::max(seen.gauge, w.control<QProgressBar>("Gauge5").value());
            seen.lines = std::max(seen.lines, w.control<QProgressBar>("PB3").value());
            if (!seen.clicked) {
                seen.clicked = true;
                QTest::mouseClick(&clear, Qt::LeftButton);
            }
            if (!seen.closing && seen.lines >= 1 && seen.rows >= 10) {
                seen.closing = true;
                w.form.close();
            }
        });
        watch.start();
        w.control<QPushButton>("BitBtn11").click();
        watch.stop();

        QVERIFY(seen.ticks > 0);
        QVERIFY2(seen.rows >= 10, qPrintable(QString::number(seen.rows)));
        QVERIFY(seen.gauge >= 2);
        QCOMPARE(seen.lines, 1);
        QVERIFY(seen.closing);
        // The click on "&Clear" during the batch was not taken.
        QCOMPARE(w.control<QTextEdit>("RE1").toPlainText(), lines);
        // Stopped before its end, and without a box.
        QVERIFY(!w.form.batchrunspage().running());
        QVERIFY(w.form.batchrunspage().lastruns() < 206);
        QVERIFY(w.form.driver().stopped());
        QVERIFY2(w.prompter.messages.empty(), w.prompter.messages.empty() ? "" : w.prompter.messages[0].c_str());

        // The window closes once the batch handler has returned; every run is
        // released and the options are stored on the way.
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
        QVERIFY(!w.form.isVisible());
        for (int i = 1; i <= w.form.driver().usable(); ++i) QVERIFY(!w.form.driver().slot(i).run);
        QVERIFY(readbytes(profile.settingsfile()).find("OverfittingCriteria") != std::string::npos);
    }
};

QTEST_MAIN(Livebatchtest)
#include "livebatch.moc"
