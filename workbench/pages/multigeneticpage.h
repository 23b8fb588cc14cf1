#pragma once
// The MultiGenetic page, with the search's "Population Size" and "Run Size".
#include "workbench/pages/learnerpage.h"

namespace varno {

class Multigeneticpage final : public Learnerpage {
    Q_OBJECT
public:
    explicit Multigeneticpage(Workbench& state, QWidget* parent = nullptr);
};

}  // namespace varno
