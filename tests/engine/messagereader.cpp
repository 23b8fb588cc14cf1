/*
 * Feeds byte chunks to a reader that cuts them into messages at line feeds, and checks that the
 * cuts don't depend on how the bytes were split over reads. Each feed returns the messages
 * completed by that read, and the reader holds the unfinished rest for the next one. A cap bounds
 * a message; once it is overrun, the reader gives out nothing more. The last test sends messages
 * through framed and back through the reader.
 */
#include "workbench/engine/messagereader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace varno {
namespace {

using Texts = std::vector<std::string>;

TEST(Messagereader, CutsBytesIntoMessagesWhateverTheReads) {
    struct Case {
        const char* name;
        Texts reads;
        Texts messages;
        // Bytes still waiting for their line feed after the last read: \"a\nbc\" gives out a and
        // holds 2.
        std::size_t held;
    };
    const Case cases[] = {
        {"one", {"1;2;3\n"}, {"1;2;3"}, 0},
        {"two in one read", {"a;1\nb;2\n"}, {"a;1", "b;2"}, 0},
        {"split across reads", {"@;3;", "2;I;0", ";\n"}, {"@;3;2;I;0;"}, 0},
        {"byte by byte", {"x", ";", "y", "\n"}, {"x;y"}, 0},
        {"CR LF", {"a\r\nb\r\n"}, {"a", "b"}, 0},
        {"CR and LF in two reads", {"a\r", "\n"}, {"a"}, 0},
        {"a CR inside a message stays", {"a\rb\n"}, {"a\rb"}, 0},
        {"unterminated", {"1;2;3"}, {}, 5},
        {"one done, the next begun", {"a\nbc"}, {"a"}, 2},
        {"empty lines carry nothing", {"\n\r\n\n"}, {}, 0},
    };
    for (const Case& c : cases) {
        Tmessagereader reader;
        Texts messages;
        for (const std::string& read : c.reads)
            for (std::string& message : reader.feed(read)) messages.push_back(std::move(message));
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(reader.held(), c.held) << c.name;
        EXPECT_FALSE(reader.overrun()) << c.name;
    }
}

TEST(Messagereader, PeerOverrunningTheCapIsCutOff) {
    struct Case {
        const char* name;
        Texts reads;
        Texts messages;
        bool overrun;
    };
    const Case cases[] = {
        {"exactly the cap", {"12345678\n"}, {"12345678"}, false},
        {"the cap, then its CR", {"1234567\r\n"}, {"1234567"}, false},
        {"one beyond in one read", {"123456789"}, {}, true},
        {"one beyond over reads", {"1234", "5678", "9"}, {}, true},
        {"messages before the overrun are kept", {"ok\n123456789\n"}, {"ok"}, true},
        {"nothing read after the overrun", {"123456789", "a\n"}, {}, true},
    };
    for (const Case& c : cases) {
        // With a cap of 8, eight characters before the line feed pass and a ninth overruns, even
        // when it comes in a later read. In the row with a CR, seven characters and the CR make up
        // the eight bytes.
        Tmessagereader reader(8);
        Texts messages;
        for (const std::string& read : c.reads)
            for (std::string& message : reader.feed(read)) messages.push_back(std::move(message));
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(reader.overrun(), c.overrun) << c.name;
        if (c.overrun) {
            // An overrun drops the bytes gathered so far, so the unfinished message takes no more
            // room.
            EXPECT_EQ(reader.held(), 0u) << c.name;
        }
    }
}

TEST(Messagereader, FramedMessagesReadBackAsSent) {
    const Texts sent = {"@;1;1;I;0;50;0;F;F;1;S;1-5;", "1;2;1;1;45/50;0.27;7/4", "1;1;2;1;40/50;0,05"};
    std::string stream;
    for (const std::string& message : sent) stream += framed(message);
    EXPECT_EQ(framed("a;b"), "a;b\n");

    Tmessagereader reader;
    Texts read;
    // Steps of five bytes fall across the message ends. The first message is 27 bytes and its line
    // feed, so the sixth read, bytes 25 to 29, ends it and also brings the first two bytes of the
    // second.
    for (std::size_t at = 0; at < stream.size(); at += 5)
        for (std::string& message : reader.feed(std::string_view(stream).substr(at, 5))) read.push_back(message);
    EXPECT_EQ(read, sent);

    // A line feed inside a message would reach the other side as two messages, so framed throws
    // instead of sending it.
    EXPECT_THROW(framed("a\nb"), std::invalid_argument);
}

}  // namespace
}  // namespace varno
