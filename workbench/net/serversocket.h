#pragma once
// The server of client-server mode: it listens for clients, keeps their
// book (core/jobbook.h), sends one waiting job per tick of its timer, writes
// each answer into the batch result grid, and shows its clients and its log
// on the Batch Runs page. Socket trouble goes into the log, never into a box:
// a client that closes its connection is no error.
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "workbench/engine/jobbook.h"
#include "platform/status.h"

class QLineEdit;
class QPlainTextEdit;
class QTcpSocket;
class QTimer;

namespace varno {

class TStringGrid;

// The widgets the server writes to.
struct Serverviews {
    TStringGrid& results;    // SG1, the batch result grid
    TStringGrid& clients;    // SG3
    QPlainTextEdit& log;     // Memo2
    QLineEdit& count;        // Edit5
};

class Serversocket : public QObject {
    Q_OBJECT
public:
    explicit Serversocket(const Serverviews& views, QObject* parent = nullptr);
    ~Serversocket() override;

    // Switches the server on: it listens on every local address at port.
    // A port that cannot be opened is told once, in a box and in the log.
    bool listen(std::uint16_t port);
    bool listening() const { return server_.isListening(); }
    std::uint16_t port() const { return server_.serverPort(); }

    // Whether a client is connected, so that a batch run goes out as a job.
    bool hasclients() const { return !book_.clients().empty(); }
    // Queues a job for the least-loaded client; the timer sends it.
    void queue(Tjob job);
    const Tjobbook& book() const { return book_; }

    // The sending timer, one job per tick (1000 ms).
    QTimer* Timerserver = nullptr;

    // The log as plain text, one line each, CR LF, written whole or not at all.
    Status savelog(const std::filesystem::path& file) const;
    // The log's popup command: asks for the file and saves only on OK.
    void Savelogfile1Click();
    // Asks for the log's file; none when the user cancels. A file dialog
    // unless replaced.
    std::function<std::optional<std::filesystem::path>()> asklogfile;

signals:
    // An answer filled this row of the batch result grid.
    void rowfilled(int row);
    // The number of connected clients changed.
    void clientschanged(int count);

private:
    void ServerSocket1ClientConnect();
    void ServerSocket1ClientDisconnect(Connectionid connection);
    void ServerSocket1ClientRead(Connectionid connection);
    void ServerSocket1ClientError(Connectionid connection, int error);
    void TimerserverTimer();

    void followtimer();
    void write_clients_position();
    void showlog();

    Serverviews views_;
    QTcpServer server_;
    Tjobbook book_;
    std::map<Connectionid, QPointer<QTcpSocket>> sockets_;
    Connectionid next_ = 1;
    std::size_t logshown_ = 0;   // lines ever written to the book's log that the log view has had
};

}  // namespace varno
