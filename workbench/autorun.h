#pragma once
// Scripted batch runs, for tests that drive several processes of the
// program at once. Off unless the environment asks for it:
//   VARNO_AUTORUN_BATCH=<file>  loads the batch file into the Batch Runs
//                               editor and runs it once, as Run would;
//   VARNO_AUTORUN_CLIENTS=<n>   waits until n clients are connected to this
//                               server first (none: the batch runs at once);
//   VARNO_DUMP_GRID=<file>      writes the batch result grid's rows, one line
//                               each with its cells split by tabs, whenever a
//                               row changes, written whole or not at all; once
//                               every run of the batch has its row filled the
//                               window closes and the program ends.
#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <optional>

namespace varno {

class TForm1;

class Autorun : public QObject {
    Q_OBJECT
public:
    // Starts nothing unless VARNO_AUTORUN_BATCH is set; call after start-up.
    explicit Autorun(TForm1& form);

private:
    void clientschanged(int count);
    void runbatch();
    void followgrid();
    QString gridtext() const;

    TForm1& form_;
    std::filesystem::path batchfile_;
    std::optional<std::filesystem::path> dumpfile_;
    int clients_ = 0;
    bool started_ = false;
    int runs_ = 0;   // of the batch, once it has started: its rows 1..runs_
    QString written_;
    QTimer poll_;
};

}  // namespace varno
