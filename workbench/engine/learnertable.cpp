/*
 * Builds the table that ties each learner letter to its batch-line fields, flags and maker, and
 * answers lookups on it. A letter goes through learnernumber, which gives a number from 1, and
 * then through learnerindex, which turns that into an array index. The free functions at the end
 * work on one shared constant table; a table with another maker is a separate copy.
 */
#include "workbench/engine/learnertable.h"

#include <stdexcept>
#include <utility>

#include "learners/cart.h"
#include "learners/geneticid3.h"
#include "learners/idtree.h"
#include "learners/lda.h"
#include "learners/multigenetic.h"
#include "learners/nearestmin.h"
#include "learners/neural.h"

namespace varno {
namespace {

// The wizard writes an overfitting criterion from 0, the Options page's
// control starts at 1: both stand.
const std::array<Tbatchfield, 4> kTreefields = {{
    {"overfitting criterion", Tbatchfield::thousandths, 0, 1000, &TOptions::overfitting},
    {"partition merit", Tbatchfield::whole, 0, 2, &TOptions::partitionmerit},
    {"with ratio", Tbatchfield::flag, 0, 0, &TOptions::withratio},
    {"post-pruning", Tbatchfield::flag, 0, 0, &TOptions::postpruning},
}};

// A Tlearnerkind keeps just a span over its field array, so these arrays must outlive the tables,
// copies made by with included.
const std::array<Tbatchfield, 1> kIdtreefields = {{
    {"split number", Tbatchfield::whole, 1, 5, &TOptions::splitno},
}};
const std::array<Tbatchfield, 2> kCartfields = {{
    {"epsilon", Tbatchfield::tolerance, 0, 0, &TOptions::epsilon},
    {"feature selection", Tbatchfield::whole, 0, 1, &TOptions::featureselection},
}};
// The order of the rows is the order of the fields in the batch line, so moving a row changes how
// lines are read.
const std::array<Tbatchfield, 3> kGeneticfields = {{
    {"population size", Tbatchfield::whole, 4, 120, &TOptions::geneticpopulation},
    {"run size", Tbatchfield::whole, 1, 500, &TOptions::geneticrunsize},
    {"forest size", Tbatchfield::whole, 0, 10, &TOptions::forestsize},
}};
const std::array<Tbatchfield, 2> kMultigeneticfields = {{
    {"population size", Tbatchfield::whole, 4, 120, &TOptions::multigeneticpopulation},
    {"run size", Tbatchfield::whole, 1, 500, &TOptions::multigeneticrunsize},
}};
const std::array<Tbatchfield, 2> kLdafields = {{
    {"class selection", Tbatchfield::whole, 0, 4, &TOptions::ldaclassselection},
    {"PCA always", Tbatchfield::flag, 0, 0, &TOptions::pcaalways},
}};
// The wizard offers run sizes 1 to 100, the Multineural page 10 to 500.
const std::array<Tbatchfield, 4> kNeuralfields = {{
    {"class selection", Tbatchfield::whole, 0, 4, &TOptions::neuralclassselection},
    {"learning rate", Tbatchfield::real, 0, 0, &TOptions::learningrate},
    {"layered", Tbatchfield::whole, 0, 3, &TOptions::neurallayered},
    {"run size", Tbatchfield::whole, 1, 500, &TOptions::neuralrunsize},
}};

// Both this maker and the next leave the options unused; the parameter stays because Learnermaker
// calls each maker with links and options.
Runptr<> makeidtree(const Runlinks& links, const TOptions&) { return makerun<TIdtree>(links); }
Runptr<> makenearestmin(const Runlinks& links, const TOptions&) { return makerun<TNearestmin>(links); }
// The run size goes before the population size, the reverse of their order in kGeneticfields. Both
// options have the same type, so the compiler would not object to a swap.
Runptr<> makegeneticid3(const Runlinks& links, const TOptions& options) {
    return makerun<TGeneticID3>(links, options.geneticrunsize, options.geneticpopulation, options.forestsize);
}
Runptr<> makecart(const Runlinks& links, const TOptions& options) {
    return makerun<TCart>(links, options.featureselection, options.epsilon);
}
Runptr<> makelda(const Runlinks& links, const TOptions& options) {
    return makerun<TLDA>(links, options.ldaclassselection, options.pcaalways);
}
Runptr<> makemultigenetic(const Runlinks& links, const TOptions& options) {
    return makerun<TMultigenetic>(links, options.multigeneticrunsize, options.multigeneticpopulation);
}
// The learning rate goes last here, though it is the second field in kNeuralfields.
Runptr<> makeneural(const Runlinks& links, const TOptions& options) {
    return makerun<TNeural>(links, options.neuralclassselection, options.neurallayered, options.neuralrunsize,
                            options.learningrate);
}

// Each row follows the member order of Tlearnerkind. The two flags are multivariate and then
// treefields, both bool, so exchanging them would compile: 'I' and 'G' have just the second set,
// 'N' has neither.
std::array<Tlearnerkind, kLearnercount> programlearners() {
    return {{
        {'I', "-Idtree-", "Id Tree", false, true, kIdtreefields, &makeidtree},
        {'N', "-Nearestmean-", "Nearest Mean", false, false, {}, &makenearestmin},
        {'C', "-Cart-", "Cart", true, true, kCartfields, &makecart},
        {'G', "-Geneticid3-", "GeneticID3", false, true, kGeneticfields, &makegeneticid3},
        {'M', "-Multigenetic-", "MultiGenetic", true, true, kMultigeneticfields, &makemultigenetic},
        {'L', "-LDA-", "LDA", true, true, kLdafields, &makelda},
        {'E', "-Neural-", "Multineural", true, true, kNeuralfields, &makeneural},
    }};
}

}  // namespace

std::span<const Tbatchfield> treebatchfields() { return kTreefields; }

// Number 1 gives 0 and 7 gives 6. The check has to precede the cast, which would turn number 0
// into index 255.
std::uint8_t learnerindex(int number) {
    if (number < 1 || number > kLearnercount) throw std::out_of_range("no learner has this number");
    return static_cast<std::uint8_t>(number - 1);
}

// Compares s with each one-letter piece, so "C" gives 3, while an empty text or one of two letters
// equals no piece and gives -1.
int learnernumber(std::string_view s) {
    int number = -1;
    for (std::size_t i = 0; i < learnerletters.size(); ++i)
        if (s == learnerletters.substr(i, 1)) number = static_cast<int>(i) + 1;
    return number;
}

// GeneticID3 has its run mode in field 2 + 4 + 3 = 9, Nearest Mean in field 2.
int Tlearnerkind::runmodefield() const {
    return static_cast<int>(2 + (treefields ? kTreefields.size() : 0) + fields.size());
}

Tlearnertable::Tlearnertable(std::array<Tlearnerkind, kLearnercount> kinds) : kinds_(std::move(kinds)) {
    // byletter and with reach a learner by its letter's position and compare no letters
    // themselves, so a row out of place would hand out the wrong learner.
    for (std::size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].letter != learnerletters[i])
            throw std::logic_error("a learner table lists its learners out of the order of their letters");
}

// Takes the index from 0, not the learner number from 1: index 2 is the learner of letter 'C'.
const Tlearnerkind& Tlearnertable::at(int index) const {
    if (index < 0 || index >= kLearnercount) throw std::out_of_range("no learner has this index");
    return kinds_[static_cast<std::size_t>(index)];
}

// The pointer leads into this table's own array and is valid only while the table lives. Letters
// match exactly, so 'c' gives null.
const Tlearnerkind* Tlearnertable::byletter(char letter) const {
    const int number = learnernumber(std::string_view(&letter, 1));
    return number < 0 ? nullptr : &kinds_[learnerindex(number)];
}

std::string Tlearnertable::runnableletters() const {
    std::string letters;
    for (const Tlearnerkind& kind : kinds_)
        if (kind.built()) letters += kind.letter;
    return letters;
}

// Changes a copy, so this table keeps its maker. Tag, caption, flags and fields carry over; an
// empty maker makes the learner count as not built and drops its letter from runnableletters.
Tlearnertable Tlearnertable::with(char letter, Learnermaker make) const {
    const int number = learnernumber(std::string_view(&letter, 1));
    if (number < 0) throw std::logic_error("a learner is replaced by a text that is no learner letter");
    Tlearnertable table = *this;
    Tlearnerkind& kind = table.kinds_[learnerindex(number)];
    kind.make = std::move(make);
    return table;
}

const Tlearnertable& learnertable() {
    // A local static is built at the first call, and once even if several threads arrive together.
    static const Tlearnertable table(programlearners());
    return table;
}

const Tlearnerkind& learnerkind(int index) { return learnertable().at(index); }

std::string runnableletters() { return learnertable().runnableletters(); }

std::string learnercaption(char letter) {
    const Tlearnerkind* kind = learnertable().byletter(letter);
    return kind ? std::string(kind->caption) : std::string();
}

// False has two meanings, a learner that grows trees or a letter of no learner, so it does not
// show that the letter is known.
bool growsnotree(char letter) {
    const Tlearnerkind* kind = learnertable().byletter(letter);
    return kind && !kind->treefields;
}

}  // namespace varno
