#include "workbench/engine/jobbook.h"

#include <algorithm>
#include <utility>

#include "workbench/engine/resultmessage.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

std::string count(std::size_t n) { return formatint(static_cast<std::int64_t>(n)); }

// A peer's text as a log line can show it: cut short, control bytes as "?".
std::string shown(std::string_view text, std::size_t most) {
    std::string line(text.substr(0, most));
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() > most) line += "...";
    return line;
}

std::string waitsline(std::string_view what) {
    return std::string(what) + " waits on the server: no client can take it.";
}

}  // namespace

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
        if (out < kMostjobsout && (least < 0 || out < clients_[static_cast<std::size_t>(least)].inprogress.size()))
            least = static_cast<int>(i);
    }
    return least;
}

void Tjobbook::connect(Connectionid connection, std::string ip) {
    if (position(connection) >= 0) return;
    Tclient client;
    client.connection = connection;
    client.ip = std::move(ip);
    clients_.push_back(std::move(client));
    log_.push_back("Client #" + count(clients_.size()) + " connected with IP number:" + clients_.back().ip);
    clientcount_ = count(clients_.size()) + "clients connected";
    placewaiting();
}

void Tjobbook::disconnect(Connectionid connection) {
    const int i = position(connection);
    if (i < 0) return;
    Tclient leaving = std::move(clients_[static_cast<std::size_t>(i)]);
    clients_.erase(clients_.begin() + i);
    log_.push_back("Client #" + formatint(i + 1) + "disconnected with IP number:" + leaving.ip);

    // The jobs it was running first, then those it had not been sent yet.
    std::vector<Tjob> jobs = std::move(leaving.inprogress);
    jobs.insert(jobs.end(), std::make_move_iterator(leaving.pending.begin()),
                std::make_move_iterator(leaving.pending.end()));
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const std::string its = "Its " + count(j + 1) + ". job";
        const int k = leastloadedclient();
        if (k < 0) {
            log_.push_back(waitsline(its));
            waiting_.push_back(std::move(jobs[j]));
        } else {
            log_.push_back(its + " is assigned to " + formatint(k) + " client.");
            assign(std::move(jobs[j]), static_cast<std::size_t>(k));
        }
    }
    clientcount_ = count(clients_.size()) + " clients connected";
}

void Tjobbook::queue(Tjob job) {
    const int k = leastloadedclient();
    if (k < 0) {
        log_.push_back(waitsline("The job of run " + formatint(job.runno)));
        waiting_.push_back(std::move(job));
        return;
    }
    assign(std::move(job), static_cast<std::size_t>(k));
}

void Tjobbook::assign(Tjob job, std::size_t client) {
    clients_[client].pending.push_back(std::move(job));
    timeron_ = true;
}

void Tjobbook::placewaiting() {
    while (!waiting_.empty()) {
        const int k = leastloadedclient();
        if (k < 0) return;
        log_.push_back("The job of run " + formatint(waiting_.front().runno) + " is assigned to " + formatint(k) +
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
    Tclient& client = clients_[static_cast<std::size_t>(i)];
    const bool overrunbefore = client.reader.overrun();
    for (const std::string& message : client.reader.feed(bytes))
        if (std::optional<Tresultrow> row = answer(client, message)) receipt.rows.push_back(std::move(*row));
    if (client.reader.overrun()) {
        if (!overrunbefore)
            log_.push_back(clientname(connection) + " sent more than " + count(kMessagecap) +
                           " bytes without a line feed; its connection is closed.");
        receipt.disconnect = true;
    }
    if (!receipt.rows.empty()) placewaiting();
    return receipt;
}

std::optional<Tresultrow> Tjobbook::answer(Tclient& client, std::string_view message) {
    Tresult result;
    if (Status s = parseresultmessage(message, result); !s) {
        drop(client, message, s.message());
        return std::nullopt;
    }
    const auto job = std::find_if(client.inprogress.begin(), client.inprogress.end(),
                                  [&](const Tjob& sent) { return sent.runno == result.runno; });
    if (job == client.inprogress.end()) {
        drop(client, message, "run " + formatint(result.runno) + " was not sent to it or is answered already");
        return std::nullopt;
    }
    if (job->split != result.split) {
        drop(client, message, "run " + formatint(result.runno) + " was sent for split " + formatint(job->split));
        return std::nullopt;
    }
    if (result.tree == (job->line.letter == 'N')) {
        drop(client, message, "the result's learner kind is not that of run " + formatint(result.runno));
        return std::nullopt;
    }
    client.inprogress.erase(job);
    ++client.received;
    return Tresultrow{result.runno, resultcells(result)};
}

void Tjobbook::drop(const Tclient& client, std::string_view message, const std::string& why) {
    // The reason may quote a field of the message, which may be long.
    log_.push_back(clientname(client.connection) + ": \"" + shown(message, 60) + "\" dropped: " + shown(why, 160) +
                   ".");
}

std::vector<std::vector<std::string>> clientrows(const Tjobbook& book) {
    std::vector<std::vector<std::string>> rows;
    for (const Tclient& client : book.clients()) {
        std::vector<std::string> row{client.ip, formatint(client.sent), formatint(client.received)};
        for (const Tjob& job : client.inprogress) row.push_back(job.message());
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace varno
