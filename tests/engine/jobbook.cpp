#include "workbench/engine/jobbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/numbertext.h"

namespace varno {
namespace {

using Texts = std::vector<std::string>;
using Runs = std::vector<std::int32_t>;

constexpr const char* kIdline = "I;0;50;0;F;F;1;S;1-500;";

// Run r of a stored-split batch, on split (r + 1) / 2.
Tjob job(std::int32_t runno, std::string_view line = kIdline) {
    Tjob parsed;
    const Status s = parsejobmessage(jobmessage(runno, (runno + 1) / 2, line), TOptions{}, 1, parsed);
    EXPECT_TRUE(s) << s.message();
    return parsed;
}

std::string treeresult(std::int32_t runno) {
    return "1;2;" + formatint(runno) + ";" + formatint((runno + 1) / 2) + ";45/50;0.27;7/4";
}

Runs runs(const std::vector<Tjob>& jobs) {
    Runs numbers;
    for (const Tjob& j : jobs) numbers.push_back(j.runno);
    return numbers;
}
Runs runs(const std::deque<Tjob>& jobs) { return runs(std::vector<Tjob>(jobs.begin(), jobs.end())); }

// Sends every job to be sent; the connections they went to, in order.
std::vector<Connectionid> sendall(Tjobbook& book) {
    std::vector<Connectionid> to;
    while (const std::optional<Tsending> sending = book.tick()) to.push_back(sending->connection);
    return to;
}

// Clients 1, 2, ... connected one after the other, client i with out[i]
// jobs sent and not answered; runs are numbered on from first. Every client
// but the last must take some, so each new one is the least loaded.
Tjobbook loaded(const std::vector<int>& out, std::int32_t first = 1) {
    Tjobbook book;
    std::int32_t runno = first;
    for (std::size_t i = 0; i < out.size(); ++i) {
        book.connect(i + 1, "10.0.0." + formatint(static_cast<std::int64_t>(i + 1)));
        for (int n = 0; n < out[i]; ++n) book.queue(job(runno++));
        sendall(book);
    }
    return book;
}

TEST(Jobbook, LeastLoadedClientCountsOnlyJobsOut) {
    struct Case {
        std::vector<int> out;
        int least;
    };
    const Case cases[] = {
        {{5, 3, 3}, 1},
        {{20, 25, 21}, -1},
        {{2, 2}, 0},
        {{3, 0, 0}, 1},
        {{20, 19}, 1},
        {{20}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        const Tjobbook book = loaded(c.out);
        for (std::size_t i = 0; i < c.out.size(); ++i)
            ASSERT_EQ(book.clients()[i].inprogress.size(), static_cast<std::size_t>(c.out[i]));
        EXPECT_EQ(book.leastloadedclient(), c.least) << ::testing::PrintToString(c.out);
    }

    // Jobs to be sent do not count: ten jobs go to the first of two idle clients.
    Tjobbook book = loaded({0, 0});
    for (std::int32_t r = 1; r <= 10; ++r) book.queue(job(r));
    EXPECT_EQ(book.clients()[0].pending.size(), 10u);
    EXPECT_TRUE(book.clients()[1].pending.empty());
    EXPECT_EQ(book.leastloadedclient(), 0);
}

TEST(Jobbook, EachTickSendsOneJobFirstClientFirst) {
    Tjobbook book = loaded({0, 0});
    EXPECT_EQ(book.log(), (Texts{"Client #1 connected with IP number:10.0.0.1",
                                 "Client #2 connected with IP number:10.0.0.2"}));
    EXPECT_EQ(book.clientcount(), "2clients connected");
    EXPECT_FALSE(book.timeron());

    for (std::int32_t r = 1; r <= 3; ++r) book.queue(job(r));
    EXPECT_TRUE(book.timeron());
    const std::optional<Tsending> first = book.tick();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->connection, 1u);
    EXPECT_EQ(first->bytes, "@;1;1;I;0;50;0;F;F;1;S;1-500;\n");
    EXPECT_EQ(book.clients()[0].sent, 1);

    // Client 2 gets the next job, but client 1 has all of its own sent first.
    book.queue(job(4));
    EXPECT_EQ(runs(book.clients()[1].pending), Runs{4});
    EXPECT_EQ(sendall(book), (std::vector<Connectionid>{1, 1, 2}));
    EXPECT_FALSE(book.timeron());

    EXPECT_EQ(clientrows(book),
              (std::vector<Texts>{{"10.0.0.1", "3", "0", "@;1;1;I;0;50;0;F;F;1;S;1-500;",
                                   "@;2;1;I;0;50;0;F;F;1;S;1-500;", "@;3;2;I;0;50;0;F;F;1;S;1-500;"},
                                  {"10.0.0.2", "1", "0", "@;4;2;I;0;50;0;F;F;1;S;1-500;"}}));
}

TEST(Jobbook, AnswerFillsTheRowOfItsOwnRunNotTheOldest) {
    Tjobbook book = loaded({3});
    book.queue(job(4, "N;0;S;1-500;"));
    sendall(book);

    Treceipt receipt = book.receive(1, treeresult(2) + "\n");
    ASSERT_EQ(receipt.rows.size(), 1u);
    EXPECT_EQ(receipt.rows[0].row, 2);
    EXPECT_EQ(receipt.rows[0].cells, (std::vector<Batchcell>{"1", "45/50", "7/4", "0.27"}));
    EXPECT_EQ(runs(book.clients()[0].inprogress), (Runs{1, 3, 4}));
    EXPECT_EQ(book.clients()[0].received, 1);

    // A nearest-mean answer leaves the node cell as it was.
    receipt = book.receive(1, "1;1;4;2;40/50;0.05\n");
    ASSERT_EQ(receipt.rows.size(), 1u);
    EXPECT_EQ(receipt.rows[0].cells, (std::vector<Batchcell>{"2", "40/50", std::nullopt, "0.05"}));

    // Answers that do not match what was sent are dropped, each with its line.
    const std::size_t before = book.log().size();
    EXPECT_TRUE(book.receive(1, treeresult(2) + "\n").rows.empty());
    EXPECT_TRUE(book.receive(1, "1;2;3;1;45/50;0.27;7/4\n").rows.empty());
    EXPECT_TRUE(book.receive(1, "1;1;3;2;45/50;0.27\n").rows.empty());
    const Texts drops(book.log().begin() + static_cast<std::ptrdiff_t>(before), book.log().end());
    EXPECT_EQ(drops, (Texts{"Client #1: \"1;2;2;1;45/50;0.27;7/4\" dropped: run 2 was not sent to it or is answered "
                            "already.",
                            "Client #1: \"1;2;3;1;45/50;0.27;7/4\" dropped: run 3 was sent for split 2.",
                            "Client #1: \"1;1;3;2;45/50;0.27\" dropped: the result's learner kind is not that of "
                            "run 3."}));
    EXPECT_EQ(runs(book.clients()[0].inprogress), (Runs{1, 3}));
    EXPECT_EQ(book.clients()[0].received, 2);
}

TEST(Jobbook, ClientsOnOneMachineAreToldApartByConnection) {
    Tjobbook book;
    book.connect(7, "127.0.0.1");
    book.queue(job(1));
    sendall(book);
    book.connect(9, "127.0.0.1");
    book.queue(job(2));
    EXPECT_EQ(sendall(book), std::vector<Connectionid>{9});

    EXPECT_TRUE(book.receive(7, treeresult(2) + "\n").rows.empty());
    ASSERT_EQ(book.receive(9, treeresult(2) + "\n").rows.size(), 1u);
    EXPECT_EQ(book.clients()[1].received, 1);
    EXPECT_EQ(book.clients()[0].received, 0);

    book.disconnect(9);
    ASSERT_EQ(book.clients().size(), 1u);
    EXPECT_EQ(book.clients()[0].connection, 7u);
    EXPECT_EQ(book.log().back(), "Client #2disconnected with IP number:127.0.0.1");
}

TEST(Jobbook, LeavingClientsJobsGoToTheOthersSentOnesFirst) {
    // Runs 1-4 out at the first client, 5-7 at the second, 8-12 at the third;
    // then the second, least loaded, is queued runs 13 and 14.
    Tjobbook book = loaded({4, 3, 5});
    book.queue(job(13));
    book.queue(job(14));
    ASSERT_EQ(runs(book.clients()[1].pending), (Runs{13, 14}));

    const std::size_t before = book.log().size();
    book.disconnect(2);
    const Texts lines(book.log().begin() + static_cast<std::ptrdiff_t>(before), book.log().end());
    EXPECT_EQ(lines, (Texts{"Client #2disconnected with IP number:10.0.0.2", "Its 1. job is assigned to 0 client.",
                            "Its 2. job is assigned to 0 client.", "Its 3. job is assigned to 0 client.",
                            "Its 4. job is assigned to 0 client.", "Its 5. job is assigned to 0 client."}));
    EXPECT_EQ(book.clientcount(), "2 clients connected");
    ASSERT_EQ(book.clients().size(), 2u);
    EXPECT_EQ(book.clients()[1].ip, "10.0.0.3");
    // Jobs to be sent do not count, so all of them go to the same client.
    EXPECT_EQ(runs(book.clients()[0].pending), (Runs{5, 6, 7, 13, 14}));
    EXPECT_TRUE(book.timeron());
    EXPECT_EQ(sendall(book), (std::vector<Connectionid>(5, 1)));
    EXPECT_EQ(clientrows(book)[0][2 + 4 + 5], "@;14;7;I;0;50;0;F;F;1;S;1-500;");
}

TEST(Jobbook, JobNoClientCanTakeWaitsForRoom) {
    // The last client leaves: its jobs wait on the server for the next one.
    Tjobbook book = loaded({2});
    book.queue(job(3));
    book.disconnect(1);
    EXPECT_EQ(book.clientcount(), "0 clients connected");
    EXPECT_EQ(book.log().back(), "Its 3. job waits on the server: no client can take it.");
    EXPECT_EQ(runs(book.waiting()), (Runs{1, 2, 3}));

    book.connect(5, "10.0.0.9");
    EXPECT_TRUE(book.waiting().empty());
    EXPECT_EQ(book.log().back(), "The job of run 3 is assigned to 0 client.");
    EXPECT_TRUE(book.timeron());
    EXPECT_EQ(sendall(book), (std::vector<Connectionid>{5, 5, 5}));

    // Every client busy: the job waits, and goes out once an answer makes room.
    Tjobbook busy = loaded({20, 20});
    busy.queue(job(41));
    EXPECT_EQ(busy.log().back(), "The job of run 41 waits on the server: no client can take it.");
    EXPECT_EQ(runs(busy.waiting()), Runs{41});
    EXPECT_FALSE(busy.tick());
    ASSERT_EQ(busy.receive(2, treeresult(25) + "\n").rows.size(), 1u);
    EXPECT_TRUE(busy.waiting().empty());
    EXPECT_EQ(runs(busy.clients()[1].pending), Runs{41});
    EXPECT_TRUE(busy.timeron());
}

// A fake peer: what one client writes, read by the server for a client that
// has runs 1 to 4 out while another client has run 5.
TEST(Jobbook, ReadsWhatAPeerSendsAndDropsTheRest) {
    struct Case {
        const char* name;
        Texts reads;
        Runs rows;               // filled, in order
        Runs left;               // still out at the peer
        Texts drops;             // a text each dropped message's log line holds
        bool disconnect = false;
    };
    const std::string megabyte(1 << 20, 'x');
    const Case cases[] = {
        {"two in one read", {treeresult(1) + "\n" + treeresult(2) + "\n"}, {1, 2}, {3, 4}, {}},
        {"split across reads", {"1;2;3;2;45/5", "0;0.27;7", "/4\n"}, {3}, {1, 2, 4}, {}},
        {"CR LF", {treeresult(4) + "\r\n"}, {4}, {1, 2, 3}, {}},
        {"unterminated", {treeresult(1)}, {}, {1, 2, 3, 4}, {}},
        {"run 0", {"1;2;0;0;45/50;0.27;7/4\n"}, {}, {1, 2, 3, 4}, {"run 0 was not sent"}},
        {"run -1", {"1;2;-1;1;45/50;0.27;7/4\n"}, {}, {1, 2, 3, 4}, {"field 2 (run number)"}},
        {"run 2^31-1", {"1;2;2147483647;1;45/50;0.27;7/4\n"}, {}, {1, 2, 3, 4}, {"run 2147483647 was not sent"}},
        {"missing fields", {"1;2;1;1;45/50\n", "1;2\n"}, {}, {1, 2, 3, 4}, {"this one has 5", "this one has 2"}},
        {"not sent to this client", {treeresult(5) + "\n"}, {}, {1, 2, 3, 4}, {"run 5 was not sent"}},
        {"answered twice", {treeresult(1) + "\n", treeresult(1) + "\n"}, {1}, {2, 3, 4}, {"answered already"}},
        {"a megabyte of junk", {megabyte.substr(0, 70000), megabyte.substr(70000), treeresult(1) + "\n"}, {},
         {1, 2, 3, 4}, {"sent more than 65536 bytes without a line feed"}, true},
    };
    for (const Case& c : cases) {
        Tjobbook book = loaded({4, 1});
        const std::size_t before = book.log().size();
        Runs rows;
        bool disconnect = false;
        for (const std::string& read : c.reads) {
            const Treceipt receipt = book.receive(1, read);
            for (const Tresultrow& row : receipt.rows) rows.push_back(row.row);
            disconnect = disconnect || receipt.disconnect;
        }
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(runs(book.clients()[0].inprogress), c.left) << c.name;
        EXPECT_EQ(runs(book.clients()[1].inprogress), Runs{5}) << c.name;
        EXPECT_EQ(disconnect, c.disconnect) << c.name;
        ASSERT_EQ(book.log().size() - before, c.drops.size()) << c.name;
        for (std::size_t k = 0; k < c.drops.size(); ++k) {
            const std::string& line = book.log()[before + k];
            EXPECT_EQ(line.rfind("Client #1", 0), 0u) << c.name << ": " << line;
            EXPECT_NE(line.find(c.drops[k]), std::string::npos) << c.name << ": " << line;
        }
    }
}

TEST(Jobbook, JunkLinesAreDroppedAndTheStreamReadsOn) {
    Tjobbook book = loaded({4});
    // A megabyte of arbitrary bytes, line feeds among them.
    std::string junk(1 << 20, '\0');
    std::uint32_t state = 6876;
    for (char& c : junk) {
        state = state * 134775813u + 1u;
        c = static_cast<char>(state >> 24);
    }
    std::size_t rows = 0;
    for (std::size_t at = 0; at < junk.size(); at += 1500) {
        const Treceipt receipt = book.receive(1, std::string_view(junk).substr(at, 1500));
        rows += receipt.rows.size();
        ASSERT_FALSE(receipt.disconnect);
    }
    EXPECT_EQ(rows, 0u);
    EXPECT_GT(book.log().size(), 100u);
    for (std::size_t k = 1; k < book.log().size(); ++k) {
        EXPECT_NE(book.log()[k].find("dropped"), std::string::npos);
        EXPECT_EQ(book.log()[k].find('\n'), std::string::npos);
        EXPECT_LT(book.log()[k].size(), 400u);
    }

    const Treceipt receipt = book.receive(1, std::string("\n").append(treeresult(3)).append("\n"));
    ASSERT_EQ(receipt.rows.size(), 1u);
    EXPECT_EQ(receipt.rows[0].row, 3);
    EXPECT_EQ(runs(book.clients()[0].inprogress), (Runs{1, 2, 4}));
}

}  // namespace
}  // namespace varno
