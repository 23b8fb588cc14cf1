#pragma once
// The seven learners by their letters "INCGMLE". A letter's position from 1
// is its learner number (the Tag of its page's Dataset list, tool buttons,
// curve panels and scatter box); the number less one is its learner index
// 0..6, which indexes every per-learner array of the window. Each entry says
// how a run of the learner is made and named; a learner not built yet has
// no maker, and nothing runs it. Every run ends through the one end handler,
// which has its family publish it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run/options.h"
#include "core/run/runtype.h"

namespace varno {

inline constexpr std::string_view learnerletters = "INCGMLE";
inline constexpr int kLearnercount = static_cast<int>(learnerletters.size());

// Learner number 1..7 to learner index 0..6; std::out_of_range otherwise.
std::uint8_t learnerindex(int number);

// The position from 1 of the last one-letter text of learnerletters that
// equals s exactly ("i" is none); -1 when none does.
int learnernumber(std::string_view s);

struct Tlearnerkind {
    char letter;
    std::string_view runtag;       // what every run name of the learner starts with
    // Nominal features expanded one-hot and the training set z-scored before
    // the run starts.
    bool multivariate;
    // A run of the learner, not started, its constructor arguments read from
    // options now; null while the learner is not built.
    Runptr<> (*make)(const Runlinks& links, const TOptions& options);

    bool built() const { return make != nullptr; }
};

// The learner of index 0..6; std::out_of_range otherwise.
const Tlearnerkind& learnerkind(int index);

// The letters whose learners are built, in the order of learnerletters.
std::string runnableletters();

}  // namespace varno
