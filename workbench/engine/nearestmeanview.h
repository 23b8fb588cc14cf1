#pragma once
// What the Nearest Mean page shows of a finished nearest-mean run: a class's
// mean as a row of its instance list, and the distances of an instance of
// the View page's list to every class mean. The run keeps its instances and
// means z-scored with its training set's statistics while the lists show the
// texts as read, so both cross between the two with those statistics.
#include <string>
#include <vector>

#include "learners/nearestmin.h"
#include "workbench/engine/instancelisting.h"

namespace varno {

// The mean of class c (from 1) in the units of the data: a numeric feature
// as its general text of up to 15 digits, a String feature its text, the
// class feature empty. None for a class outside the run's classes or without
// training instances, whose mean is empty.
std::optional<Tlistedrow> meanrow(const TNearestmin& run, int c);

// The entries "Class c=d" of the distance popup, one per class of the run in
// class order: d the squared distance of the instance whose texts are given
// (one per feature of the run, as its list shows them) to the class mean,
// the instance's numbers z-scored with the run's statistics first; 1000 for
// a class without training instances. A numeric text that holds no number
// is refused (invalid_argument saying so); a row of another layout than the
// run's gives no entries.
std::vector<std::string> distanceentries(const TNearestmin& run, const std::vector<std::string>& texts);

}  // namespace varno
