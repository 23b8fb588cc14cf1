/*
 * Ties the run driver to the state its runs read and keeps two things valid as that state changes:
 * the driver's current dataset index, shifted by a list watcher, and the last found tree node,
 * handed out only while its tree is settled.
 */
#include "workbench/engine/workbench.h"

namespace varno {

Workbench::Workbench(Rundriverhost& host, TRandom& random)
    : driver(Rundriverlinks{host, catalogue, datasets.definitions(), datadir, options, random, learnertable()}) {
    datasets.watch(follower_);
}

// Unwatching comes first, while the follower and the driver it refers to still exist; both are
// destroyed before the dataset list.
Workbench::~Workbench() { datasets.unwatch(follower_); }

std::int32_t Workbench::datasetcount() const { return datasets.count(); }

void Workbench::Currentfollower::inserted(int position) {
    // With index 2 current, inserting at 2 gives 3, while inserting at 3 changes nothing.
    if (driver_.datasetindex >= position) ++driver_.datasetindex;
}

void Workbench::Currentfollower::erased(int position) {
    if (driver_.datasetindex == position)
        driver_.datasetindex = -1;
    else if (driver_.datasetindex > position)
        --driver_.datasetindex;
}

void Workbench::forgetfound(int owner) {
    if (foundnode.owner == owner) foundnode = {};
}

const Tnode* Workbench::settledfound() {
    if (!foundnode.node) return nullptr;
    // Tested before settledtree, which rejects this owner's -1 as out of range.
    if (foundnode.owner == kViewtreeowner) return viewtree ? foundnode.node : nullptr;
    return settledtree(foundnode.owner) ? foundnode.node : nullptr;
}

Tnode* Workbench::settledtree(int learner) {
    if (learner < 0 || learner >= kLearnercount) return nullptr;
    TRuntype* run = driver.pagerun(learner);
    return run && run->ended() ? run->trainset.get() : nullptr;
}

}  // namespace varno
