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
    EXPECT_EQ(Texts(book.log().begin(), book.log().end()), (Texts{"Client #1 connected with IP number:10.0.0.1",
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

TEST(Jobbook, AFewJunkLinesAreDroppedAndTheStreamReadsOn) {
    Tjobbook book = loaded({4});
    const std::size_t before = book.log().size();
    const std::string junk = "x\n\n\x01\x7f;;\n1;2;3\n";
    const Treceipt receipt = book.receive(1, junk + treeresult(3) + "\n");
    EXPECT_FALSE(receipt.disconnect);
    ASSERT_EQ(receipt.rows.size(), 1u);
    EXPECT_EQ(receipt.rows[0].row, 3);
    EXPECT_EQ(runs(book.clients()[0].inprogress), (Runs{1, 2, 4}));
    // Control bytes show in the log as what they are.
    ASSERT_EQ(book.log().size() - before, 3u);
    EXPECT_EQ(book.log()[before + 1].rfind("Client #1: \"\\x01\\x7F;;\" dropped", 0), 0u) << book.log()[before + 1];
}

// 100,000 junk lines in one read: a few are logged, the client is cut off
// after kMostmalformed, and nothing it sends later is read.
TEST(Jobbook, AFloodOfJunkLinesClosesTheConnection) {
    Tjobbook book = loaded({4, 1});
    const std::size_t before = book.log().size();
    std::string flood;
    for (int i = 0; i < 100000; ++i) flood += "x\n";
    Treceipt receipt = book.receive(1, flood);
    EXPECT_TRUE(receipt.disconnect);
    EXPECT_TRUE(receipt.rows.empty());
    EXPECT_EQ(book.clients()[0].malformed, kMostmalformed);
    const Texts lines(book.log().begin() + static_cast<std::ptrdiff_t>(before), book.log().end());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLoggeddrops) + 1);
    for (std::size_t k = 0; k < static_cast<std::size_t>(kLoggeddrops); ++k)
        EXPECT_EQ(lines[k].rfind("Client #1: \"x\" dropped", 0), 0u) << lines[k];
    EXPECT_EQ(lines.back(), "Client #1 sent 20 messages that are no answer; its connection is closed.");

    receipt = book.receive(1, treeresult(1) + "\n");
    EXPECT_TRUE(receipt.disconnect);
    EXPECT_TRUE(receipt.rows.empty());

    // Its jobs go to the other client; the count of what it sent is logged.
    book.disconnect(1);
    EXPECT_EQ(book.log()[before + lines.size()],
              "Client #1 sent 20 messages that could not be taken; the first 3 are logged.");
    EXPECT_EQ(runs(book.clients()[0].pending), (Runs{1, 2, 3, 4}));

    // Answers that are well formed but stray are counted, never cut off.
    Tjobbook stray = loaded({1});
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(stray.receive(1, treeresult(7) + "\n").disconnect);
    EXPECT_EQ(stray.clients()[0].dropped, 100);
    EXPECT_EQ(stray.clients()[0].malformed, 0);
}

// The log keeps its latest lines only, however many a peer causes.
TEST(Jobbook, TheLogKeepsItsLatestLines) {
    Tjobbook book;
    for (Connectionid c = 1; c <= kLoglines; ++c) {
        book.connect(c, "10.0.0.1");
        book.disconnect(c);
    }
    EXPECT_EQ(book.logwritten(), 2 * kLoglines);
    ASSERT_EQ(book.log().size(), kLoglines);
    EXPECT_EQ(book.log().front(), "Client #1 connected with IP number:10.0.0.1");
    EXPECT_EQ(book.log().back(), "Client #1disconnected with IP number:10.0.0.1");
}

// A client that cannot run a job answers with why: the job is done, its row
// says so, and room is made for the jobs waiting.
TEST(Jobbook, AFailureAnswersTheJob) {
    Tjobbook book = loaded({20});
    book.queue(job(21));
    ASSERT_EQ(runs(book.waiting()), Runs{21});
    const std::size_t before = book.log().size();

    Treceipt receipt = book.receive(1, "0;5;3;The file /data/iris/RUN3.tra could not be read; no run.\n");
    ASSERT_EQ(receipt.rows.size(), 1u);
    EXPECT_EQ(receipt.rows[0].row, 5);
    EXPECT_EQ(receipt.rows[0].cells,
              (std::vector<Batchcell>{"3", "Failed: The file /data/iris/RUN3.tra could not be read; no run.", "",
                                      ""}));
    EXPECT_EQ(book.clients()[0].received, 1);
    EXPECT_EQ(book.clients()[0].inprogress.size(), 19u);
    EXPECT_EQ(book.log()[before],
              "Client #1 could not run run 5 on split 3: The file /data/iris/RUN3.tra could not be read; no run.");
    EXPECT_TRUE(book.waiting().empty());
    EXPECT_EQ(runs(book.clients()[0].pending), Runs{21});

    // A failure for a run not out there, for another split, or malformed.
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {{"0;25;13;again\n", "run 25 was not sent to it or is answered already"},
                          {"0;6;4;split\n", "run 6 was sent for split 3"},
                          {"0;6;3;\n", "the reason (field 3 on) is empty"}};
    for (const Case& c : cases) {
        Tjobbook fresh = loaded({20});
        const std::size_t at = fresh.log().size();
        receipt = fresh.receive(1, c.text);
        EXPECT_TRUE(receipt.rows.empty()) << c.text;
        EXPECT_EQ(fresh.clients()[0].inprogress.size(), 20u) << c.text;
        ASSERT_EQ(fresh.log().size(), at + 1) << c.text;
        EXPECT_NE(fresh.log()[at].find(c.why), std::string::npos) << fresh.log()[at];
    }
}

}  // namespace
}  // namespace varno
