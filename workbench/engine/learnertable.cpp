#include "workbench/engine/learnertable.h"

#include <array>
#include <stdexcept>

#include "learners/geneticid3.h"
#include "learners/idtree.h"
#include "learners/nearestmin.h"

namespace varno {
namespace {

Runptr<> makeidtree(const Runlinks& links, const TOptions&) { return makerun<TIdtree>(links); }
Runptr<> makenearestmin(const Runlinks& links, const TOptions&) { return makerun<TNearestmin>(links); }
Runptr<> makegeneticid3(const Runlinks& links, const TOptions& options) {
    return makerun<TGeneticID3>(links, options.geneticrunsize, options.geneticpopulation, options.forestsize);
}

const std::array<Tlearnerkind, kLearnercount> kLearners = {{
    {'I', "-Idtree-", false, &makeidtree},
    {'N', "-Nearestmean-", false, &makenearestmin},
    {'C', "-Cart-", true, nullptr},
    {'G', "-Geneticid3-", false, &makegeneticid3},
    {'M', "-Multigenetic-", true, nullptr},
    {'L', "-LDA-", true, nullptr},
    {'E', "-Neural-", true, nullptr},
}};

}  // namespace

std::uint8_t learnerindex(int number) {
    if (number < 1 || number > kLearnercount) throw std::out_of_range("no learner has this number");
    return static_cast<std::uint8_t>(number - 1);
}

int learnernumber(std::string_view s) {
    int number = -1;
    for (std::size_t i = 0; i < learnerletters.size(); ++i)
        if (s == learnerletters.substr(i, 1)) number = static_cast<int>(i) + 1;
    return number;
}

const Tlearnerkind& learnerkind(int index) {
    if (index < 0 || index >= kLearnercount) throw std::out_of_range("no learner has this index");
    return kLearners[static_cast<std::size_t>(index)];
}

std::string runnableletters() {
    std::string letters;
    for (const Tlearnerkind& kind : kLearners)
        if (kind.built()) letters += kind.letter;
    return letters;
}

}  // namespace varno
