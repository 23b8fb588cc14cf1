#include "workbench/engine/workbench.h"

namespace varno {

Workbench::Workbench(Rundriverhost& host, TRandom& random)
    : driver(Rundriverlinks{host, catalogue, datasets.definitions(), datadir, options, random, learnertable()}) {
    datasets.watch(follower_);
}

Workbench::~Workbench() { datasets.unwatch(follower_); }

std::int32_t Workbench::datasetcount() const { return datasets.count(); }

void Workbench::Currentfollower::inserted(int position) {
    if (driver_.datasetindex >= position) ++driver_.datasetindex;
}

void Workbench::Currentfollower::erased(int position) {
    if (driver_.datasetindex == position)
        driver_.datasetindex = -1;
    else if (driver_.datasetindex > position)
        --driver_.datasetindex;
}

}  // namespace varno
