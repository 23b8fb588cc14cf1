#pragma once
// The batch wizard's answers, and the way through its pages. One record lives
// as long as the program and is never reset: every field keeps the last
// value a page stored into it, so a second pass through the wizard, and the
// results comparison after it, start from the earlier answers.
//
// The pages: 1 the learner, 2 the dataset, 3 the tree options, 4 to 9 one
// learner's own options (ID3, Cart, GeneticID3, MultiGenetic, Multineural,
// LDA), 10 the way to run, 11 which results to compare.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace varno {

enum class Twizardmode : std::int32_t { batchline = 0, resultscolumn = 1 };

struct TRunparameter {
    Twizardmode mode = Twizardmode::batchline;
    char method = 0;                   // learner letter
    std::int32_t dataset = 0;          // data-set index
    std::int32_t partitionmerit = 0;   // 0 information gain, 1 Gini index, 2 square root
    std::int32_t splitno = 0;
    bool withratio = false;
    std::int32_t overfitting = 0;      // in thousandths, 0..1000
    double epsilon = 0.0;
    bool pcaalways = false;
    bool postpruning = false;
    std::int32_t featureselection = 0; // 0 none, 1 Cart
    std::int32_t populationsize = 0;
    std::int32_t runsize = 0;
    std::int32_t forestsize = 0;
    std::int32_t classselection = 0;   // 0 exchange .. 3 selection
    double learningrate = 0.0;
    std::int32_t layered = 0;          // 0 uni, 1 multi, 2 uni+multi(f), 3 uni+multi(t)
    bool selected = false;             // stored splits; false: random half splits
    std::int32_t runcount = 0;
    std::string between;               // the split range as typed, "1-5"
    std::int32_t resultkind = 0;       // 0 accuracy, 1 nodes, 2 leaves, 3 time
    std::int32_t resultview = 0;       // 0 mean, 1 mean and spread
    bool savefile = false;             // random splits are stored
};

inline constexpr int kWizardpagecount = 11;
inline constexpr int kMethodpage = 1, kDatasetpage = 2, kTreepage = 3, kRunpage = 10, kResultspage = 11;

// The learners as the first page lists them, sorted by these names.
struct Twizardmethod {
    std::string_view name;
    char letter;
};
inline constexpr std::array<Twizardmethod, 7> wizardmethods = {{{"CART", 'C'},
                                                                {"GeneticID3", 'G'},
                                                                {"ID3", 'I'},
                                                                {"LDA", 'L'},
                                                                {"Multigenetic", 'M'},
                                                                {"Multineural", 'E'},
                                                                {"Nearest Mean", 'N'}}};

// The page of the learner's own options, 4 to 9; 0 for the nearest-mean
// classifier, which has none, and for no learner letter.
int methodpage(char letter);

// The page Next leads to from the page; 0 where there is none (page 10, and
// the results page).
int nextpage(int page, const TRunparameter& answers);
// The page Back leads to; 0 when Back closes the wizard (page 1 has no Back;
// pages 10 and 11 of the nearest-mean classifier, which has no page of its
// own, lead nowhere).
int backpage(int page, const TRunparameter& answers);

// The batch line of the answers, every field ended by ";": the letter and
// the data-set index, the tree fields unless the learner is the nearest-mean
// classifier, the learner's own fields in the order its lines carry them,
// then "R", the number of runs and "Y"/"N" for storing the splits, or "S"
// and the split range as typed. Real numbers are written with up to 15
// significant digits and the decimal separator in use. Empty for no
// learner letter.
std::string wizardbatchline(const TRunparameter& answers);

}  // namespace varno
