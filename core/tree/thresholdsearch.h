#pragma once
// The two-part threshold search along one key per instance (a feature's
// value, or the instance's extended projection onto a hyperplane): the
// instances are sorted by key, and every boundary between two keys that
// differ as doubles is scored, the instances up to it against the rest. The
// threshold is the largest key of the first part rounded to a double, so a
// split that sends the instances at most the threshold to its first side
// (core/tree/hyperplanesplit.h) sends exactly the instances scored there.
// Keys that round to one double are never separated: no split could.
#include <optional>
#include <span>

namespace varno {

struct Tthresholdchoice {
    // The best merit: 0.0 for fewer than two instances, 100.0 when no
    // boundary exists between them (all keys equal).
    double merit = 0.0;
    // The largest key of the first part of the best partition, rounded to a
    // double; none when no boundary was scored, and the caller's threshold
    // then stays as it was.
    std::optional<double> threshold;
};

// keys[i] and classes[i] belong to instance i; an unknown class (-1) is
// counted in no class. A NaN key sorts last and is never a threshold, so such
// instances always stay in the right part. classweights is indexed by class
// (entry 0 unused).
Tthresholdchoice bestthreshold(std::span<const long double> keys, std::span<const int> classes,
                               std::span<const double> classweights, int classcount, int criterion);

}  // namespace varno
