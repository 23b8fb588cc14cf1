#pragma once
// The Nearest Mean page: the nearest-mean classifier, which has no options; its class list stands where a tree page shows its tree.
#include "workbench/pages/learnerpage.h"

namespace varno {

class Nearestmeanpage final : public Learnerpage {
    Q_OBJECT
public:
    explicit Nearestmeanpage(Workbench& state, QWidget* parent = nullptr);
};

}  // namespace varno
