/*
 * Keeps the definitions sorted by name with one empty definition behind them, and tells the
 * watchers before and after each change. assign fills the list with bare names, define then
 * replaces them one by one, and insert and erase shift the positions behind the place they change.
 * Preconditions are tested before a watcher hears of anything, so a refused call sends no notice.
 */
#include "workbench/engine/datasetlist.h"

#include <algorithm>
#include <stdexcept>

#include "core/data/catalogue.h"
#include "platform/inifile.h"
#include "platform/textkit.h"

namespace varno {

// The spare definition exists from the start, which makes count() 0 for an empty list rather than
// -1.
Tdatasetlist::Tdatasetlist() : definitions_(1) {}

int Tdatasetlist::find(std::string_view name) const {
    for (int i = 0; i < count(); ++i)
        if (sametext(definitions_[static_cast<std::size_t>(i)].name, name)) return i;
    return -1;
}

Status Tdatasetlist::admits(std::string_view candidate) const {
    if (candidate.find_first_not_of(" \t") == std::string_view::npos)
        return Status::failure("A dataset needs a name.");
    if (const int i = find(candidate); i >= 0)
        return Status::failure("The dataset " + name(i) + " is in the list already.");
    if (Status s = storablesection(candidate); !s) return Status::failure(s.message() + ", so it names no dataset.");
    return Status::success();
}

void Tdatasetlist::assign(const std::vector<std::string>& names) {
    for (Datasetwatcher* w : watchers_) w->resetting();
    std::vector<std::string> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return datasetbefore(a, b); });
    definitions_.clear();
    definitions_.reserve(sorted.size() + 1);
    for (std::string& n : sorted) {
        TData d;
        d.name = std::move(n);
        definitions_.push_back(std::move(d));
    }
    // The spare goes back in before wasreset, so watchers that ask for count() there get the
    // number of datasets.
    definitions_.emplace_back();
    for (Datasetwatcher* w : watchers_) w->wasreset();
}

void Tdatasetlist::define(int position, TData definition) {
    // The name must match but for letter case because the sort order rests on it; another name
    // could leave the entry in the wrong place.
    if (position < 0 || position >= count() || !sametext(definition.name, name(position)))
        throw std::logic_error("a definition replaces only one of its own dataset");
    definitions_[static_cast<std::size_t>(position)] = std::move(definition);
    for (Datasetwatcher* w : watchers_) w->redefined(position);
}

int Tdatasetlist::insert(TData definition) {
    if (!admits(definition.name)) throw std::logic_error("a dataset is added only under a name the list admits");
    // The spare is kept out of the search, since its empty name does not follow the order. Adding
    // "heart" to "Glass", "Iris" gives position 1.
    const auto last = definitions_.end() - 1;
    const auto place = std::upper_bound(definitions_.begin(), last, definition.name,
                                        [](const std::string& n, const TData& d) { return datasetbefore(n, d.name); });
    const int position = static_cast<int>(place - definitions_.begin());
    // place was found before this call, so a watcher must not change the list from inserting: the
    // iterator would no longer be valid.
    for (Datasetwatcher* w : watchers_) w->inserting(position);
    definitions_.insert(place, std::move(definition));
    for (Datasetwatcher* w : watchers_) w->inserted(position);
    return position;
}

void Tdatasetlist::erase(int position) {
    if (position < 0 || position >= count()) throw std::logic_error("only a listed dataset can be removed");
    // The entry is still there during erasing, so a watcher can read its name; by erased the
    // position belongs to the next dataset or the spare.
    for (Datasetwatcher* w : watchers_) w->erasing(position);
    definitions_.erase(definitions_.begin() + position);
    for (Datasetwatcher* w : watchers_) w->erased(position);
}

void Tdatasetlist::watch(Datasetwatcher& watcher) { watchers_.push_back(&watcher); }

void Tdatasetlist::unwatch(Datasetwatcher& watcher) { std::erase(watchers_, &watcher); }

}  // namespace varno
