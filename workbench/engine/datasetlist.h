#pragma once
// The datasets of the catalogue in the order every dataset list of the
// window shows them: sorted by name with the letter case of A-Z ignored, so
// that a dataset's position is its data-set index. Each entry is the
// dataset's definition; behind the last one stands a spare definition left
// empty. The lists watch this one, so a dataset added or removed appears or
// goes in all of them at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/dataset.h"
#include "platform/status.h"

namespace varno {

// Told before and after each change of a dataset list, in that order.
class Datasetwatcher {
public:
    virtual ~Datasetwatcher() = default;
    virtual void resetting() {}
    virtual void wasreset() {}
    virtual void inserting(int /*position*/) {}
    virtual void inserted(int /*position*/) {}
    virtual void erasing(int /*position*/) {}
    virtual void erased(int /*position*/) {}
    // The definition at the position was made again; the name stays.
    virtual void redefined(int /*position*/) {}
};

class Tdatasetlist {
public:
    Tdatasetlist();
    Tdatasetlist(const Tdatasetlist&) = delete;
    Tdatasetlist& operator=(const Tdatasetlist&) = delete;

    // The definitions by data-set index, the spare one last.
    const std::vector<TData>& definitions() const { return definitions_; }
    std::size_t size() const { return definitions_.size(); }
    const TData& operator[](std::size_t i) const { return definitions_[i]; }
    const TData& at(std::size_t i) const { return definitions_.at(i); }
    auto begin() const { return definitions_.begin(); }
    auto end() const { return definitions_.end(); }
    // The datasets, without the spare definition.
    std::int32_t count() const { return static_cast<std::int32_t>(definitions_.size()) - 1; }
    const std::string& name(int position) const { return at(static_cast<std::size_t>(position)).name; }

    // The position of the dataset of that name, letter case of A-Z ignored;
    // -1 when there is none.
    int find(std::string_view name) const;
    // Whether a new dataset may take the name: not empty nor only blanks, no
    // dataset's name already (letter case of A-Z ignored), and a name the
    // catalogue can hold as a section.
    Status admits(std::string_view name) const;

    // The datasets named, each with a definition that holds only its name
    // until define() gives it its own.
    void assign(const std::vector<std::string>& names);
    // Replaces the definition at the position by one of the same name.
    void define(int position, TData definition);
    // Adds a dataset in its sorted place and returns that place. The name
    // must be one admits() allows.
    int insert(TData definition);
    void erase(int position);

    // Watchers are not owned; each removes itself before it goes.
    void watch(Datasetwatcher& watcher);
    void unwatch(Datasetwatcher& watcher);

private:
    std::vector<TData> definitions_;
    std::vector<Datasetwatcher*> watchers_;
};

}  // namespace varno
