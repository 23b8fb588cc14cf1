#include "workbench/net/clientsocket.h"

#include <QTcpSocket>
#include <QTimer>

#include "core/run/prompter.h"
#include "workbench/engine/failuremessage.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"
#include "workbench/net/netaddress.h"
#include "workbench/widgets/qtext.h"

namespace varno {
namespace {

// How soon jobs held back while the host could not start one are tried again.
constexpr int kJobretryms = 50;

}  // namespace

Clientsocket::Clientsocket(Jobhost& host, QTimer& reconnect, QObject* parent)
    : QObject(parent), host_(host), Timer1(reconnect), socket_(new QTcpSocket(this)) {
    socket_->setObjectName(QStringLiteral("ClientSocket1"));
    connect(socket_, &QTcpSocket::connected, this, &Clientsocket::ClientSocket1Connect);
    connect(socket_, &QTcpSocket::readyRead, this, &Clientsocket::ClientSocket1Read);
    connect(socket_, &QTcpSocket::errorOccurred, this, &Clientsocket::ClientSocket1Error);
    // A server that goes away ends the connection as an error does.
    connect(socket_, &QTcpSocket::disconnected, this, &Clientsocket::ClientSocket1Error);
    connect(&Timer1, &QTimer::timeout, this, &Clientsocket::Timer1Timer);
}

Clientsocket::~Clientsocket() {
    socket_->disconnect(this);
    socket_->abort();
}

void Clientsocket::sethost(const QString& connectto, std::uint16_t port) {
    connectto_ = connectto;
    shown_ = bytes(connecttoshown(connectto));
    port_ = port;
}

void Clientsocket::open() {
    close();
    reader_ = Tmessagereader();
    failed_ = false;
    const std::optional<QHostAddress> address = connectaddress(connectto_);
    if (!address) {
        ClientSocket1Error();
        return;
    }
    socket_->connectToHost(*address, port_);
}

// Switching off is no failure: nothing is asked.
void Clientsocket::close() {
    Timer1.stop();
    failed_ = true;
    socket_->abort();
}

bool Clientsocket::connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

bool Clientsocket::sendresult(const std::string& message) {
    if (!connected()) return false;
    const std::string sent = framed(message);
    socket_->write(sent.data(), static_cast<qint64>(sent.size()));
    return true;
}

bool Clientsocket::sendfailure(std::int32_t runno, std::int32_t split, const std::string& reason) {
    return sendresult(failuremessage(runno, split, reason));
}

void Clientsocket::ClientSocket1Connect() {
    emit connectedtoserver();
    prompter().message("Connected to " + shown_);
}

void Clientsocket::ClientSocket1Read() {
    const QByteArray data = socket_->readAll();
    for (std::string& message : reader_.feed(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))))
        received_.push_back(std::move(message));
    if (reader_.overrun()) {
        // What happened is told before reconnecting is offered, in one box.
        received_.clear();
        close();
        askreconnect("The server sent more than " + formatint(static_cast<std::int64_t>(kMessagecap)) +
                     " bytes without a line feed; the connection is closed. Want to reconnect?");
        return;
    }
    runreceived();
}

void Clientsocket::runreceived() {
    if (running_) return;
    running_ = true;
    while (!received_.empty()) {
        if (!host_.canrunjob()) {
            QTimer::singleShot(kJobretryms, this, &Clientsocket::runreceived);
            break;
        }
        const std::string message = std::move(received_.front());
        received_.pop_front();
        if (isjobmessage(message)) run(message);
    }
    running_ = false;
}

// A job that is not run is answered with why, so the server counts it as done
// and goes on; the user is told once.
void Clientsocket::run(const std::string& message) {
    Tjob job;
    if (const Status parsed = parsejobmessage(message, host_.joboptions(), host_.datasetcount(), job); !parsed) {
        prompter().message("The job \"" + visibletext(message.substr(0, 80)) + "\" is not run: " + parsed.message());
        // Only a job whose run and split are numbers can be answered.
        const std::vector<std::string> fields = splitfields(message);
        const std::optional<std::int32_t> runno = fields.size() > 2 ? parseint(fields[1]) : std::nullopt;
        const std::optional<std::int32_t> split = fields.size() > 2 ? parseint(fields[2]) : std::nullopt;
        if (runno && split && *runno >= 1 && *split >= 1) sendfailure(*runno, *split, parsed.message());
        return;
    }
    if (const Status started = host_.runjob(job); !started) sendfailure(job.runno, job.split, started.message());
}

// One box per failed attempt or lost connection, however many events tell of it.
void Clientsocket::ClientSocket1Error() {
    if (failed_) return;
    failed_ = true;
    askreconnect("Error 1005: Error connecting to " + shown_ + "Want to reconnect?");
}

void Clientsocket::askreconnect(const std::string& question) {
    if (prompter().confirm(question)) Timer1.start();
}

void Clientsocket::Timer1Timer() {
    Timer1.stop();
    open();
}

}  // namespace varno
