/*
 * Accepts clients over TCP and moves data between their sockets, the job book and the page's
 * widgets. Each connection gets an id that keys both the socket map and the book. Incoming bytes
 * go through the book, which returns rows for the result grid; queued jobs leave on the timer, at
 * most one per tick, for the connection the book names. The book is the source of truth: handlers
 * change it first and then bring timer, log view and client grid back in line with it.
 */
#include "workbench/net/serversocket.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <string>

#include "core/run/prompter.h"
#include "platform/atomicfile.h"
#include "platform/numbertext.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {
namespace {

// An IPv4 client on a dual-stack socket shows its IPv4 address.
std::string remoteaddress(const QTcpSocket& socket) {
    const QHostAddress peer = socket.peerAddress();
    bool ipv4 = false;
    const quint32 four = peer.toIPv4Address(&ipv4);
    return bytes(ipv4 ? QHostAddress(four).toString() : peer.toString());
}

}  // namespace

Serversocket::Serversocket(const Serverviews& views, QObject* parent) : QObject(parent), views_(views) {
    Timerserver = new QTimer(this);
    Timerserver->setObjectName(QStringLiteral("Timerserver"));
    Timerserver->setInterval(1000);
    connect(Timerserver, &QTimer::timeout, this, &Serversocket::TimerserverTimer);
    connect(&server_, &QTcpServer::newConnection, this, &Serversocket::ServerSocket1ClientConnect);
    connect(&server_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        book_.note("A client could not be accepted: " + bytes(server_.errorString()));
        showlog();
    });

    // The view keeps the lines the book keeps, so the saved log is what it shows.
    views_.log.setMaximumBlockCount(static_cast<int>(kLoglines));
    auto* save = new QAction(tr("&Save log file"), &views_.log);
    save->setObjectName(QStringLiteral("Savelogfile1"));
    connect(save, &QAction::triggered, this, &Serversocket::Savelogfile1Click);
    views_.log.addAction(save);
    views_.log.setContextMenuPolicy(Qt::ActionsContextMenu);

    asklogfile = [this]() -> std::optional<std::filesystem::path> {
        const QString file = QFileDialog::getSaveFileName(views_.log.window(), tr("Save log file as"), QString(),
                                                          tr("Text files (*.txt);;All files (*)"));
        if (file.isEmpty()) return std::nullopt;
        return std::filesystem::path(bytes(file));
    };
}

Serversocket::~Serversocket() {
    // The connections go first, so none reports into a book being destroyed.
    for (auto& [id, socket] : sockets_)
        if (socket) {
            // Must come before abort: abort can emit disconnected at once, and that handler would
            // erase from sockets_ while this loop walks it.
            socket->disconnect(this);
            socket->abort();
        }
}

bool Serversocket::listen(std::uint16_t port) {
    // A repeated call keeps the open port, even when another one is passed.
    if (server_.isListening()) return true;
    if (server_.listen(QHostAddress::Any, port)) return true;
    const std::string why =
        "The server cannot listen on port " + formatint(port) + ": " + bytes(server_.errorString()) + ".";
    book_.note(why);
    showlog();
    prompter().message(why);
    return false;
}

// Only hands the job to the book; nothing is written to a socket here. followtimer starts the
// timer if the book now asks for it, so the job leaves on a later tick and the caller never waits
// for the network.
void Serversocket::queue(Tjob job) {
    book_.queue(std::move(job));
    followtimer();
    showlog();
    write_clients_position();
}

void Serversocket::ServerSocket1ClientConnect() {
    // Takes in all pending connections, so clients that arrived together are handled by one call.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Ids count up and are not reused. The handlers below hold the id, not the socket, so a
        // late signal from a gone connection finds no entry instead of another client's.
        const Connectionid id = next_++;
        sockets_[id] = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { ServerSocket1ClientRead(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { ServerSocket1ClientDisconnect(id); });
        connect(socket, &QTcpSocket::errorOccurred, this,
                [this, id](QAbstractSocket::SocketError error) { ServerSocket1ClientError(id, error); });
        book_.connect(id, remoteaddress(*socket));
        views_.count.setText(qtext(book_.clientcount()));
        followtimer();
        showlog();
        write_clients_position();
        emit clientschanged(static_cast<int>(book_.clients().size()));
    }
}

void Serversocket::ServerSocket1ClientDisconnect(Connectionid connection) {
    const auto found = sockets_.find(connection);
    // A connection that was already removed is not taken out of the book a second time.
    if (found == sockets_.end()) return;
    // Deleted later because this runs inside a signal of that same socket.
    if (QTcpSocket* socket = found->second) socket->deleteLater();
    sockets_.erase(found);
    book_.disconnect(connection);
    views_.count.setText(qtext(book_.clientcount()));
    followtimer();
    showlog();
    write_clients_position();
    emit clientschanged(static_cast<int>(book_.clients().size()));
}

// Passes whatever bytes have arrived to the book, which may return no row, one or several. Grid,
// timer and log are settled before any signal goes out, and the socket is dropped last.
void Serversocket::ServerSocket1ClientRead(Connectionid connection) {
    const auto found = sockets_.find(connection);
    if (found == sockets_.end() || !found->second) return;
    QTcpSocket& socket = *found->second;
    const QByteArray data = socket.readAll();
    const Treceipt receipt = book_.receive(connection, std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    for (const Tresultrow& row : receipt.rows) {
        // The grid only grows: row 7 in a grid of 5 rows makes it 8 rows. Cells without a value
        // keep what the grid already holds.
        if (views_.results.rowcount() <= row.row) views_.results.setrowcount(row.row + 1);
        for (std::size_t col = 0; col < row.cells.size(); ++col)
            if (row.cells[col]) views_.results.setcell(static_cast<int>(col), row.row, qtext(*row.cells[col]));
    }
    followtimer();
    showlog();
    write_clients_position();
    // A second loop, so a listener to the first row already finds the whole receipt in the grid.
    for (const Tresultrow& row : receipt.rows) emit rowfilled(row.row);
    // Comes last because abort can run the disconnect handler at once, which erases the entry
    // found points to.
    if (receipt.disconnect) socket.abort();
}

// A client closing its connection is the normal end, told by the disconnection.
void Serversocket::ServerSocket1ClientError(Connectionid connection, int error) {
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    const auto found = sockets_.find(connection);
    // Name and socket are looked up separately, as either may be missing; with both gone the log
    // reads "A client: connection error".
    const std::string who = book_.clientname(connection);
    const std::string what = found != sockets_.end() && found->second ? bytes(found->second->errorString())
                                                                       : std::string("connection error");
    book_.note((who.empty() ? std::string("A client") : who) + ": " + what);
    showlog();
}

void Serversocket::TimerserverTimer() {
    if (const std::optional<Tsending> sending = book_.tick()) {
        const auto found = sockets_.find(sending->connection);
        if (found != sockets_.end() && found->second)
            found->second->write(sending->bytes.data(), static_cast<qint64>(sending->bytes.size()));
        write_clients_position();
    }
    // A sending may change whether the book still wants the timer, so this is asked after each
    // tick.
    followtimer();
}

// A running timer is left alone, because start would begin its second anew and events closer
// together than that would put off the next tick again and again.
void Serversocket::followtimer() {
    if (!book_.timeron())
        Timerserver->stop();
    else if (!Timerserver->isActive())
        Timerserver->start();
}

// Rewrites the client grid from the book. Row 0 is not touched, and all other rows are blanked
// first so a departed client leaves no text behind. Book row 0 goes to grid row 1; clients beyond
// the last grid row are not shown.
void Serversocket::write_clients_position() {
    TStringGrid& grid = views_.clients;
    for (int row = 1; row < kClientgridrows; ++row)
        for (int col = 0; col < kClientgridcols; ++col) grid.setcell(col, row, QString());
    const std::vector<std::vector<std::string>> rows = clientrows(book_);
    for (std::size_t i = 0; i < rows.size() && i + 1 < kClientgridrows; ++i)
        for (std::size_t col = 0; col < rows[i].size() && col < kClientgridcols; ++col)
            grid.setcell(static_cast<int>(col), static_cast<int>(i + 1), qtext(rows[i][col]));
}

// Only the lines the book still keeps can be shown; older ones are gone from
// the view too.
void Serversocket::showlog() {
    const std::deque<std::string>& lines = book_.log();
    const std::size_t first = book_.logwritten() - lines.size();
    for (logshown_ = std::max(logshown_, first); logshown_ < book_.logwritten(); ++logshown_)
        views_.log.appendPlainText(qtext(lines[logshown_ - first]));
}

Status Serversocket::savelog(const std::filesystem::path& file) const {
    std::string text;
    for (const std::string& line : book_.log()) text += line + "\r\n";
    return writefileatomic(file, text);
}

void Serversocket::Savelogfile1Click() {
    const std::optional<std::filesystem::path> file = asklogfile();
    if (!file) return;
    if (const Status saved = savelog(*file); !saved) prompter().message(saved.message());
}

}  // namespace varno
