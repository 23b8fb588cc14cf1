#pragma once
// The seven learners by their letters "INCGMLE", and everything the workbench
// knows of each in one place: its letter, number, run tag, page caption,
// family, the fields of its batch lines and how a run of it is made and
// ended. The batch-line parser, the run driver, the client's jobs and the
// pages all read it.
//
// A letter's position from 1 is its learner number (the Tag of its page's
// Dataset list, tool buttons, curve panels and scatter box); the number less
// one is its learner index 0..6, which indexes every per-learner array of the
// window. A learner not built yet has no maker, and nothing runs it. Every
// run ends through the one end handler, which has its family publish it.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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

// One field of a batch line that sets an option, checked against the limits
// of the control that sets the same option. A whole number goes to an
// Integer option, thousandths to a fraction, a real number as it stands, a
// tolerance as a real number from 0 up (as its control takes it); a flag is
// True only for exactly "T".
struct Tbatchfield {
    enum Kind { whole, thousandths, real, tolerance, flag };
    const char* name;
    Kind kind;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::variant<std::int32_t TOptions::*, double TOptions::*, bool TOptions::*> target;
};

// Fields 2 to 5 of the line of every learner that grows a tree: the
// overfitting criterion in thousandths, the partition merit, "T"/"F" for the
// class weights by ratio and for post-pruning.
std::span<const Tbatchfield> treebatchfields();

// A run of the learner, not started, its constructor arguments read from the
// option values as they stand.
using Learnermaker = std::function<Runptr<>(const Runlinks& links, const TOptions& options)>;

struct Tlearnerkind {
    char letter;
    std::string_view runtag;       // what every run name of the learner starts with
    std::string_view caption;      // its page's caption ("Id Tree", "Nearest Mean", ...)
    // Nominal features expanded one-hot and the training set z-scored before
    // the run starts.
    bool multivariate;
    // Its lines carry the tree fields 2 to 5 (every learner but the
    // nearest-mean classifier).
    bool treefields;
    // Its own batch-line fields, in order, after the tree fields.
    std::span<const Tbatchfield> fields;
    // None while the learner is not built.
    Learnermaker make;

    bool built() const { return static_cast<bool>(make); }
    // The position of the run-mode field in the learner's batch lines: after
    // the letter, the data-set index, the tree fields and its own fields.
    int runmodefield() const;
};

// The seven learners in the order of learnerletters.
class Tlearnertable {
public:
    // Refused (logic_error) unless the letters are those of learnerletters in
    // their order.
    explicit Tlearnertable(std::array<Tlearnerkind, kLearnercount> kinds);

    // The learner of index 0..6; std::out_of_range otherwise.
    const Tlearnerkind& at(int index) const;
    // The learner of the letter; none for a text that is no learner letter.
    const Tlearnerkind* byletter(char letter) const;
    // The letters whose learners are built, in the order of learnerletters.
    std::string runnableletters() const;

    // The same table with the learner of the letter made as given (a test's
    // stand-in learner); logic_error for no learner letter.
    Tlearnertable with(char letter, Learnermaker make) const;

private:
    std::array<Tlearnerkind, kLearnercount> kinds_;
};

// The program's learners, as built.
const Tlearnertable& learnertable();

// Shorthands on the program's table: the learner of index 0..6
// (std::out_of_range otherwise), the letters that can run, and the page
// caption of a letter (empty for no learner letter).
const Tlearnerkind& learnerkind(int index);
std::string runnableletters();
std::string learnercaption(char letter);
// The learner of the letter grows no tree (the nearest-mean classifier):
// its lines carry no tree fields, the wizard asks it no tree options, and
// its results name no tree. False for no learner letter.
bool growsnotree(char letter);

}  // namespace varno
