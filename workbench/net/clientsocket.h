#pragma once
// The client of client-server mode: it connects to the server, runs each job
// that comes in through the host's run driver, and sends the results of its
// runs back. A failed or lost connection asks whether to reconnect; OK arms
// the reconnection timer for exactly one attempt.
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <string>

#include "workbench/engine/jobmessage.h"
#include "workbench/engine/messagereader.h"

class QTcpSocket;
class QTimer;

namespace varno {

// What the client reaches on the window that owns it.
class Jobhost {
public:
    virtual ~Jobhost() = default;
    // The option values a job's line starts from.
    virtual const TOptions& joboptions() = 0;
    // The number of datasets, which a job's dataset index must stay below.
    virtual std::int32_t datasetcount() = 0;
    // Whether a job can start now: not while runs are being set up or
    // awaited, whose wait serves the socket.
    virtual bool canrunjob() { return true; }
    // Starts the run the job asks for. When it cannot, the failure says why,
    // and the user has been told already.
    virtual Status runjob(const Tjob& job) = 0;
};

class Clientsocket : public QObject {
    Q_OBJECT
public:
    // reconnect is the window's reconnection timer, single-shot, whose
    // interval follows "Reconnect in".
    Clientsocket(Jobhost& host, QTimer& reconnect, QObject* parent = nullptr);
    ~Clientsocket() override;

    // The Connect-to text, shown in the boxes and connected to.
    void sethost(const QString& connectto, std::uint16_t port);
    // Switches the socket on: one connection attempt.
    void open();
    // Switches it off.
    void close();
    bool connected() const;

    // Sends a result message; false when no server is connected.
    bool sendresult(const std::string& message);
    // Answers the job of run runno on split split with the reason it was not
    // run; false when no server is connected.
    bool sendfailure(std::int32_t runno, std::int32_t split, const std::string& reason);

signals:
    void connectedtoserver();

private:
    void ClientSocket1Connect();
    void ClientSocket1Read();
    void ClientSocket1Error();
    void Timer1Timer();
    // OK arms the reconnection timer for one attempt.
    void askreconnect(const std::string& question);
    // Runs the jobs received, one after another: a job that arrives while a
    // run waits for a slot, or while the host cannot start a job, waits its
    // turn.
    void runreceived();
    void run(const std::string& message);

    Jobhost& host_;
    QTimer& Timer1;
    QTcpSocket* socket_ = nullptr;
    QString connectto_;
    std::string shown_;    // the server's address as the boxes name it
    std::uint16_t port_ = 0;
    Tmessagereader reader_;
    std::deque<std::string> received_;
    bool running_ = false;
    bool failed_ = true;   // the current attempt's end was told already, or it was switched off
};

}  // namespace varno
