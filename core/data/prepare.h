#pragma once
// The steps that prepare freshly read sets for a run: filling missing values,
// the one-hot expansion of multivariate runs, z-scoring, the prune set and the
// class weights. Each step is independent; the run driver chooses which a run
// gets and in which order.
#include <optional>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

// Fills every missing value ("?") of features 1..n with the set's centre: the
// most frequent text of a String feature, the mean of a Real feature and the
// rounded mean of an Integer feature, missing values counting as 0. A filled
// number keeps the text "?"; a missing class stays as it is.
void fillmissing(Tnode& set, int n, const std::vector<Tfeaturedef>& featuredefs);

// Why the definition cannot be expanded into one-hot inputs (a String feature
// without a value list, as when "data.def" is missing), or nothing when it can.
std::optional<std::string> onehotrefusal(const TData& data);

// The feature count of the definition's one-hot layout: every String feature
// replaced by one input per listed value.
int expandedcount(const TData& data);

// Why the sets, read in the definition's unexpanded layout, cannot be
// expanded: an instance whose text of a String feature is not in that
// feature's value list (compared exactly); nothing when every text is listed.
std::optional<std::string> unlistedvalue(const Tnode& train, const Tnode& test, const TData& data);

// Expands both sets and the definition into the one-hot layout. Refused, with
// the reason shown, when the definition has no value list for a String
// feature or an instance's text is not in it; nothing is changed then. Every instance gets room for the expanded
// features and the synthetic slot after them.
bool onehotsets(Tnode& train, Tnode& test, TData& data);

// Turns the String feature at pos of e, whose features run to c, into width
// Real inputs at pos..pos + width - 1: the input hot (from 1) is 1.0 with the
// text "1", the others 0.0 with "0"; hot 0 leaves every input at 0.0. The
// features behind pos move up by width - 1 places. e must have room for
// c + width - 1 features.
void onehotinstance(Telement& e, int pos, int hot, int width, int c);

// The definition's kinds, feature count and class position in the one-hot
// layout; ranges and value lists stay at the entries of the catalogue's
// features. No instance is touched.
void expandfeatures(TData& data);

// Every Integer kind of the definition becomes Real.
void integertoreal(TData& data);

// The set's statistics by the definition's layout (the deviations from the
// sample standard deviations, the means with Integer features as Real), then
// the set z-scored with them.
void normalizeset(Tnode& set, const TData& data, Telement& means, Telement& deviations);

// Every Real and Integer feature 1..featurecount of the set's instances
// becomes Real (x - mean) / sd, or 0.0 where sd is 0.0 or the statistics hold
// no number for the feature (an empty training set). Texts stay as they are.
void applynormalization(Tnode& set, const TData& data, const Telement& means, const Telement& deviations);

// Why a run cannot go on with these sets and statistics: the first feature
// (1..featurecount) at which a set's instance, a mean or a deviation holds a
// Real number that is not finite, named in the refusal; nothing when every
// number is finite.
std::optional<std::string> nonfiniterefusal(const TData& data, const std::vector<const Tnode*>& sets,
                                            const std::vector<const Telement*>& statistics);

// The prune percentage the option allows; anything else is clamped into it.
inline constexpr int kMinprunepercent = 1;
inline constexpr int kMaxprunepercent = 50;

// Moves one instance of every block of 100 div percent consecutive positions
// into a new set prune, the offset in the block growing by one from block to
// block and starting again after a full cycle.
void splitpruneset(Tnode& train, Pnode& prune, int percent);

// The class weights of the partition merit, from 1 (entry 0 unused, one entry
// per class): 1.0 each, or with ratio the count of the largest class over the
// count of each class present. Classes are read at the definition's class
// position.
std::vector<double> computeclassweights(const Tnode& train, const TData& data, bool withratio);

}  // namespace varno
