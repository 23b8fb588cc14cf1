#pragma once
// The value lists of a growing tree's nodes as numbers, without writing a
// text per value at every node.
//
// A value list holds the distinct value texts of a numeric feature in the
// order the node's instances first show them (15 significant digits for a
// Real value, the integer for an Integer one), and the search reads each text
// back as the number it holds. Two values have the same text exactly when
// they read back as the same number, and that number depends on the value
// alone. So the numbers are worked out once per instance when the growth
// starts: for each feature, the instances' values sorted, each distinct value
// read back once, and every instance given the index of its number. A node's
// list is then its instances' numbers in first-seen order, one pass.
//
// The instances carry their index in their tag, and the memo knows each
// instance by its tag and its feature row, which move with it from node to
// node (a copy starts without a tag); a set whose instances it does not know
// is left to the texts.
//
// The sorted orders are kept too: per feature, the instances in ascending
// order of value, each node's instances one segment of it. When a node
// splits, its segment is divided among its children, each feature's order
// kept within each child, so no node sorts its instances again and a cut
// search reads its keys, and the candidates' places among them, in order.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <unordered_map>
#include <utility>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "core/tree/cutsearch.h"
#include "core/tree/keyhistogram.h"
#include "core/tree/meritestimate.h"

namespace varno {

class Tvaluememo {
public:
    // Learns the instances of the set, which is about to be grown, and the
    // numbers of their values. A feature whose values are not all finite, or
    // not all of one numeric kind, is left to the texts.
    void build(Tnode& set, const TData& data);
    void clear();

    // Prepares the set's instances for numbers(); false when the memo does
    // not know each of them.
    bool look(const Tnode& set);
    // The class index of each instance of the set of the latest look() that
    // succeeded, in its order, for cuts().
    void setclasses(std::span<const int> classes);
    // The class index of each instance of that set, in its order, as
    // instanceclass gives it, read once per instance when the growth starts.
    std::vector<int> classesoflook() const;

    // What a cut search reads of numeric feature k over that set, from the
    // sorted orders: the histogram of the keys of the instances with a class
    // in 1..classcount, and the value list's entries in ascending order of
    // value, each with its reaches and, as its position, the place in the set
    // of the first instance that shows it (so their order by position is the
    // list order). None when the feature is left to the texts or the set is
    // not a segment the memo made (the set grown, or a child of a split told
    // to split()).
    struct Tcutinput {
        const Tkeyhistogram& histogram;
        std::span<const Tcutcandidate> ascending;
    };
    std::optional<Tcutinput> cuts(int k, int classcount);
    // The histogram of cuts() alone, with the lowest and the highest entry
    // of the value list (none when the set has no instances), for a caller
    // that reads no entries: made in one pass, and left where cuts() leaves
    // its histogram.
    struct Tkeyrange {
        const Tkeyhistogram& histogram;
        std::optional<std::pair<double, double>> values;
    };
    std::optional<Tkeyrange> keyrange(int k, int classcount);
    // The lowest and the highest entry of keyrange's value list alone (none
    // inside when the set has no instances), without its histogram; none
    // where keyrange gives none.
    struct Tvaluerange {
        std::optional<std::pair<double, double>> values;
    };
    std::optional<Tvaluerange> valuerange(int k) const;
    // A lower bound, within the estimate's slack, on the merit of every single
    // cut of numeric feature k over that set: the lowest estimate over the
    // divisions of its sorted values into those below and those from each
    // value on, which include every division a cut can make when every value
    // lies within the bounds (passing over the divisions within a run of
    // values whose instances are all of one class, where none is lowest).
    // None where cuts() gives none, or a value does not lie within the
    // bounds.
    std::optional<double> lowestsinglecut(int k, int classcount, const Tmeritestimate& estimate);
    // Each instance's part of String feature k in that set, in its order, as
    // distinctvalues(set, k, places) gives them, from the texts learned once
    // rather than compared at every node; returns the number of parts. None
    // when the memo does not know the feature.
    std::optional<int> places(int k, std::vector<std::int32_t>& places);

    // The node has its children, its instances moved into them: each child
    // gets its part of the node's segment, in the same order. True when
    // every child got its part, having been checked to hold exactly those
    // instances.
    bool split(const Tnode& node);
    // The majority class of a child of the latest split() that gave its
    // children their parts, as TData::majorityclass gives it (times 10, plus
    // 1 for more than one class), from the classes read when the growth
    // started; none when the memo holds no part for the node.
    std::optional<int> majorityclass(const Tnode& child, int classcount) const;
    // The value list of numeric feature k over the set of the latest look()
    // that succeeded, as numbers; none when the feature is left to the texts.
    std::optional<std::span<const double>> numbers(int k);
    // The values of feature k of those instances, in list order (as
    // featurevalue gives them), read from one array rather than from each
    // instance; none when the feature is left to the texts.
    std::optional<std::span<const double>> keys(int k);

private:
    // One instance's value of a feature, with the index of the number its
    // text holds.
    struct Tentry {
        double value;
        std::int32_t id;       // the instance
        std::int32_t number;   // into values
    };
    struct Tfeaturememo {
        bool known = false;
        std::vector<Tentry> sorted;         // ascending by value within each node's segment
        std::vector<double> values;         // the distinct numbers, ascending
        // Every value is its own number, to the bit (so the order is read
        // without looking the numbers up).
        bool ownnumbers = false;
        std::vector<std::uint32_t> seen;    // by number: the pass that listed it last
    };
    // A node's part of every order, [first, last).
    using Tsegment = std::pair<std::size_t, std::size_t>;

    // The segment of the set of the latest look() when it holds exactly the
    // set's instances.
    std::optional<Tsegment> segmentoflook(const Tnode& set) const;
    // The order of some known feature; none when no feature is known.
    const std::vector<Tentry>* anyorder() const;
    // The order and numbers of one feature from its values, instance by
    // instance; sorted and scratch are room for them.
    void learnfeature(Tfeaturememo& memo, std::span<const double> column, Tfeaturekind held,
                      std::vector<Tentry>& sorted, std::vector<Tentry>& scratch);
    // bynumber_ and byvalue_ for feature k, from its order.
    void byinstance(int k);
    // The histogram of feature k's entries within the segment looked at, made
    // in one pass; the feature's memo, or none where cuts() gives none.
    const Tfeaturememo* fillhistogram(int k, int classcount);

    std::vector<const Tfeature*> owners_;   // by instance: its feature array
    std::vector<int> classof_;              // by instance: its class index
    std::vector<Tfeaturememo> features_;    // by feature k, from 1
    // A String feature's texts, each learned once.
    struct Ttextmemo {
        bool known = false;
        std::vector<std::int32_t> textof;     // by instance: its text, -1 for "?"
        std::vector<std::int32_t> valueof;    // by text: its value, the texts alike but for letter case
        std::vector<std::uint32_t> seen;      // by value: the pass that listed it last
        std::vector<std::int32_t> part;       // by value: its part in that pass
        std::vector<std::int32_t> spelling;   // by value: the text it was listed by
    };
    void learntexts(Ttextmemo& memo, const Tnode& set, std::size_t at);
    std::vector<Ttextmemo> texts_;          // by feature k, from 1
    std::vector<std::int32_t> looked_;      // the instances of the set looked at, in list order
    std::vector<double> list_;
    std::vector<double> keys_;
    std::uint32_t pass_ = 0;

    std::unordered_map<const Tnode*, Tsegment> segments_;
    std::optional<Tsegment> looksegment_;     // of the latest look that succeeded
    std::vector<std::uint32_t> lookstamp_;    // by instance: the look that met it last
    std::uint32_t looks_ = 0;
    bool classesset_ = false;                 // setclasses since the latest look
    std::vector<std::int32_t> place_;         // by instance: its place in the set looked at
    std::vector<std::int32_t> class_;         // by instance: its class there
    std::vector<std::int32_t> child_;         // by instance: the child of the split it went into
    std::vector<Tentry> scratch_;
    std::vector<std::int32_t> bynumber_;      // by instance: the index in values of its number of feature byidof_
    std::vector<double> byvalue_;             // by instance: its value of that feature
    int byidof_ = 0;
    Tkeyhistogram histogram_;
    std::vector<Tcutcandidate> ascending_;
    std::vector<std::int64_t> totals_;   // by class: the counts of the set of the look totalsof_
    std::uint32_t totalsof_ = 0;
    std::vector<std::int64_t> below_;    // by class: counts below a division
    std::vector<std::int64_t> above_;    // and from it on
};

}  // namespace varno
