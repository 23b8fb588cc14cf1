#pragma once
// The multi-cut search on one continuous feature at one node: the choice of m
// cut values, among the values of the feature's value list, whose partition
// of the node's instances has the lowest merit.
//
// The value list holds the feature's distinct value texts in the order the
// instances first show them, read as numbers. A choice is a tuple of m list
// entries p1..pm whose values never decrease from p1 to pm and, from p2 on,
// are not below the value of the list's first entry. The tuples are scored in
// the order of an odometer over the list whose first position turns fastest
// (pm changes slowest), and the first of equal merits wins.
//
// A tuple's bounds are b0 = -2147483647, its m values, b(m+1) = 2147483647.
// An instance with value v is counted in the first part j with
// b(j-1) < v < b(j) + 0.0001, and in no part when there is none, so a value
// just above a cut still counts below it.
//
// Two ways give the same result to the last bit: scoring every tuple from
// sorted class histograms, or an exact dynamic programme over the partitions
// the cut values can make, which stays fast when the tuples are many.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/tree/keyhistogram.h"

namespace varno {

inline constexpr double kLowestbound = -2147483647.0;
inline constexpr double kHighestbound = 2147483647.0;

struct Tcutchoice {
    double merit = 100.0;         // 100.0 when the value list offers no cut
    std::vector<double> cuts;     // m + 2 bounds: kLowestbound, the m cut values, kHighestbound
    std::vector<int> positions;   // the value-list entries (from 0) of the m cut values

    bool found() const { return !positions.empty(); }
};

// The way a search takes: the faster one for the feature, or one forced
// where the two ways are compared.
enum class Tcutway { fastest, enumerated, programmed };

// One usable entry of a value list, with where its value falls among the
// node's sorted distinct keys.
struct Tcutcandidate {
    int position;        // in the value list; only its order among the entries counts
    double value;
    std::size_t reach;   // distinct keys below value + 0.0001
    std::size_t atmost;  // distinct keys at or below value
};

// The best choice of one cut among the candidates, in any order, over the
// histogram of the node's keys: the same choice and merit as the search's
// enumeration of one cut over them in list order, where the first of equal
// merits wins, found in one pass without putting them in that order.
// A caller with no use for a merit at or above `wanted` may say so: the
// search then scores only the candidates that could come below it, and when
// none does it returns some choice whose merit is not below `wanted`, or none.
Tcutchoice bestsinglecut(const Tkeyhistogram& histogram, std::span<const Tcutcandidate> candidates,
                         std::span<const double> classweights, int criterion, double wanted = 100.0);

// The numbers that value texts hold; NaN for a text that holds none, which
// offers no cut.
std::vector<double> listvalues(const std::vector<std::string>& texts);

// One search per feature and node, used by one thread: it keeps the
// programme's passes between calls.
class Tcutsearch {
public:
    // keys[i] is instance i's value of the feature and classes[i] its class
    // index (an unknown class, -1, is counted in no class), in list order.
    // values is the value list; a NaN entry offers no cut. classweights is
    // indexed by class (entry 0 unused). maxcuts is the largest m the caller
    // will ask for: the programme's passes are then made once for all of them.
    Tcutsearch(std::span<const double> keys, std::span<const int> classes, std::span<const double> values,
               std::span<const double> classweights, int classcount, int criterion, int maxcuts = 0);
    // The same from the histogram of the keys and the usable entries of the
    // value list, in list order, with their reaches over it.
    Tcutsearch(Tkeyhistogram histogram, std::vector<Tcutcandidate> candidates, std::span<const double> classweights,
               int criterion, int maxcuts = 0);
    // The same from a histogram and the usable entries in ascending order
    // of value, each with its reaches and, as its position, its place in
    // list order (Tvaluememo::cuts), both of which the caller keeps while
    // the search lives: neither is copied, and the search reads the entries
    // in the order they come, putting them in list order only where the
    // enumeration or a choice needs it.
    struct Tascendinginput {
        const Tkeyhistogram& histogram;
        std::span<const Tcutcandidate> ascending;
    };
    Tcutsearch(Tascendinginput input, std::span<const double> classweights, int criterion, int maxcuts = 0);
    ~Tcutsearch();
    Tcutsearch(const Tcutsearch&) = delete;
    Tcutsearch& operator=(const Tcutsearch&) = delete;

    // The best choice of m cuts, by whichever way is faster here unless a way
    // is forced. With m below 1 or no usable value there is no choice (merit
    // 100.0, nothing found).
    Tcutchoice best(int m, Tcutway way = Tcutway::fastest) const;
    // Scores every tuple.
    Tcutchoice enumerated(int m) const;
    // The dynamic programme; a list with a value outside the bounds is
    // enumerated instead.
    Tcutchoice programmed(int m) const;

    // Whether best(m, way) takes the programme.
    bool programmes(int m, Tcutway way = Tcutway::fastest) const;
    // Makes the programme's passes for every m up to maxcuts (which a
    // programmed search makes first) so that passfloor can tell beforehand
    // whether a search can be of use; nothing where the programme does not
    // apply.
    void makepasses() const;
    // A floor under the merit of every choice of m cuts from the programme's
    // passes, where a search has made them for m or more cuts (see
    // cutfloor.h); minus infinity otherwise.
    double passfloor(int m) const;

    // How many tuples of m cuts are scored.
    double scoredcount(int m) const;
    // Every usable value lies within the bounds, where the parts are the
    // ranges of sorted values between the cuts and the programme applies.
    bool programmable() const { return programmable_; }

private:
    using Tcandidate = Tcutcandidate;
    struct Tpasses;

    // What the choice of a way reads for every m, made once.
    struct Tvalueorder {
        std::size_t from = 0;              // candidates' values below the first entry's
        std::vector<std::size_t> upto;     // from `from` on: candidates' values at or below each
        double boundaries = 0.0;           // distinct reaches
        std::vector<double> scored;        // the tuples of m cuts scored, for each m made so far
    };

    // The candidates from their list order: put in ascending order, each
    // keyed by its place in the list.
    void fromlist(std::vector<Tcandidate> inlist);
    // Takes the candidates' list keys, and where `places` is set gives a
    // choice the candidates' places in list order as its positions.
    void setlistorder(std::vector<std::uint64_t> keys, bool places);
    // The candidates in list order, each with the position a choice gives
    // it, made when the enumeration first asks.
    const std::vector<Tcandidate>& listed() const;
    // The position a choice gives candidate i (counted where it is a place).
    int positionof(std::size_t i) const;
    Tcutchoice choice(double merit, std::span<const Tcandidate> from, const std::vector<std::size_t>& tuple) const;
    // The choice of the candidates in tuple.
    Tcutchoice programmedchoice(double merit, const std::vector<std::size_t>& tuple) const;
    const Tvalueorder& valueorder() const;
    // Every class weight is a whole number and the weights of `total` stay
    // whole numbers a double holds exactly.
    bool wholeweights(double total) const;
    const Tpasses& passes(int m) const;

    Tkeyhistogram ownhistogram_;           // unless the caller keeps it
    const Tkeyhistogram& histogram_;
    std::vector<double> weights_;
    int criterion_;
    int maxcuts_;
    std::vector<Tcandidate> owncandidates_;   // unless the caller's entries are read as they come
    // The usable values in ascending order of value (so their reaches
    // never decrease either).
    std::span<const Tcandidate> candidates_;
    // By candidate, a number whose order among them is the list order.
    std::vector<std::uint64_t> listkeys_;
    std::size_t firstentry_ = 0;           // the candidate first in list order
    // A choice's positions are the candidates' places in list order (rather
    // than their own positions).
    bool places_ = false;
    std::size_t lowest_;                   // distinct keys at or below kLowestbound
    std::size_t highest_;                  // distinct keys below kHighestbound + 0.0001
    bool programmable_ = true;
    mutable std::shared_ptr<const Tpasses> passes_;   // of the largest m asked so far
    mutable std::optional<Tvalueorder> valueorder_;
    mutable std::optional<std::vector<Tcandidate>> listed_;
};

}  // namespace varno
