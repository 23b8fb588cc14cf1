#pragma once
// The server's book of its clients and their jobs: which jobs wait to be
// sent to which client, which are out and not yet answered, and what the
// answers write into the batch result grid. It knows no socket: the server
// tells it what its connections do and carries out what it asks for, and
// its log holds one line per event worth keeping.
//
// Clients are kept by their connection, in connection order; two clients on
// one machine are two clients. A job goes to the client with the fewest jobs
// out (jobs still to be sent do not count), ties to the first; a client with
// kMostjobsout or more out takes none. No job is lost: one that no client can
// take waits on the server until a client has room, and the jobs of a client
// that leaves go to the others or wait.
//
// A client's messages that cannot be taken are dropped: the first few with a
// log line each, the rest counted, and a client that sends kMostmalformed
// messages that are no answer at all is disconnected. The log keeps its
// latest kLoglines lines, so no peer can make it grow without end.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/engine/jobmessage.h"
#include "workbench/engine/messagereader.h"
#include "core/run/runview.h"

namespace varno {

// Names one connection for as long as the server runs; never reused.
using Connectionid = std::uint64_t;

inline constexpr std::size_t kMostjobsout = 20;
// The dropped messages of one client that get a log line each.
inline constexpr std::int64_t kLoggeddrops = 3;
// The messages that are no answer which a client may send before its
// connection is closed.
inline constexpr std::int64_t kMostmalformed = 20;
// The lines the server's log keeps, its latest.
inline constexpr std::size_t kLoglines = 2000;

struct Tclient {
    Connectionid connection = 0;
    std::string ip;                  // the remote address, as shown
    std::vector<Tjob> inprogress;    // sent and not yet answered, oldest first
    std::deque<Tjob> pending;        // to be sent, oldest first
    std::int64_t sent = 0;           // "Jobs assigned"
    std::int64_t received = 0;       // "Jobs completed": answers taken
    Tmessagereader reader;           // the bytes of the connection
    std::int64_t dropped = 0;        // messages that could not be taken
    std::int64_t malformed = 0;      // of those, messages that are no answer
    bool closing = false;            // broke the protocol: its connection is being closed
};

// Bytes to write to one connection.
struct Tsending {
    Connectionid connection = 0;
    std::string bytes;
};

// A row of the batch result grid that an answer fills.
struct Tresultrow {
    std::int32_t row = 0;
    std::vector<Batchcell> cells;
};

// What the bytes of one read brought.
struct Treceipt {
    std::vector<Tresultrow> rows;
    bool disconnect = false;         // the client broke the protocol: close its connection
};

class Tjobbook {
public:
    // A client connected.
    void connect(Connectionid connection, std::string ip);
    // A client's connection closed: its record goes, and its jobs not yet
    // answered, sent ones first, go to the others or wait on the server.
    void disconnect(Connectionid connection);

    // Queues a job for the least-loaded client, or on the server when no
    // client can take it.
    void queue(Tjob job);

    // One tick of the sending timer: the first job to be sent of the first
    // client in connection order that has one, now out; none when no client
    // has a job to send, which switches the timer off.
    std::optional<Tsending> tick();
    // Whether the sending timer is to run: switched on by every job queued
    // for a client, off by a tick that found nothing to send.
    bool timeron() const { return timeron_; }

    // Bytes from a client. Each answer to a job that was sent to this client
    // and is not yet answered fills that job's row: a result with its
    // figures, a failure with its reason, which counts the job as done as a
    // result does. Any other message is dropped.
    Treceipt receive(Connectionid connection, std::string_view bytes);

    // The position of the client with the fewest jobs out among those with
    // fewer than kMostjobsout, ties to the first; -1 when there is none.
    int leastloadedclient() const;

    const std::vector<Tclient>& clients() const { return clients_; }
    // Jobs that no client could take, oldest first.
    const std::deque<Tjob>& waiting() const { return waiting_; }

    // The number of clients with its text, as the server shows it.
    const std::string& clientcount() const { return clientcount_; }

    // The latest kLoglines lines of the log, oldest first.
    const std::deque<std::string>& log() const { return log_; }
    // The lines ever written to the log, those no longer kept included.
    std::size_t logwritten() const { return logwritten_; }
    // A line of the server's own, such as a socket error.
    void note(std::string line) { log(std::move(line)); }
    // "Client #" and the client's place from 1, for log lines; empty for a
    // connection that has no record.
    std::string clientname(Connectionid connection) const;

private:
    int position(Connectionid connection) const;
    void assign(Tjob job, std::size_t client);
    // Gives the jobs waiting on the server to the clients that have room.
    void placewaiting();
    std::optional<Tresultrow> answer(Tclient& client, std::string_view message);
    std::optional<Tresultrow> failed(Tclient& client, std::string_view message);
    // The job of the answer's run among those out at the client, the same
    // split and still unanswered; none, dropped, otherwise.
    std::vector<Tjob>::iterator answered(Tclient& client, std::string_view message, std::int32_t runno,
                                         std::int32_t split);
    void drop(Tclient& client, std::string_view message, const std::string& why, bool malformed);
    void log(std::string line);

    std::vector<Tclient> clients_;
    std::deque<Tjob> waiting_;
    std::deque<std::string> log_;
    std::size_t logwritten_ = 0;
    std::string clientcount_;
    bool timeron_ = false;
};

// The client grid is never enlarged: its title row and a row for each of 30
// clients; the client's address, jobs assigned and jobs completed, then a
// column for each of 30 jobs. A 31st client or job has no cell.
inline constexpr int kClientgridrows = 31;
inline constexpr int kClientgridcols = 33;

// The rows of the client grid: per client its address, jobs assigned, jobs
// completed, then its job messages out, oldest first.
std::vector<std::vector<std::string>> clientrows(const Tjobbook& book);

}  // namespace varno
