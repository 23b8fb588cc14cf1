/*
 * Checks two helpers that spread work over threads: one runs a pair of callables, the other calls
 * one callable for each index. The failing callables throw texts that name the thrower, so the
 * caught text tells which of several failures reached the caller.
 */
#include "platform/sidebyside.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace varno {
namespace {

TEST(Sidebyside, DoesTheFirstOnAHelperAndTheSecondOnTheCallingThread) {
    std::thread::id first, second;
    sidebyside([&] { first = std::this_thread::get_id(); }, [&] { second = std::this_thread::get_id(); });
    EXPECT_EQ(second, std::this_thread::get_id());
    // A default id stands for no thread, so this shows that the first callable ran at all.
    EXPECT_NE(first, std::thread::id());
    EXPECT_NE(first, second);
}

TEST(Sidebyside, TheCallerGetsTheFailureThatCameFirstInOrder) {
    struct Case {
        bool firstfails, secondfails;
        std::string caught;
    };
    for (const Case& c : {Case{true, true, "first"}, Case{false, true, "second"}, Case{true, false, "first"},
                          Case{false, false, ""}}) {
        bool seconddone = false;
        std::string caught;
        try {
            sidebyside(
                [&] {
                    if (c.firstfails) throw std::runtime_error("first");
                },
                [&] {
                    // Set before the throw, so the flag also proves that the second callable ran
                    // when it or the first one fails.
                    seconddone = true;
                    if (c.secondfails) throw std::runtime_error("second");
                });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, c.caught) << c.firstfails << c.secondfails;
        EXPECT_TRUE(seconddone);
    }
}

TEST(Inparts, DoesEveryPartOnceAndTheLowestFailingPartsFailureReachesTheCaller) {
    for (const std::size_t parts : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
        std::vector<int> done(parts, 0);
        // Each part touches only its own element, so the count needs no lock.
        inparts(parts, [&](std::size_t i) { ++done[i]; });
        EXPECT_EQ(done, std::vector<int>(parts, 1));
    }
    std::string caught;
    try {
        inparts(6, [](std::size_t i) {
            if (i == 2 || i == 4) throw std::runtime_error(std::to_string(i));
        });
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
    // Parts 2 and 4 both throw; the lower index wins, whichever throws earlier in time.
    EXPECT_EQ(caught, "2");
}

}  // namespace
}  // namespace varno
