#include "workbench/engine/runparameter.h"

#include "platform/numbertext.h"
#include "workbench/engine/learnertable.h"

namespace varno {
namespace {

constexpr std::array<std::pair<char, int>, 6> kMethodpages = {
    {{'I', 4}, {'C', 5}, {'G', 6}, {'M', 7}, {'E', 8}, {'L', 9}}};

bool batchline(const TRunparameter& answers) { return answers.mode == Twizardmode::batchline; }
bool nearestmean(const TRunparameter& answers) { return answers.method == 'N'; }

// After the learner's options: the way to run for a batch line, the results
// to compare for a column.
int lastpage(const TRunparameter& answers) { return batchline(answers) ? kRunpage : kResultspage; }

std::string flag(bool value) { return value ? "T" : "F"; }
std::string whole(std::int32_t value) { return formatint(value); }
std::string real(double value) { return formatgeneral(value, 15); }

// The learner's own fields, in the order its batch lines carry them.
std::string learnerfields(const TRunparameter& a) {
    switch (a.method) {
        case 'I': return whole(a.splitno) + ";";
        case 'C': return real(a.epsilon) + ";" + whole(a.featureselection) + ";";
        case 'G': return whole(a.populationsize) + ";" + whole(a.runsize) + ";" + whole(a.forestsize) + ";";
        case 'M': return whole(a.populationsize) + ";" + whole(a.runsize) + ";";
        case 'E':
            return whole(a.classselection) + ";" + real(a.learningrate) + ";" + whole(a.layered) + ";" +
                   whole(a.runsize) + ";";
        case 'L': return whole(a.classselection) + ";" + flag(a.pcaalways) + ";";
        default: return {};
    }
}

}  // namespace

int methodpage(char letter) {
    for (const auto& [method, page] : kMethodpages)
        if (method == letter) return page;
    return 0;
}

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
    if (learnernumber(std::string_view(&a.method, 1)) < 0) return {};
    std::string line = std::string(1, a.method) + ";" + whole(a.dataset) + ";";
    if (!nearestmean(a))
        line += whole(a.overfitting) + ";" + whole(a.partitionmerit) + ";" + flag(a.withratio) + ";" +
                flag(a.postpruning) + ";";
    line += learnerfields(a);
    if (a.selected)
        line += "S;" + a.between + ";";
    else
        line += "R;" + whole(a.runcount) + ";" + (a.savefile ? "Y" : "N") + ";";
    return line;
}

}  // namespace varno
