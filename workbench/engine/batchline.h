#pragma once
// A batch line: one learner on one dataset with one set of options, run
// either on random half splits of the dataset's data file or on a range of
// its stored splits. The batch wizard writes it, the batch runner runs it and
// a client's job carries it as it stands.
//
// Every field is ended by ";": the learner letter, the data-set index, then
// (all learners but N) the overfitting criterion in thousandths, the
// partition merit, "T"/"F" for the class weights by ratio and for
// post-pruning, then the learner's own fields, then the run mode: "R", the
// number of repetitions and "Y"/"N" for storing each half split, or "S" and
// the split range "a-b". The learner table says which fields each learner's
// lines carry.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run/options.h"
#include "workbench/engine/learnertable.h"
#include "platform/status.h"

namespace varno {

enum class Trunmode { random, stored };

struct Tbatchline {
    std::string text;                  // the line as it stands
    char letter = 'N';
    std::int32_t datasetindex = 0;     // position in the sorted list of catalogue sections
    TOptions options;                  // the option values in force once the line is set
    Trunmode mode = Trunmode::stored;
    std::int32_t repetitions = 0;      // random: the number of half splits
    bool savesplits = false;           // random: each half split is stored as a split
    std::int32_t firstsplit = 0;       // stored: the range of split numbers
    std::int32_t lastsplit = 0;

    bool operator==(const Tbatchline&) const = default;
};

// A tolerance of the coordinate search ("Epsilon"): a number from 0 up.
inline bool istolerance(double value) { return value >= 0.0; }

// The position of the run-mode field in a line of the learner letter; -1 for
// a text that is no learner letter.
int runmodefield(char letter);

// Parses the line and checks every field against the limits of the control
// that sets the same option (the data-set index against the number of
// datasets in the catalogue) before anything is taken from it. The option
// values the line does not carry are those of current. On failure the
// message names the first wrong field and line is left as it was.
Status parsebatchline(std::string_view text, const TOptions& current, std::int32_t datasetcount, Tbatchline& line);

// Whether the line's learner is among the letters that can run; the failure
// names the learner.
Status runnable(const Tbatchline& line, std::string_view runnableletters);

}  // namespace varno
