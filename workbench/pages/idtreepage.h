#pragma once
// The Id Tree page: the ID3 learner, whose options are the tree options of the Options page.
#include "workbench/pages/learnerpage.h"

namespace varno {

class Idtreepage final : public Learnerpage {
    Q_OBJECT
public:
    explicit Idtreepage(Workbench& state, QWidget* parent = nullptr);
};

}  // namespace varno
