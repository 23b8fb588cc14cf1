/*
 * Steers the batch wizard from page to page and turns its answers into a batch line. The routes
 * depend only on the page, the mode and the learner letter, so a page added to the way forward
 * needs its place in the way back too. The line is made in two steps: the answers are copied into
 * a TOptions, then the field tables of the learner pick values out of it and format them.
 */
#include "workbench/engine/runparameter.h"

#include <cmath>
#include <span>
#include <variant>

#include "core/run/options.h"
#include "platform/numbertext.h"
#include "workbench/engine/learnertable.h"

namespace varno {
namespace {

// A learner that passes through the tree page needs an entry here, or Next leads from that page to
// 0.
constexpr std::array<std::pair<char, int>, 6> kMethodpages = {
    {{'I', 4}, {'C', 5}, {'G', 6}, {'M', 7}, {'E', 8}, {'L', 9}}};

bool batchline(const TRunparameter& answers) { return answers.mode == Twizardmode::batchline; }
bool nearestmean(const TRunparameter& answers) { return growsnotree(answers.method); }

// After the learner's options: the way to run for a batch line, the results
// to compare for a column.
int lastpage(const TRunparameter& answers) { return batchline(answers) ? kRunpage : kResultspage; }

// The option values the answers stand for; the pages share population and
// run size among the learners that have them.
TOptions answeredoptions(const TRunparameter& a) {
    // One answer may fill several options: a run size of 50 sets three of them, and the line
    // carries just those the learner's field tables name.
    TOptions o;
    o.overfitting = a.overfitting / 1000.0;
    o.partitionmerit = a.partitionmerit;
    o.withratio = a.withratio;
    o.postpruning = a.postpruning;
    o.splitno = a.splitno;
    o.epsilon = a.epsilon;
    o.featureselection = a.featureselection;
    o.geneticpopulation = o.multigeneticpopulation = a.populationsize;
    o.geneticrunsize = o.multigeneticrunsize = o.neuralrunsize = a.runsize;
    o.forestsize = a.forestsize;
    o.ldaclassselection = o.neuralclassselection = a.classselection;
    o.pcaalways = a.pcaalways;
    o.learningrate = a.learningrate;
    o.neurallayered = a.layered;
    return o;
}

// The field as the batch runner reads it back.
std::string fieldtext(const Tbatchfield& field, const TOptions& o) {
    // The kind must agree with the member pointer type held in target, since std::get throws on a
    // mismatch.
    switch (field.kind) {
        case Tbatchfield::whole: return formatint(o.*std::get<std::int32_t TOptions::*>(field.target));
        case Tbatchfield::thousandths:
            // 125 thousandths are held as 0.125 and come back as 125. Rounding keeps a product
            // just below a whole number from losing one.
            return formatint(std::lround(o.*std::get<double TOptions::*>(field.target) * 1000.0));
        case Tbatchfield::real:
        case Tbatchfield::tolerance: return formatgeneral(o.*std::get<double TOptions::*>(field.target), 15);
        case Tbatchfield::flag: return o.*std::get<bool TOptions::*>(field.target) ? "T" : "F";
    }
    return {};
}

std::string fieldstext(std::span<const Tbatchfield> fields, const TOptions& o) {
    // The last field gets its ";" too, so the pieces of a line join without separators and an
    // empty list adds nothing.
    std::string text;
    for (const Tbatchfield& field : fields) text += fieldtext(field, o) + ";";
    return text;
}

}  // namespace

int methodpage(char letter) {
    for (const auto& [method, page] : kMethodpages)
        if (method == letter) return page;
    return 0;
}

// With 'C' a batch line goes through pages 1, 2, 3, 5, 10 and a results column through 1, 3, 5,
// 11.
int nextpage(int page, const TRunparameter& answers) {
    switch (page) {
        case kMethodpage:
            if (batchline(answers)) return kDatasetpage;
            return nearestmean(answers) ? kResultspage : kTreepage;
        case kDatasetpage: return nearestmean(answers) ? lastpage(answers) : kTreepage;
        case kTreepage: return methodpage(answers.method);
        default: return page >= 4 && page <= 9 ? lastpage(answers) : 0;
    }
}

int backpage(int page, const TRunparameter& answers) {
    switch (page) {
        case kMethodpage: return 0;
        case kDatasetpage: return kMethodpage;
        case kTreepage: return batchline(answers) ? kDatasetpage : kMethodpage;
        case kRunpage:
        case kResultspage: return methodpage(answers.method);
        default: return page >= 4 && page <= 9 ? kTreepage : 0;
    }
}

std::string wizardbatchline(const TRunparameter& a) {
    const Tlearnerkind* kind = learnertable().byletter(a.method);
    if (!kind) return {};
    const TOptions options = answeredoptions(a);
    std::string line = std::string(1, a.method) + ";" + formatint(a.dataset) + ";";
    if (kind->treefields) line += fieldstext(treebatchfields(), options);
    line += fieldstext(kind->fields, options);
    // The line ends as "S;1-5;" or "R;10;Y;"; runcount and savefile count only for random splits.
    if (a.selected)
        line += "S;" + a.between + ";";
    else
        line += "R;" + formatint(a.runcount) + ";" + (a.savefile ? "Y" : "N") + ";";
    return line;
}

}  // namespace varno
