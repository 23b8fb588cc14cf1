#include "workbench/engine/batchline.h"

#include <array>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

constexpr std::string_view kLetters = "INCGMLE";

// One field that sets an option, checked against its control's limits.
// Whole numbers go to an Integer option, thousandths to a fraction, reals
// as they stand; a flag is True only for exactly "T".
struct Tfieldspec {
    enum Kind { whole, thousandths, real, flag };
    const char* name;
    Kind kind;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::variant<std::int32_t TOptions::*, double TOptions::*, bool TOptions::*> target;
};

// Fields 2 to 5 of every learner but N. The wizard writes an overfitting
// criterion from 0, the Options page's control starts at 1: both stand.
const std::array<Tfieldspec, 4> kTreefields = {{
    {"overfitting criterion", Tfieldspec::thousandths, 0, 1000, &TOptions::overfitting},
    {"partition merit", Tfieldspec::whole, 0, 2, &TOptions::partitionmerit},
    {"with ratio", Tfieldspec::flag, 0, 0, &TOptions::withratio},
    {"post-pruning", Tfieldspec::flag, 0, 0, &TOptions::postpruning},
}};

const std::array<Tfieldspec, 1> kIdtreefields = {{
    {"split number", Tfieldspec::whole, 1, 5, &TOptions::splitno},
}};
const std::array<Tfieldspec, 2> kCartfields = {{
    {"epsilon", Tfieldspec::real, 0, 0, &TOptions::epsilon},
    {"feature selection", Tfieldspec::whole, 0, 1, &TOptions::featureselection},
}};
const std::array<Tfieldspec, 3> kGeneticfields = {{
    {"population size", Tfieldspec::whole, 4, 120, &TOptions::geneticpopulation},
    {"run size", Tfieldspec::whole, 1, 500, &TOptions::geneticrunsize},
    {"forest size", Tfieldspec::whole, 0, 10, &TOptions::forestsize},
}};
const std::array<Tfieldspec, 2> kMultigeneticfields = {{
    {"population size", Tfieldspec::whole, 4, 120, &TOptions::multigeneticpopulation},
    {"run size", Tfieldspec::whole, 1, 500, &TOptions::multigeneticrunsize},
}};
const std::array<Tfieldspec, 2> kLdafields = {{
    {"class selection", Tfieldspec::whole, 0, 4, &TOptions::ldaclassselection},
    {"PCA always", Tfieldspec::flag, 0, 0, &TOptions::pcaalways},
}};
// The wizard offers run sizes 1 to 100, the Multineural page 10 to 500.
const std::array<Tfieldspec, 4> kNeuralfields = {{
    {"class selection", Tfieldspec::whole, 0, 4, &TOptions::neuralclassselection},
    {"learning rate", Tfieldspec::real, 0, 0, &TOptions::learningrate},
    {"layered", Tfieldspec::whole, 0, 3, &TOptions::neurallayered},
    {"run size", Tfieldspec::whole, 1, 500, &TOptions::neuralrunsize},
}};

std::span<const Tfieldspec> learnerfields(char letter) {
    switch (letter) {
        case 'I': return kIdtreefields;
        case 'C': return kCartfields;
        case 'G': return kGeneticfields;
        case 'M': return kMultigeneticfields;
        case 'L': return kLdafields;
        case 'E': return kNeuralfields;
        default: return {};
    }
}

bool islearner(std::string_view text) { return text.size() == 1 && kLetters.find(text[0]) != std::string_view::npos; }

constexpr std::int32_t kMostrepetitions = 100;

class Fieldreader {
public:
    explicit Fieldreader(std::string_view text) : fields_(splitfields(text)) {}

    std::size_t count() const { return fields_.size(); }
    const std::string& at(std::size_t k) const { return fields_[k]; }

    // The field's text, or the failure that it is missing.
    Status present(std::size_t k, const char* name) const {
        if (k < fields_.size()) return Status::success();
        return Status::failure(label(k, name) + " is missing");
    }

    Status whole(std::size_t k, const char* name, std::int32_t low, std::int32_t high, std::int32_t& value) const {
        if (Status s = present(k, name); !s) return s;
        const std::optional<std::int32_t> number = parseint(fields_[k]);
        if (!number || *number < low || *number > high)
            return wrong(k, name, "not a whole number from " + formatint(low) + " to " + formatint(high));
        value = *number;
        return Status::success();
    }

    Status real(std::size_t k, const char* name, double& value) const {
        if (Status s = present(k, name); !s) return s;
        const std::optional<double> number = parsereal(fields_[k]);
        if (!number) return wrong(k, name, "not a number");
        value = *number;
        return Status::success();
    }

    Status flag(std::size_t k, const char* name, std::string_view yes, bool& value) const {
        if (Status s = present(k, name); !s) return s;
        value = fields_[k] == yes;
        return Status::success();
    }

    Status option(std::size_t k, const Tfieldspec& spec, TOptions& options) const {
        switch (spec.kind) {
            case Tfieldspec::whole:
                return whole(k, spec.name, spec.low, spec.high, options.*std::get<std::int32_t TOptions::*>(spec.target));
            case Tfieldspec::thousandths: {
                std::int32_t thousandths = 0;
                if (Status s = whole(k, spec.name, spec.low, spec.high, thousandths); !s) return s;
                options.*std::get<double TOptions::*>(spec.target) = thousandths / 1000.0;
                return Status::success();
            }
            case Tfieldspec::real:
                return real(k, spec.name, options.*std::get<double TOptions::*>(spec.target));
            case Tfieldspec::flag:
                return flag(k, spec.name, "T", options.*std::get<bool TOptions::*>(spec.target));
        }
        return Status::success();
    }

    Status wrong(std::size_t k, const char* name, const std::string& what) const {
        return Status::failure(label(k, name) + " is \"" + fields_[k] + "\", " + what);
    }

    static std::string label(std::size_t k, const char* name) {
        return "field " + formatint(static_cast<std::int64_t>(k)) + " (" + name + ")";
    }

private:
    std::vector<std::string> fields_;
};

// "a-b", or a single number n standing for n-n; split numbers start at 1.
Status splitrange(const Fieldreader& fields, std::size_t k, Tbatchline& line) {
    const char* name = "split range";
    if (Status s = fields.present(k, name); !s) return s;
    const std::string& text = fields.at(k);
    const std::size_t dash = text.find('-');
    const std::optional<std::int32_t> first = parseint(text.substr(0, dash));
    const std::optional<std::int32_t> last =
        dash == std::string::npos ? first : parseint(std::string_view(text).substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first)
        return fields.wrong(k, name, "not a range a-b of split numbers with 1 <= a <= b");
    line.firstsplit = *first;
    line.lastsplit = *last;
    return Status::success();
}

}  // namespace

int runmodefield(char letter) {
    if (kLetters.find(letter) == std::string_view::npos) return -1;
    if (letter == 'N') return 2;
    return static_cast<int>(2 + kTreefields.size() + learnerfields(letter).size());
}

std::string learnercaption(char letter) {
    switch (letter) {
        case 'I': return "Id Tree";
        case 'N': return "Nearest Mean";
        case 'C': return "Cart";
        case 'G': return "GeneticID3";
        case 'M': return "MultiGenetic";
        case 'L': return "LDA";
        case 'E': return "Multineural";
        default: return {};
    }
}

Status parsebatchline(std::string_view text, const TOptions& current, std::int32_t datasetcount, Tbatchline& line) {
    const Fieldreader fields(text);
    Tbatchline parsed;
    parsed.text = std::string(text);
    parsed.options = current;

    if (Status s = fields.present(0, "learner"); !s) return s;
    if (!islearner(fields.at(0))) return fields.wrong(0, "learner", "not one of I, N, C, G, M, L, E");
    parsed.letter = fields.at(0)[0];

    if (Status s = fields.present(1, "data set"); !s) return s;
    if (datasetcount < 1) return fields.wrong(1, "data set", "but the catalogue holds no data set");
    if (Status s = fields.whole(1, "data set", 0, datasetcount - 1, parsed.datasetindex); !s) return s;

    std::size_t k = 2;
    if (parsed.letter != 'N') {
        for (const Tfieldspec& spec : kTreefields)
            if (Status s = fields.option(k++, spec, parsed.options); !s) return s;
        for (const Tfieldspec& spec : learnerfields(parsed.letter))
            if (Status s = fields.option(k++, spec, parsed.options); !s) return s;
    }

    // Only an exact "R" runs on random splits; any other text means stored splits.
    if (Status s = fields.present(k, "run mode"); !s) return s;
    parsed.mode = fields.at(k) == "R" ? Trunmode::random : Trunmode::stored;
    ++k;
    if (parsed.mode == Trunmode::random) {
        if (Status s = fields.whole(k++, "repetitions", 1, kMostrepetitions, parsed.repetitions); !s) return s;
        if (Status s = fields.flag(k++, "save splits", "Y", parsed.savesplits); !s) return s;
    } else {
        if (Status s = splitrange(fields, k++, parsed); !s) return s;
    }

    if (fields.count() > k)
        return Status::failure("field " + formatint(static_cast<std::int64_t>(k)) +
                               " is one too many: a line of the learner " + std::string(1, parsed.letter) +
                               " with this run mode ends with field " + formatint(static_cast<std::int64_t>(k - 1)));
    line = std::move(parsed);
    return Status::success();
}

Status runnable(const Tbatchline& line, std::string_view runnableletters) {
    if (runnableletters.find(line.letter) != std::string_view::npos) return Status::success();
    return Status::failure("the " + learnercaption(line.letter) + " learner (" + std::string(1, line.letter) +
                           ") is not available yet, so its line cannot run");
}

}  // namespace varno
