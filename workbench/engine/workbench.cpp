#include "workbench/engine/workbench.h"

namespace varno {

Workbench::Workbench(Rundriverhost& host, TRandom& random)
    : driver(Rundriverlinks{host, catalogue, datasets, datadir, options, random, learnertable()}) {}

std::int32_t Workbench::datasetcount() const {
    return datasets.empty() ? 0 : static_cast<std::int32_t>(datasets.size() - 1);
}

}  // namespace varno
