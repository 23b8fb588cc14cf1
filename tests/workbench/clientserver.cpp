// The server and the client on real sockets on 127.0.0.1, each against a
// peer that the test drives byte by byte.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QSignalSpy>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "workbench/engine/jobmessage.h"
#include "platform/numbertext.h"
#include "tests/workbench/window.h"
#include "workbench/net/clientservermode.h"
#include "workbench/net/clientsocket.h"
#include "workbench/net/netaddress.h"
#include "workbench/net/serversocket.h"
#include "workbench/widgets/stringgrid.h"

using namespace varno;
using namespace varno::testing;

namespace {

// Runs the server and client sockets in one process and one thread, so each wait has to serve the
// event loop for the other end to move at all. The server tests queue jobs, read them at plain
// sockets and send answers back as raw bytes; the client tests put a plain listening socket in the
// server's place and a recording host behind the client. Message boxes go to a recording prompter
// that the tests then inspect. The later window tests start whole main windows, which take their
// port from VARNO_PORT, so that variable is set before a window starts.
constexpr const char* kLine = "I;0;50;0;F;F;1;S;1-500;";
// Milliseconds. This is an upper bound: the waits that use it end as soon as their condition
// holds, so only a failing test takes this long.
constexpr int kWait = 20000;

// Builds the expected job by the same route a real one takes, formatted and then parsed. Two runs
// share a split: runs 1 and 2 give (1+1)/2 = 1 and (2+1)/2 = 1, runs 3 and 4 give split 2. A parse
// failure ends the program, as there is no job to return.
Tjob job(std::int32_t runno) {
    Tjob parsed;
    const Status s = parsejobmessage(jobmessage(runno, (runno + 1) / 2, kLine), TOptions{}, 1, parsed);
    if (!s) qFatal("%s", s.message().c_str());
    return parsed;
}

// An answer without its line end, which the caller adds. For run 3 it is "1;2;3;2;45/50;0.27;7/4",
// with the run in the third field and its split in the fourth.
std::string result(std::int32_t runno) {
    return "1;2;" + formatint(runno) + ";" + formatint((runno + 1) / 2) + ";45/50;0.27;7/4";
}

// The flush hands the bytes to the system at once as far as it takes them. Tests that cut a
// message in two need this, or both parts could leave in one write.
void send(QTcpSocket& socket, const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
}

// Reads lines from a socket until it has n of them, serving the event loop
// meanwhile, where the other end lives.
QStringList readlines(QTcpSocket& socket, int n, QByteArray& held) {
    QStringList lines;
    QDeadlineTimer deadline(kWait);
    for (;;) {
        // Bytes past the n-th line stay in held, so a caller that reads the same socket again must
        // pass the same buffer or lose them.
        held += socket.readAll();
        int end;
        while ((end = held.indexOf('\n')) >= 0) {
            lines.push_back(QString::fromLatin1(held.left(end)));
            held.remove(0, end + 1);
            if (lines.size() == n) return lines;
        }
        // On a timeout the lines so far are returned, so the caller's comparison fails and shows
        // them instead of hanging.
        if (deadline.hasExpired()) return lines;
        // Waiting on the socket itself would not run the server's slots, which live in this
        // thread; qWait does.
        QTest::qWait(10);
    }
}

// Matches a whole log line, not a part of one, so the exact wording and spacing count.
bool logholds(const QPlainTextEdit& log, const QString& line) {
    return log.toPlainText().split(u'\n').contains(line);
}

// The server takes references to the four widgets, so it is declared last: it is built after them
// and destroyed before them. Cells are addressed by column and then row.
struct Serverwindow {
    TStringGrid results{4, 2};
    TStringGrid clients{33, 31};
    QPlainTextEdit log;
    QLineEdit count;
    Serversocket server{Serverviews{results, clients, log, count}};
};

// A client peer of the server, connected once the server has booked it.
std::unique_ptr<QTcpSocket> connectpeer(Serversocket& server) {
    // The spy exists before the connection is made. waitForConnected does not run the event loop,
    // so the server's signal comes during booked.wait, which would miss one sent earlier.
    QSignalSpy booked(&server, &Serversocket::clientschanged);
    auto peer = std::make_unique<QTcpSocket>();
    peer->connectToHost(QHostAddress::LocalHost, server.port());
    if (!peer->waitForConnected(kWait) || !booked.wait(kWait)) qFatal("no connection");
    return peer;
}

// Notes each job before it decides on the outcome, so a refused job is counted in jobs too. With
// ready false it stands for a host that is busy.
class Recordinghost final : public Jobhost {
public:
    TOptions options;
    std::vector<Tjob> jobs;
    std::string refusal;   // why a job is not run; none runs every job
    bool ready = true;
    const TOptions& joboptions() override { return options; }
    std::int32_t datasetcount() override { return 1; }
    bool canrunjob() override { return ready; }
    Status runjob(const Tjob& job) override {
        jobs.push_back(job);
        return refusal.empty() ? Status::success() : Status::failure(refusal);
    }
};

}  // namespace

// Each test installs its own prompter, directly or within a Window, before its sockets can report
// anything, so the messages it counts are its own.
class Clientserver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setdecimalseparator('.'); }

    // Jobs go out one per tick to the least-loaded client; answers fill their
    // rows, whatever way their bytes arrive; a client that leaves has its
    // unanswered jobs sent to the other.
    void serverassignsanswersandreassigns() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        Serverwindow w;
        // Jobs leave on this timer's ticks, so a short interval keeps the test quick.
        w.server.Timerserver->setInterval(10);
        // Port 0 lets the system pick a free one; connectpeer asks the server which it was.
        QVERIFY(w.server.listen(0));

        auto first = connectpeer(w.server);
        QCOMPARE(w.count.text(), QStringLiteral("1clients connected"));
        QVERIFY(logholds(w.log, QStringLiteral("Client #1 connected with IP number:127.0.0.1")));
        auto second = connectpeer(w.server);

        // Pending jobs do not count: all three go to the first client.
        for (int run : {1, 2, 3}) w.server.queue(job(run));
        QByteArray firstheld;
        QCOMPARE(readlines(*first, 3, firstheld),
                 (QStringList{QString::fromStdString(jobmessage(1, 1, kLine)),
                              QString::fromStdString(jobmessage(2, 1, kLine)),
                              QString::fromStdString(jobmessage(3, 2, kLine))}));
        // A client's row is its place in the list plus one. Column 1 counts the jobs sent and not
        // yet answered, column 2 those answered, and the open jobs are listed from column 3 on.
        QCOMPARE(w.clients.cell(1, 1), QStringLiteral("3"));
        QCOMPARE(w.clients.cell(3, 1), QString::fromStdString(jobmessage(1, 1, kLine)));
        QCOMPARE(w.clients.cell(1, 2), QStringLiteral("0"));

        // Run 2 answered first, its message split over two writes with CR LF,
        // then an answer to a run never sent to this client.
        QSignalSpy filled(&w.server, &Serversocket::rowfilled);
        // The first 9 bytes are "1;2;2;1;4", so the cut falls inside the field "45/50" and the
        // server must hold the part until the line feed comes.
        const std::string two = result(2) + "\r\n";
        send(*first, two.substr(0, 9));
        // Gives the server time to read the first part alone, so that the two parts do not arrive
        // as one.
        QTest::qWait(50);
        send(*first, two.substr(9) + result(9) + "\n");
        QVERIFY(filled.wait(kWait));
        QCOMPARE(filled.front().front().toInt(), 2);
        // The run number is the row: run 2 stretches the grid from two rows to three, and row 1
        // stays free for run 1.
        QCOMPARE(w.results.rowcount(), 3);
        // The columns do not follow the order of the message: the split comes first, then "45/50",
        // then "7/4", and "0.27" last.
        QCOMPARE((QStringList{w.results.cell(0, 2), w.results.cell(1, 2), w.results.cell(2, 2), w.results.cell(3, 2)}),
                 (QStringList{"1", "45/50", "7/4", "0.27"}));
        QTRY_VERIFY_WITH_TIMEOUT(w.log.toPlainText().contains(QStringLiteral("dropped")), kWait);
        // The dropped answer for run 9 is not counted. Run 3 moves up from column 5 to column 4 to
        // close the gap that run 2 left.
        QCOMPARE(w.clients.cell(2, 1), QStringLiteral("1"));
        QCOMPARE(w.clients.cell(3, 1), QString::fromStdString(jobmessage(1, 1, kLine)));
        QCOMPARE(w.clients.cell(4, 1), QString::fromStdString(jobmessage(3, 2, kLine)));

        // The first client leaves with runs 1 and 3 unanswered: the second gets them.
        QSignalSpy left(&w.server, &Serversocket::clientschanged);
        first->abort();
        QVERIFY(left.wait(kWait));
        QCOMPARE(w.count.text(), QStringLiteral("1 clients connected"));
        QVERIFY(logholds(w.log, QStringLiteral("Client #1disconnected with IP number:127.0.0.1")));
        // The number is the receiving client's index after the removal. The second client has
        // moved up to index 0, and so to row 1 of the clients grid.
        QVERIFY(logholds(w.log, QStringLiteral("Its 1. job is assigned to 0 client.")));
        QVERIFY(logholds(w.log, QStringLiteral("Its 2. job is assigned to 0 client.")));
        QByteArray secondheld;
        QCOMPARE(readlines(*second, 2, secondheld),
                 (QStringList{QString::fromStdString(jobmessage(1, 1, kLine)),
                              QString::fromStdString(jobmessage(3, 2, kLine))}));
        // Answered in reverse order. Each answer finds its row by its run number, so both rows
        // have to be waited for.
        send(*second, result(3) + "\n" + result(1) + "\n");
        QTRY_COMPARE_WITH_TIMEOUT(w.results.cell(0, 3), QStringLiteral("2"), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(w.results.cell(1, 1), QStringLiteral("45/50"), kWait);
        // Row 2 held the second client before it moved up, and must not keep its old text.
        QCOMPARE(w.clients.cell(0, 2), QString());
        QCOMPARE(w.clients.cell(2, 1), QStringLiteral("2"));

        // A normal close and the reassignments are the whole story: no socket error.
        QVERIFY(!w.log.toPlainText().contains(QStringLiteral("error"), Qt::CaseInsensitive));
        QVERIFY(prompter.messages.empty());
    }

    // 100,000 junk lines from one client: it is cut off after a few, while
    // the server goes on sending another client its job at once.
    void floodofjunkisboundedandtheservergoeson() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        Serverwindow w;
        w.server.Timerserver->setInterval(10);
        QVERIFY(w.server.listen(0));
        auto flooder = connectpeer(w.server);
        auto worker = connectpeer(w.server);
        // Run 1 must have reached the flooder before run 2 is queued. Jobs still pending do not
        // count as load, so without the read in between both would go to the flooder.
        w.server.queue(job(1));   // the flooder's
        QByteArray floodheld;
        QCOMPARE(readlines(*flooder, 1, floodheld).size(), 1);
        w.server.queue(job(2));   // the worker's, the least loaded now
        QByteArray workerheld;
        QCOMPARE(readlines(*worker, 1, workerheld).size(), 1);

        QSignalSpy closed(flooder.get(), &QTcpSocket::disconnected);
        std::string flood;
        // 200,000 bytes in all. Every line is complete, so it is the count of bad messages that
        // ends the connection here, not the limit on a line's length.
        for (int i = 0; i < 100000; ++i) flood += "x\n";
        send(*flooder, flood);
        QVERIFY(closed.wait(kWait));
        // The flooder's run goes to the worker.
        QCOMPARE(readlines(*worker, 1, workerheld), QStringList{QString::fromStdString(jobmessage(1, 1, kLine))});
        QVERIFY(logholds(w.log, QStringLiteral("Client #1 sent 20 messages that are no answer; its connection is closed.")));
        // The junk lines must not each leave a line in the log, or a flood would push out
        // everything else.
        QVERIFY(w.log.blockCount() < 20);
        QCOMPARE(w.log.maximumBlockCount(), int(kLoglines));

        // A failure answers the worker's job: its row says why.
        send(*worker, "0;2;1;no split here\n");
        QTRY_COMPARE_WITH_TIMEOUT(w.results.cell(1, 2), QStringLiteral("Failed: no split here"), kWait);
        QCOMPARE(w.results.cell(0, 2), QStringLiteral("1"));
        // The worker is called #1 here since the flooder's removal moved it up.
        QVERIFY(logholds(w.log, QStringLiteral("Client #1 could not run run 2 on split 1: no split here")));
        QVERIFY(prompter.messages.empty());
    }

    void peerthatoverrunsisclosed() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        Serverwindow w;
        QVERIFY(w.server.listen(0));
        auto peer = connectpeer(w.server);
        QSignalSpy closed(peer.get(), &QTcpSocket::disconnected);
        // One byte more than a message may have, with no line feed, so the server cannot wait any
        // longer for its end.
        send(*peer, std::string(kMessagecap + 1, 'x'));
        QVERIFY(closed.wait(kWait));
        QTRY_COMPARE_WITH_TIMEOUT(w.count.text(), QStringLiteral("0 clients connected"), kWait);
    }

    void portinuseistoldonce() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        Serverwindow holder;
        QVERIFY(holder.server.listen(0));
        Serverwindow w;
        // The holder is still listening, so this port is certain to be taken. The failure shows in
        // the return value, in one box and in the log.
        QVERIFY(!w.server.listen(holder.server.port()));
        QCOMPARE(prompter.messages.size(), std::size_t{1});
        QVERIFY(w.log.toPlainText().contains(QStringLiteral("cannot listen on port")));
    }

    void logsavedonlyonok() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        TempFolder folder;
        Serverwindow w;
        QVERIFY(w.server.listen(0));
        auto peer = connectpeer(w.server);

        // An empty optional is the answer of a cancelled file dialog.
        w.server.asklogfile = [] { return std::optional<std::filesystem::path>(); };
        w.server.Savelogfile1Click();
        QVERIFY(std::filesystem::is_empty(folder.path()));

        const std::filesystem::path file = folder / "server.log";
        w.server.asklogfile = [&] { return std::optional<std::filesystem::path>(file); };
        w.server.Savelogfile1Click();
        // The file holds the log's single line, closed by CR LF.
        QCOMPARE(QString::fromStdString(readbytes(file)),
                 QStringLiteral("Client #1 connected with IP number:127.0.0.1\r\n"));
    }

    // The client runs each job that arrives, however the bytes are cut,
    // passes over what is no job, answers framed, and after a lost
    // connection makes one new attempt once OK is given.
    void clientrunsjobsanswersandreconnects() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        Recordinghost host;
        QTimer reconnect;
        reconnect.setSingleShot(true);
        reconnect.setInterval(10);
        Clientsocket client(host, reconnect);
        // The address is given as a masked field holds it, padded with blanks; the messages show
        // it without them.
        client.sethost(QStringLiteral("127.  0.  0.  1"), server.serverPort());

        QSignalSpy connected(&client, &Clientsocket::connectedtoserver);
        client.open();
        QVERIFY(server.waitForNewConnection(kWait));
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        QVERIFY(connected.wait(kWait));
        QVERIFY(prompter.told("Connected to 127.0.0.1"));

        // Two jobs with two lines between them that are none: "hello", and a job whose run number
        // is "x". Run 4 arriving shows that a bad line does not stop those after it.
        const std::string jobs = framed(jobmessage(1, 1, kLine)) + "hello\n" + framed("@;x;1;" + std::string(kLine)) +
                                 framed(jobmessage(4, 2, kLine));
        send(*peer, jobs.substr(0, 7));
        QTest::qWait(50);
        send(*peer, jobs.substr(7));
        QTRY_COMPARE_WITH_TIMEOUT(host.jobs.size(), std::size_t{2}, kWait);
        QCOMPARE(host.jobs[0], job(1));
        QCOMPARE(host.jobs[1].runno, 4);
        QCOMPARE(host.jobs[1].split, 2);
        QVERIFY(prompter.told("is not run"));

        QVERIFY(client.sendresult(result(4)));
        QByteArray held;
        QCOMPARE(readlines(*peer, 1, held), QStringList{QString::fromStdString(result(4))});

        // Set up before the close, since the client tries again by itself after 10 ms.
        QSignalSpy again(&server, &QTcpServer::newConnection);
        peer->close();
        QVERIFY(again.wait(kWait));
        // The whole list is compared, so a second question would fail the test.
        QCOMPARE(prompter.confirms,
                 (std::vector<std::string>{"Error 1005: Error connecting to 127.0.0.1Want to reconnect?"}));
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, kWait);
    }

    // Jobs that arrive while the host cannot start one (its driver awaits a
    // run) wait their turn, in their order; none is refused.
    void jobswaittheirturnwhilethehostisbusy() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        Recordinghost host;
        host.ready = false;
        QTimer reconnect;
        Clientsocket client(host, reconnect);
        client.sethost(QStringLiteral("127.0.0.1"), server.serverPort());
        QSignalSpy connected(&client, &Clientsocket::connectedtoserver);
        client.open();
        QVERIFY(server.waitForNewConnection(kWait));
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        QVERIFY(connected.wait(kWait));

        send(*peer, framed(jobmessage(1, 1, kLine)) + framed(jobmessage(2, 1, kLine)));
        // Long enough for both jobs to arrive, so the empty list below means they were held back,
        // not that they were late.
        QTest::qWait(200);
        QVERIFY(host.jobs.empty());
        // No more bytes are sent after this, so the client has to find out by itself that the host
        // is ready.
        host.ready = true;
        QTRY_COMPARE_WITH_TIMEOUT(host.jobs.size(), std::size_t{2}, kWait);
        QCOMPARE(host.jobs[0].runno, 1);
        QCOMPARE(host.jobs[1].runno, 2);
        QVERIFY(!prompter.told("is not run"));
    }

    // A job the client cannot run is answered with why, told once on the
    // client: the host has told its own reason, a job that does not parse
    // gets one box.
    void clientanswersajobitcannotrun() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        Recordinghost host;
        host.refusal = "The file /data/iris/RUN3.tra could not be read, so no run was started.";
        QTimer reconnect;
        Clientsocket client(host, reconnect);
        client.sethost(QStringLiteral("127.0.0.1"), server.serverPort());
        QSignalSpy connected(&client, &Clientsocket::connectedtoserver);
        client.open();
        QVERIFY(server.waitForNewConnection(kWait));
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        QVERIFY(connected.wait(kWait));
        // Drops the note about the connection, so that the count below covers the boxes for the
        // jobs alone.
        prompter.messages.clear();

        // Run 5 parses and is refused by the host. Run 6 has a bad batch line, but its run and
        // split can be read, so it can still be answered. Run "x" gives no number to answer with,
        // so it gets a box and no answer: two answers and two boxes for three jobs.
        send(*peer, framed(jobmessage(5, 3, kLine)) + framed("@;6;3;Z;0;S;3-3;") + framed("@;x;3;" + std::string(kLine)));
        QByteArray held;
        const QStringList answers = readlines(*peer, 2, held);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0], QStringLiteral("0;5;3;The file /data/iris/RUN3.tra could not be read, so no run was started."));
        QVERIFY2(answers[1].startsWith(QStringLiteral("0;6;3;the batch line from field 3 on: ")), qPrintable(answers[1]));
        QTRY_COMPARE_WITH_TIMEOUT(prompter.messages.size(), std::size_t{2}, kWait);
        QVERIFY(prompter.messages[0].starts_with("The job \"@;6;3;Z;"));
        QVERIFY(prompter.messages[1].starts_with("The job \"@;x;3;"));
        // Only run 5 got as far as the host.
        QCOMPARE(host.jobs.size(), std::size_t{1});
    }

    // An overrun server is told of before reconnecting is offered, in one box.
    void clientsaysanoverrunbeforeaskingtoreconnect() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        Recordinghost host;
        QTimer reconnect;
        reconnect.setSingleShot(true);
        // Ten minutes, so that no new attempt starts during the test and the timer can be seen
        // still running.
        reconnect.setInterval(600000);
        Clientsocket client(host, reconnect);
        client.sethost(QStringLiteral("127.0  .0  .1  "), server.serverPort());
        QSignalSpy connected(&client, &Clientsocket::connectedtoserver);
        client.open();
        QVERIFY(server.waitForNewConnection(kWait));
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        QVERIFY(connected.wait(kWait));
        QVERIFY(prompter.told("Connected to 127.0.0.1"));

        send(*peer, std::string(kMessagecap + 1, 'x'));
        QTRY_COMPARE_WITH_TIMEOUT(prompter.confirms.size(), std::size_t{1}, kWait);
        // Leaves time for a second question, which the loss of the connection could bring after
        // the one about the overrun.
        QTest::qWait(50);
        QCOMPARE(prompter.confirms,
                 (std::vector<std::string>{"The server sent more than 65536 bytes without a line feed; the connection "
                                           "is closed. Want to reconnect?"}));
        QVERIFY(reconnect.isActive());
        QVERIFY(!client.connected());
    }

    // The main window switches its sockets on at start-up as the stored
    // options say: a server listens on VARNO_PORT, a client connects there.
    void windowsocketsfollowstoredoptions() {
        // The probe finds a free port and plays the server for the client window.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QByteArray port = QByteArray::number(probe.serverPort());
        qputenv("VARNO_PORT", port);
        {
            Profile profile;
            profile.writesettings("[OPTIONS\\Clientserver]\r\nClientservermode=1\r\nClientorserver=0\r\n"
                                  "Connectto=127.0.0.1\r\n");
            Window client;
            client.start();
            QVERIFY(QSignalSpy(&probe, &QTcpServer::newConnection).wait(kWait));
            QTRY_VERIFY_WITH_TIMEOUT(client.prompter.told("Connected to 127."), kWait);
        }
        // Frees the port, which the server window is about to listen on.
        probe.close();
        {
            Profile profile;
            profile.writesettings("[OPTIONS\\Clientserver]\r\nClientservermode=1\r\nClientorserver=1\r\n");
            Window server;
            server.start();
            QTcpSocket peer;
            peer.connectToHost(QHostAddress::LocalHost, port.toUShort());
            QVERIFY(peer.waitForConnected(kWait));
            QTRY_COMPARE_WITH_TIMEOUT(server.control<QLineEdit>("Edit5").text(), QStringLiteral("1clients connected"),
                                      kWait);
        }
        qunsetenv("VARNO_PORT");
    }

    // A stored-split range far beyond the splits there are: the server
    // queues the jobs of the splits it holds and stops the line at the first
    // one missing, as one machine would, and the jobs go out.
    void aserverqueuesonlythesplitsitholds() {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QByteArray port = QByteArray::number(probe.serverPort());
        // Only the number was wanted; the window's server must be able to take the port.
        probe.close();
        qputenv("VARNO_PORT", port);
        Profile profile;
        const std::filesystem::path data = writedemo(profile, 2);
        // Both files of splits 1 and 2, so RUN3.tra is the first one missing.
        for (const char* name : {"RUN1.tra", "RUN1.tes", "RUN2.tra", "RUN2.tes"})
            writebytes(data / "iris" / name, "5.1,3.5,1.4,0.2,Iris-setosa\r\n");
        // Added to what the demo wrote, since the window needs its datasets as well as the server
        // mode.
        profile.writesettings(readbytes(profile.settingsfile()) +
                              "[OPTIONS\\Clientserver]\r\nClientservermode=1\r\nClientorserver=1\r\n");
        Window server;
        server.start();
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port.toUShort());
        QVERIFY(peer.waitForConnected(kWait));
        QTRY_COMPARE_WITH_TIMEOUT(server.control<QLineEdit>("Edit5").text(), QStringLiteral("1clients connected"), kWait);

        server.control<QTextEdit>("RE1").setPlainText(QStringLiteral("I;2;50;0;F;F;1;S;1-1000000000;"));
        server.control<QPushButton>("BitBtn11").click();
        QVERIFY(server.prompter.told("Error 1001: File not Found"));
        QVERIFY(server.prompter.told("Batch line 1: The file " + (data / "iris" / "RUN3.tra").string() +
                                     " is not on this server, so the job of run 5 was not sent to a client."));
        const Tclient& client = server.form.clientserver().ServerSocket1().book().clients().at(0);
        // Two runs for each of two splits make 4, and run 5 would be the first on split 3. Both
        // lists are added up, as the timer may have moved some jobs from one to the other already.
        QCOMPARE(client.pending.size() + client.inprogress.size(), std::size_t{4});
        QByteArray held;
        QCOMPARE(readlines(peer, 1, held),
                 QStringList{QStringLiteral("@;1;1;I;2;50;0;F;F;1;S;1-1000000000;")});
        qunsetenv("VARNO_PORT");
    }

    // A client window sent a job on a split it does not hold: one box, and
    // the server is answered with why.
    void aclientwindowanswersajobonamissingsplit() {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        qputenv("VARNO_PORT", QByteArray::number(probe.serverPort()));
        Profile profile;
        const std::filesystem::path data = writedemo(profile, 2);
        profile.writesettings(readbytes(profile.settingsfile()) +
                              "[OPTIONS\\Clientserver]\r\nClientservermode=1\r\nClientorserver=0\r\n"
                              "Connectto=127.0.0.1\r\n");
        Window client;
        client.start();
        QVERIFY(probe.waitForNewConnection(kWait));
        std::unique_ptr<QTcpSocket> peer(probe.nextPendingConnection());
        QTRY_VERIFY_WITH_TIMEOUT(client.prompter.told("Connected to 127.0.0.1"), kWait);

        // Run 5 on split 3, for which the demo has no RUN3.tra.
        send(*peer, framed("@;5;3;I;2;50;0;F;F;1;S;1-5;"));
        QByteArray held;
        QCOMPARE(readlines(*peer, 1, held),
                 QStringList{QString::fromStdString("0;5;3;The file " + (data / "iris" / "RUN3.tra").string() +
                                                    " could not be read, so no run was started.")});
        // The full list is compared: the host's own box tells of the file, and the client must not
        // add another.
        QCOMPARE(client.prompter.messages,
                 (std::vector<std::string>{"Connected to 127.0.0.1", "Error 1001: File not Found"}));
        qunsetenv("VARNO_PORT");
    }

    void addressischeckedwhole() {
        // Blanks and underscores around an octet's digits are passed over, as a masked field
        // leaves them.
        QCOMPARE(connectaddress(QStringLiteral("127.  0.  0.  1")), std::optional(QHostAddress(QStringLiteral("127.0.0.1"))));
        QCOMPARE(connectaddress(QStringLiteral("10 .1__.0  .255")), std::optional(QHostAddress(QStringLiteral("10.1.0.255"))));
        // No digits, an octet above 255, too few or too many parts, a letter, four digits, and a
        // blank between two digits, which must not be read as 12.
        for (const char* bad : {"   .   .   .   ", "256.0.0.1", "1.2.3", "1.2.3.4.5", "1.2.3.x", "1.2.3.1234", "1 2.0.0.1"})
            QVERIFY2(!connectaddress(QString::fromLatin1(bad)), bad);
    }

    void clientwithoutaddressasks() {
        RecordingPrompter prompter;
        Prompterscope installed(prompter);
        Recordinghost host;
        QTimer reconnect;
        reconnect.setSingleShot(true);
        reconnect.setInterval(600000);
        Clientsocket client(host, reconnect);
        client.sethost(QStringLiteral("   .   .   .   "), 1024);
        client.open();
        QCOMPARE(prompter.confirms.size(), std::size_t{1});
        // A missing address is handled like a lost connection: one question, and once it is
        // accepted the timer runs towards the next attempt.
        QVERIFY(reconnect.isActive());
        QVERIFY(!client.sendresult(result(1)));
    }
};

// The tests build widgets, so they need the application object that this main creates.
QTEST_MAIN(Clientserver)
#include "clientserver.moc"
