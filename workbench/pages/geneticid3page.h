#pragma once
// The GeneticID3 page, with the search's "Population Size", "Run Size" and "Forest Size:".
#include "workbench/pages/learnerpage.h"

namespace varno {

class Geneticid3page final : public Learnerpage {
    Q_OBJECT
public:
    explicit Geneticid3page(Workbench& state, QWidget* parent = nullptr);
};

}  // namespace varno
