/*
 * Shares jobs out among connected clients and matches their answers to them. A job goes from queue
 * to a client's pending list, or to waiting_ when no client has room; tick moves it to inprogress
 * and returns the bytes to send, and receive takes it out again once an accepted answer turns it
 * into a result row. Rows from a read, like a new connection, make the book try the waiting jobs
 * again. The caller does the input and output: it runs tick while timeron() holds, and closes a
 * connection when a receipt asks for it, then calls disconnect so that the jobs move on.
 */
#include "workbench/engine/jobbook.h"

#include <algorithm>
#include <utility>

#include "workbench/engine/failuremessage.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/resultmessage.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

std::string count(std::size_t n) { return formatint(static_cast<std::int64_t>(n)); }

// A peer's text as a log line can show it: cut short, control bytes visible.
std::string shown(std::string_view text, std::size_t most) {
    // The limit counts bytes of the peer's text, before control bytes are made visible, so a long
    // message is never converted whole.
    std::string line = visibletext(text.substr(0, most));
    if (text.size() > most) line += "...";
    return line;
}

std::string waitsline(std::string_view what) {
    return std::string(what) + " waits on the server: no client can take it.";
}

}  // namespace

// The position counts from 0 and holds only until a client leaves, since those behind it then move
// up; clientname shows it from 1.
int Tjobbook::position(Connectionid connection) const {
    for (std::size_t i = 0; i < clients_.size(); ++i)
        if (clients_[i].connection == connection) return static_cast<int>(i);
    return -1;
}

std::string Tjobbook::clientname(Connectionid connection) const {
    const int i = position(connection);
    return i < 0 ? std::string() : "Client #" + formatint(i + 1);
}

int Tjobbook::leastloadedclient() const {
    int least = -1;
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        const std::size_t out = clients_[i].inprogress.size();
        // The strict comparison leaves ties with the earlier client: with 3, 1 and 1 jobs out the
        // result is 1, the second client.
        if (out < kMostjobsout && (least < 0 || out < clients_[static_cast<std::size_t>(least)].inprogress.size()))
            least = static_cast<int>(i);
    }
    return least;
}

void Tjobbook::connect(Connectionid connection, std::string ip) {
    // A connection already in the book keeps its record, with its jobs and counts.
    if (position(connection) >= 0) return;
    Tclient client;
    client.connection = connection;
    client.ip = std::move(ip);
    clients_.push_back(std::move(client));
    log("Client #" + count(clients_.size()) + " connected with IP number:" + clients_.back().ip);
    clientcount_ = count(clients_.size()) + "clients connected";
    placewaiting();
}

void Tjobbook::disconnect(Connectionid connection) {
    const int i = position(connection);
    if (i < 0) return;
    Tclient leaving = std::move(clients_[static_cast<std::size_t>(i)]);
    // The record must be gone before the jobs are shared out, or the leaving client could be given
    // its own jobs back. Later clients move up a place, so after Client #1 leaves, the former
    // Client #2 is logged as Client #1.
    clients_.erase(clients_.begin() + i);
    if (leaving.dropped > kLoggeddrops)
        log("Client #" + formatint(i + 1) + " sent " + formatint(leaving.dropped) +
            " messages that could not be taken; the first " + formatint(kLoggeddrops) + " are logged.");
    log("Client #" + formatint(i + 1) + "disconnected with IP number:" + leaving.ip);

    // The jobs it was running first, then those it had not been sent yet.
    std::vector<Tjob> jobs = std::move(leaving.inprogress);
    jobs.insert(jobs.end(), std::make_move_iterator(leaving.pending.begin()),
                std::make_move_iterator(leaving.pending.end()));
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const std::string its = "Its " + count(j + 1) + ". job";
        const int k = leastloadedclient();
        if (k < 0) {
            log(waitsline(its));
            waiting_.push_back(std::move(jobs[j]));
        } else {
            log(its + " is assigned to " + formatint(k) + " client.");
            assign(std::move(jobs[j]), static_cast<std::size_t>(k));
        }
    }
    clientcount_ = count(clients_.size()) + " clients connected";
}

void Tjobbook::queue(Tjob job) {
    const int k = leastloadedclient();
    if (k < 0) {
        log(waitsline("The job of run " + formatint(job.runno)));
        waiting_.push_back(std::move(job));
        return;
    }
    assign(std::move(job), static_cast<std::size_t>(k));
}

void Tjobbook::assign(Tjob job, std::size_t client) {
    // The job lands in pending, which leastloadedclient does not count, so the load of the client
    // changes only when tick sends the job.
    clients_[client].pending.push_back(std::move(job));
    timeron_ = true;
}

void Tjobbook::placewaiting() {
    // Since assigning changes no client's load, the same client is chosen in every round: the loop
    // either stops at once or hands it the whole queue, oldest first.
    while (!waiting_.empty()) {
        const int k = leastloadedclient();
        if (k < 0) return;
        log("The job of run " + formatint(waiting_.front().runno) + " is assigned to " + formatint(k) +
                       " client.");
        assign(std::move(waiting_.front()), static_cast<std::size_t>(k));
        waiting_.pop_front();
    }
}

std::optional<Tsending> Tjobbook::tick() {
    for (Tclient& client : clients_) {
        if (client.pending.empty()) continue;
        Tjob job = std::move(client.pending.front());
        client.pending.pop_front();
        // The message has to be built before the next line moves the job away. The job is in
        // inprogress before the bytes are returned, so its answer will find it.
        Tsending sending{client.connection, framed(job.message())};
        client.inprogress.push_back(std::move(job));
        ++client.sent;
        return sending;
    }
    timeron_ = false;
    return std::nullopt;
}

Treceipt Tjobbook::receive(Connectionid connection, std::string_view bytes) {
    Treceipt receipt;
    const int i = position(connection);
    if (i < 0) return receipt;
    // The reference stays valid through the call because nothing below adds or removes a client;
    // placewaiting touches only the clients' pending lists.
    Tclient& client = clients_[static_cast<std::size_t>(i)];
    // Nothing more is read from a client whose connection is being closed.
    if (client.closing) {
        receipt.disconnect = true;
        return receipt;
    }
    for (const std::string& message : client.reader.feed(bytes)) {
        if (std::optional<Tresultrow> row = answer(client, message)) receipt.rows.push_back(std::move(*row));
        // Tested after each message, so the 20th malformed one ends the read and later messages of
        // it are not handled. Rows gathered before it are still returned.
        if (client.malformed >= kMostmalformed) {
            log(clientname(connection) + " sent " + formatint(client.malformed) +
                " messages that are no answer; its connection is closed.");
            client.closing = true;
            receipt.disconnect = true;
            break;
        }
    }
    // A client already closing for its malformed messages gets no second log line here.
    if (client.reader.overrun() && !client.closing) {
        log(clientname(connection) + " sent more than " + count(kMessagecap) +
            " bytes without a line feed; its connection is closed.");
        client.closing = true;
        receipt.disconnect = true;
    }
    // Only an accepted answer takes a job out of inprogress, so without a row no client has gained
    // room.
    if (!receipt.rows.empty()) placewaiting();
    return receipt;
}

std::vector<Tjob>::iterator Tjobbook::answered(Tclient& client, std::string_view message, std::int32_t runno,
                                               std::int32_t split) {
    // An accepted answer erases its job, so a second answer for the same run finds nothing and is
    // dropped. Both drops here pass malformed as false: a late or doubled answer does not bring
    // the client nearer to being disconnected. The end iterator tells the caller that the message
    // has been dropped already.
    const auto job = std::find_if(client.inprogress.begin(), client.inprogress.end(),
                                  [&](const Tjob& sent) { return sent.runno == runno; });
    if (job == client.inprogress.end()) {
        drop(client, message, "run " + formatint(runno) + " was not sent to it or is answered already", false);
        return client.inprogress.end();
    }
    if (job->split != split) {
        drop(client, message, "run " + formatint(runno) + " was sent for split " + formatint(job->split), false);
        return client.inprogress.end();
    }
    return job;
}

std::optional<Tresultrow> Tjobbook::answer(Tclient& client, std::string_view message) {
    // Field 0 alone decides the path, so a broken failure message is counted as malformed in
    // failed and is not tried as a result.
    if (isfailuremessage(message)) return failed(client, message);
    Tresult result;
    if (Status s = parseresultmessage(message, result); !s) {
        drop(client, message, s.message(), true);
        return std::nullopt;
    }
    const auto job = answered(client, message, result.runno, result.split);
    if (job == client.inprogress.end()) return std::nullopt;
    // Equal flags mean a mismatch: a tree result for a learner that grows none, or the reverse.
    // The job stays out, so a fitting answer can still be taken.
    if (result.tree == growsnotree(job->line.letter)) {
        drop(client, message, "the result's learner kind is not that of run " + formatint(result.runno), false);
        return std::nullopt;
    }
    // Erasing ends the life of the iterator, so the row is made from the result and not from the
    // job.
    client.inprogress.erase(job);
    ++client.received;
    return Tresultrow{result.runno, resultcells(result)};
}

// A job the client could not run is done all the same: its row tells why,
// as the row of a run that failed on this machine does.
std::optional<Tresultrow> Tjobbook::failed(Tclient& client, std::string_view message) {
    Tfailure failure;
    if (Status s = parsefailuremessage(message, failure); !s) {
        drop(client, message, s.message(), true);
        return std::nullopt;
    }
    const auto job = answered(client, message, failure.runno, failure.split);
    if (job == client.inprogress.end()) return std::nullopt;
    client.inprogress.erase(job);
    ++client.received;
    log(clientname(client.connection) + " could not run run " + formatint(failure.runno) + " on split " +
        formatint(failure.split) + ": " + failure.reason);
    return Tresultrow{failure.runno, {formatint(failure.split), "Failed: " + failure.reason, "", ""}};
}

void Tjobbook::drop(Tclient& client, std::string_view message, const std::string& why, bool malformed) {
    ++client.dropped;
    if (malformed) ++client.malformed;
    // Returns only after counting, so disconnect can report the full number and receive can
    // compare malformed with its limit.
    if (client.dropped > kLoggeddrops) return;
    // The reason may quote a field of the message, which may be long.
    log(clientname(client.connection) + ": \"" + shown(message, 60) + "\" dropped: " + shown(why, 160) + ".");
}

void Tjobbook::log(std::string line) {
    log_.push_back(std::move(line));
    // Goes on counting when old lines fall out: after 2005 lines log_ holds 2000 and this says
    // 2005, so a reader can tell how many it has missed.
    ++logwritten_;
    while (log_.size() > kLoglines) log_.pop_front();
}

std::vector<std::vector<std::string>> clientrows(const Tjobbook& book) {
    std::vector<std::vector<std::string>> rows;
    // Gives one row per client without a title row and without cutting to the grid's size; jobs
    // still pending are left out.
    for (const Tclient& client : book.clients()) {
        std::vector<std::string> row{client.ip, formatint(client.sent), formatint(client.received)};
        for (const Tjob& job : client.inprogress) row.push_back(job.message());
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace varno
