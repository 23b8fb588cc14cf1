// Several processes of the program on 127.0.0.1: a server and two clients
// run a batch over stored splits and the server's result grid ends as the
// same batch run alone on one machine; a client killed mid-batch leaves its
// jobs to the other and no row is lost.
#include <QProcess>
#include <QTcpServer>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

using namespace varno;
using namespace varno::testing;
namespace fs = std::filesystem;

namespace {

// ID3 on iris (the third dataset of the demo catalogue), two runs on each
// of three splits: one per half as training set.
constexpr int kSplits = 3;
constexpr int kRuns = 2 * kSplits;
constexpr const char* kStorebatch = "I;2;50;0;F;F;1;R;3;Y;\n";
constexpr const char* kStoredbatch = "I;2;50;0;F;F;1;S;1-3;\n";
constexpr int kWaitms = 50000;

enum class Role { alone, server, client };

// A profile folder with the demo catalogue under its data directory and
// the client-server options of its role.
fs::path makeprofile(const fs::path& folder, Role role) {
    const fs::path demo = fs::path(VARNO_SOURCE_DIR) / "demo";
    fs::create_directories(folder / "Data");
    fs::copy_file(demo / "Idtree.ini", folder / "Idtree.ini");
    for (const auto& entry : fs::directory_iterator(demo))
        if (entry.is_directory()) fs::copy(entry.path(), folder / "Data" / entry.path().filename(), fs::copy_options::recursive);
    std::string settings = "[DIRECTORIES]\r\nData=" + (folder / "Data").string() + "\r\nTrees=" + (folder / "TREES").string() + "\r\n";
    if (role != Role::alone)
        settings += std::string("[OPTIONS\\Clientserver]\r\nClientservermode=1\r\nClientorserver=") +
                    (role == Role::server ? "1" : "0") + "\r\nConnectto=127.0.0.1\r\n";
    writebytes(folder / "Varno.ini", settings);
    return folder;
}

std::uint16_t freeport() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// The grid's rows as a dump file holds them, each split into its cells.
std::vector<QStringList> readgrid(const fs::path& file) {
    std::vector<QStringList> rows;
    if (!fs::exists(file)) return rows;
    for (const QString& line : QString::fromStdString(readbytes(file)).split(u'\n', Qt::SkipEmptyParts))
        rows.push_back(line.split(u'\t'));
    return rows;
}

int filledrows(const fs::path& file) {
    int filled = 0;
    for (const QStringList& row : readgrid(file))
        if (row.size() >= 4 && !row.at(1).isEmpty()) ++filled;
    return filled;
}

// The program's processes; every one still running is killed at the end.
class Processes {
public:
    ~Processes() {
        for (const auto& process : processes_) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    QProcess& start(const fs::path& profile, std::uint16_t port, const std::vector<std::pair<QString, QString>>& extra = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VARNO_UNATTENDED"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VARNO_CONFIG_DIR"), QString::fromStdString(profile.string()));
        environment.insert(QStringLiteral("VARNO_PORT"), QString::number(port));
        for (const auto& [name, value] : extra) environment.insert(name, value);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(VARNO_PROGRAM), {});
        processes_.push_back(std::move(process));
        return *processes_.back();
    }

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

std::vector<std::pair<QString, QString>> autorun(const fs::path& batch, const fs::path& dump, int clients = 0) {
    return {{QStringLiteral("VARNO_AUTORUN_BATCH"), QString::fromStdString(batch.string())},
            {QStringLiteral("VARNO_DUMP_GRID"), QString::fromStdString(dump.string())},
            {QStringLiteral("VARNO_AUTORUN_CLIENTS"), QString::number(clients)}};
}

bool finished(QProcess& process) {
    return process.waitForFinished(kWaitms) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void copysplits(const fs::path& from, const fs::path& to) {
    for (int n = 1; n <= kSplits; ++n)
        for (const char* end : {".tra", ".tes"}) {
            const std::string name = "RUN" + std::to_string(n) + end;
            fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
        }
}

}  // namespace

class Processestest : public QObject {
    Q_OBJECT

    TempFolder root_;
    std::vector<QStringList> alone_;   // the stored-split batch's rows on one machine

    fs::path irisfolder(const fs::path& profile) const { return profile / "Data" / "iris"; }

    // A server and two clients on a fresh port with the stored splits; the
    // server runs the batch once both clients are in.
    struct Network {
        fs::path dump;
        QProcess* server = nullptr;
        QProcess* first = nullptr;
        QProcess* second = nullptr;
    };
    Network startnetwork(Processes& processes, const std::string& name) {
        const std::uint16_t port = freeport();
        Network net;
        const fs::path base = root_.path() / name;
        const fs::path server = makeprofile(base / "server", Role::server);
        const fs::path first = makeprofile(base / "first", Role::client);
        const fs::path second = makeprofile(base / "second", Role::client);
        for (const fs::path& profile : {server, first, second}) copysplits(irisfolder(root_.path() / "alone"), irisfolder(profile));
        net.dump = base / "grid.txt";
        net.server = &processes.start(server, port, autorun(root_.path() / "stored.varno", net.dump, 2));
        // The server listens before its grid's first dump, so no client
        // starts by waiting to reconnect.
        if (!QTest::qWaitFor([&] { return fs::exists(net.dump); }, kWaitms)) return net;
        net.first = &processes.start(first, port);
        net.second = &processes.start(second, port);
        return net;
    }

    void comparewithalone(const fs::path& dump) {
        const std::vector<QStringList> rows = readgrid(dump);
        QCOMPARE(rows.size(), alone_.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            QCOMPARE(rows[r].size(), 4);
            // The server shows the split number alone where one machine
            // names the run ("...S" and the split number).
            const QString& name = alone_[r].at(0);
            QCOMPARE(rows[r].at(0), name.mid(name.lastIndexOf(u'S') + 1));
            for (int col = 1; col < 3; ++col) QCOMPARE(rows[r].at(col), alone_[r].at(col));
            QVERIFY(!rows[r].at(3).isEmpty());
        }
    }

private slots:
    // The splits are stored by a first batch on one machine, which then
    // runs the stored-split batch over them for the results to expect.
    void initTestCase() {
        writebytes(root_.path() / "store.varno", kStorebatch);
        writebytes(root_.path() / "stored.varno", kStoredbatch);
        const fs::path alone = makeprofile(root_.path() / "alone", Role::alone);
        const std::uint16_t port = freeport();
        Processes processes;
        QVERIFY(finished(processes.start(alone, port, autorun(root_.path() / "store.varno", root_.path() / "store.txt"))));
        QCOMPARE(filledrows(root_.path() / "store.txt"), kRuns);
        for (int n = 1; n <= kSplits; ++n) QVERIFY(fs::exists(irisfolder(alone) / ("RUN" + std::to_string(n) + ".tes")));
        QVERIFY(finished(processes.start(alone, port, autorun(root_.path() / "stored.varno", root_.path() / "alone.txt"))));
        alone_ = readgrid(root_.path() / "alone.txt");
        QCOMPARE(static_cast<int>(alone_.size()), kRuns);
        QCOMPARE(filledrows(root_.path() / "alone.txt"), kRuns);
    }

    void twoclientsfilleveryrowasonemachinedoes() {
        Processes processes;
        const Network net = startnetwork(processes, "both");
        QVERIFY(net.second);
        QVERIFY(finished(*net.server));
        comparewithalone(net.dump);
    }

    // Jobs queued at once all go to the first client (jobs not yet sent do
    // not count as its load) and leave one per tick, so the first client
    // still holds unanswered jobs when the first row comes back.
    void akilledclientleavesitsjobstotheother() {
        Processes processes;
        const Network net = startnetwork(processes, "killed");
        QVERIFY(net.second);
        QTRY_VERIFY_WITH_TIMEOUT(filledrows(net.dump) >= 1 || net.server->state() == QProcess::NotRunning, kWaitms);
        QVERIFY(filledrows(net.dump) < kRuns);
        net.first->kill();
        QVERIFY(net.first->waitForFinished(kWaitms));
        QVERIFY(finished(*net.server));
        comparewithalone(net.dump);
    }
};

QTEST_GUILESS_MAIN(Processestest)
#include "processes.moc"
