/*
 * While a Heldmessages object lives, messages told on its own thread collect in its list instead
 * of reaching the installed prompter, and other threads' messages still go straight through.
 */
#include "core/run/prompter.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/run/memoryerror.h"
#include "tests/support/recording_prompter.h"

namespace varno {
namespace {

using testing::RecordingPrompter;
using Texts = std::vector<std::string>;

TEST(Heldmessages, HoldTheirThreadsMessagesUntilToldWhileOtherThreadsTellTheirsAtOnce) {
    RecordingPrompter boxes;
    Texts outer, inner;
    {
        Heldmessages held;
        prompter().message("first");
        {
            Heldmessages nested;
            prompter().message("nested");
            // Both lists are copied out while their holders live, because the assertions come
            // after the holders are gone.
            inner = nested.messages;
        }
        // The join fixes the order: this message is shown before any held one is told, so it heads
        // the final list.
        std::thread([] { prompter().message("from another thread"); }).join();
        prompter().message("second");
        outer = held.messages;
    }
    EXPECT_EQ(boxes.messages, Texts{"from another thread"});
    EXPECT_EQ(inner, Texts{"nested"});
    EXPECT_EQ(outer, (Texts{"first", "second"}));
    tell(outer);
    prompter().message("after");
    EXPECT_EQ(boxes.messages, (Texts{"from another thread", "first", "second", "after"}));
}

TEST(Heldmessages, AnAllocationFailureGoesBackToTheWaitingThreadAndQuestionsAreRefused) {
    RecordingPrompter boxes;
    int exits = 0;
    const Exithandler previous = setexithandler([&](int) { ++exits; });
    {
        Heldmessages held;
        // The failure is not shown here and the program not ended here: the
        // thread that waits for the work does both.
        EXPECT_THROW(outofmemory(), std::bad_alloc);
        EXPECT_THROW(prompter().confirm("Go on?"), std::logic_error);
        EXPECT_THROW(prompter().input("Name?", "x"), std::logic_error);
        EXPECT_TRUE(held.messages.empty());
    }
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(boxes.messages.empty());
    // With no holder left on this thread, the same call shows its message and calls the exit
    // handler, and it returns here because that handler only counts.
    outofmemory();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(boxes.messages, Texts{kOutofmemory});
    setexithandler(previous);
}

}  // namespace
}  // namespace varno
