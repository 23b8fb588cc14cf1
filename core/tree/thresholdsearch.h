#pragma once
// The two-part threshold search along one key per instance (a feature's
// value, or the instance's projection onto a hyperplane): the instances are
// sorted by key, and every boundary between two distinct keys is scored, the
// instances below it against the rest. Equal keys are never separated.
#include <optional>
#include <span>

namespace varno {

struct Tthresholdchoice {
    // The best merit: 0.0 for fewer than two instances, 100.0 when no
    // boundary exists between them (all keys equal).
    double merit = 0.0;
    // The smallest key of the right part of the best partition; none when no
    // boundary was scored, and the caller's threshold then stays as it was.
    std::optional<double> threshold;
};

// keys[i] and classes[i] belong to instance i; an unknown class (-1) is
// counted in no class. A NaN key sorts last and is never a threshold, so such
// instances always stay in the right part. classweights is indexed by class
// (entry 0 unused).
Tthresholdchoice bestthreshold(std::span<const long double> keys, std::span<const int> classes,
                               std::span<const double> classweights, int classcount, int criterion);

}  // namespace varno
