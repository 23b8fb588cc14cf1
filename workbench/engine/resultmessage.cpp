/*
 * Checks a client's result message field by field, fills a Tresult from it and turns a Tresult
 * into cells for the result grid. The learner kind in field 1 settles how many fields there must
 * be, so it is read before the full count is checked. The helpers index the fields without a bound
 * check and rely on that count. Values gather in a local result, which replaces the caller's after
 * the last check.
 */
#include "workbench/engine/resultmessage.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

// Whole numbers from 0 separated by "/"; none when a part is not one.
std::optional<std::vector<std::int32_t>> slashcounts(std::string_view text) {
    // A returned list is never empty, because the first part is either added or refused. "12/15"
    // gives 12 and 15.
    std::vector<std::int32_t> counts;
    while (true) {
        const std::size_t end = text.find('/');
        const std::optional<std::int32_t> number = parseint(text.substr(0, end));
        if (!number || *number < 0) return std::nullopt;
        counts.push_back(*number);
        if (end == std::string_view::npos) return counts;
        text.remove_prefix(end + 1);
    }
}

// Written back without the blanks a whole number may carry.
std::string joined(const std::vector<std::int32_t>& counts) {
    std::string text;
    for (const std::int32_t count : counts) {
        if (!text.empty()) text += '/';
        text += formatint(count);
    }
    return text;
}

Status wrong(const std::vector<std::string>& fields, std::size_t k, const char* name, const char* what) {
    return Status::failure("field " + formatint(static_cast<std::int64_t>(k)) + " (" + name + ") is \"" +
                           fields[k] + "\", " + what);
}

Status wholefield(const std::vector<std::string>& fields, std::size_t k, const char* name, std::int32_t& value) {
    const std::optional<std::int32_t> number = parseint(fields[k]);
    // Zero passes here, unlike in a job message, because a run started by hand carries run number
    // 0.
    if (!number || *number < 0) return wrong(fields, k, name, "not a whole number from 0");
    value = *number;
    return Status::success();
}

}  // namespace

Status parseresultmessage(std::string_view text, Tresult& result) {
    const std::vector<std::string> fields = splitfields(text);
    // Two fields are enough to tell the learner kind; the exact count is checked once that is
    // known.
    if (fields.size() < 2) return Status::failure("a result message has at least six fields");
    if (fields[0] != "1") return wrong(fields, 0, "result", "not \"1\"");
    if (fields[1] != "1" && fields[1] != "2") return wrong(fields, 1, "learner kind", "not \"1\" or \"2\"");

    Tresult parsed;
    parsed.tree = fields[1] == "2";
    // "1;2;5;3;40/50;1.5;9/5" is a tree result with seven fields; a nearest-mean result ends after
    // the run time.
    const std::size_t wanted = parsed.tree ? 7 : 6;
    if (fields.size() != wanted)
        return Status::failure("a result message of learner kind " + fields[1] + " has " +
                               formatint(static_cast<std::int64_t>(wanted)) + " fields, this one has " +
                               formatint(static_cast<std::int64_t>(fields.size())));

    if (Status s = wholefield(fields, 2, "run number", parsed.runno); !s) return s;
    if (Status s = wholefield(fields, 3, "split number", parsed.split); !s) return s;

    const std::optional<std::vector<std::int32_t>> score = slashcounts(fields[4]);
    if (!score || score->size() != 2) return wrong(fields, 4, "performance", "not correct/count in whole numbers");
    // Equal counts are allowed: 50/50 passes and 51/50 is refused.
    if ((*score)[0] > (*score)[1]) return wrong(fields, 4, "performance", "more correct than tested");
    parsed.performance = joined(*score);

    const std::optional<double> seconds = parsereal(fields[5]);
    // The finite test is needed besides the sign test: neither infinity nor NaN is below 0.0, so
    // both would pass without it.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0)
        return wrong(fields, 5, "run time", "not a number of seconds from 0");
    // The parsed number served for the check alone; the client's own text is what is kept.
    parsed.runtime = fields[5];

    if (parsed.tree) {
        const std::optional<std::vector<std::int32_t>> figures = slashcounts(fields[6]);
        // Two or four counts, not three: "9/5" and "9/5/2/1" pass, "9/5/2" is refused.
        if (!figures || (figures->size() != 2 && figures->size() != 4))
            return wrong(fields, 6, "nodes", "not nodes/leaves or nodes/leaves/a/b in whole numbers");
        parsed.nodes = joined(*figures);
    }
    result = std::move(parsed);
    return Status::success();
}

std::vector<Batchcell> resultcells(const Tresult& result) {
    // Missing node figures still take their place in the list, so the run time is the fourth cell
    // for both learner kinds.
    return {formatint(result.split), result.performance, result.tree ? Batchcell(result.nodes) : std::nullopt,
            result.runtime};
}

}  // namespace varno
