/*
 * Runs one batch unattended when the environment names a batch file, and otherwise leaves the
 * object idle. The constructor loads the file into the page's editor and waits for enough clients;
 * clientschanged then queues runbatch once. Alongside, a timer mirrors the result grid into the
 * dump file and closes the form when the batch's rows are filled.
 */
#include "workbench/autorun.h"

#include <QCoreApplication>
#include <cstdlib>
#include <iostream>

#include "platform/atomicfile.h"
#include "platform/numbertext.h"
#include "workbench/pages/batchrunspage.h"
#include "workbench/net/clientservermode.h"
#include "workbench/mainwindow.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

Autorun::Autorun(TForm1& form) : form_(form) {
    const std::string batch = environment("VARNO_AUTORUN_BATCH");
    if (batch.empty()) return;
    batchfile_ = batch;
    if (const std::string dump = environment("VARNO_DUMP_GRID"); !dump.empty()) dumpfile_ = dump;
    if (const std::string clients = environment("VARNO_AUTORUN_CLIENTS"); !clients.empty()) {
        const std::optional<std::int32_t> count = parseint(clients);
        // Text that is no number, zero or a negative count gives 0, so the batch waits for nobody.
        clients_ = count && *count > 0 ? *count : 0;
    }
    form_.batchrunspage().loadeditor(batchfile_);
    if (dumpfile_) {
        poll_.setInterval(100);
        connect(&poll_, &QTimer::timeout, this, &Autorun::followgrid);
        poll_.start();
    }
    connect(&form_.clientserver().ServerSocket1(), &Serversocket::clientschanged, this, &Autorun::clientschanged);
    // Clients that connected before the signal was hooked up send no new signal, so the present
    // count is passed in by hand.
    clientschanged(static_cast<int>(form_.clientserver().ServerSocket1().book().clients().size()));
}

// The batch starts from the event loop, never inside a socket's handler.
void Autorun::clientschanged(int count) {
    // The flag is set before the timer fires, so a second change in between cannot queue a second
    // run.
    if (started_ || count < clients_) return;
    started_ = true;
    QTimer::singleShot(0, this, &Autorun::runbatch);
}

void Autorun::runbatch() {
    form_.batchrunspage().run();
    runs_ = form_.batchrunspage().lastruns();
    if (runs_ == 0) std::cerr << "Autorun: the batch " << batchfile_ << " makes no runs\n";
}

QString Autorun::gridtext() const {
    const TStringGrid& grid = form_.batchrunspage().resultgrid();
    QString text;
    for (int row = 1; row < grid.rowcount(); ++row) {
        for (int col = 0; col < grid.colcount(); ++col) {
            if (col > 0) text += u'\t';
            text += grid.cell(col, row);
        }
        text += u'\n';
    }
    return text;
}

void Autorun::followgrid() {
    const QString text = gridtext();
    if (text != written_) {
        if (const Status written = writefileatomic(*dumpfile_, bytes(text)); !written) {
            std::cerr << "Autorun: " << written.message() << '\n';
            // written_ keeps its old text after a failed write, so the next poll tries again and
            // the window stays open.
            return;
        }
        written_ = text;
    }
    if (!started_ || runs_ == 0 || form_.batchrunspage().running()) return;
    const TStringGrid& grid = form_.batchrunspage().resultgrid();
    // Row 0 belongs to no run: 3 runs need at least 4 rows.
    if (grid.rowcount() <= runs_) return;
    for (int row = 1; row <= runs_; ++row)
        for (int col = 0; col < grid.colcount(); ++col)
            if (grid.cell(col, row).isEmpty()) return;
    poll_.stop();
    form_.close();
}

}  // namespace varno
