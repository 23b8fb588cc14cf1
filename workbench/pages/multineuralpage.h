#pragma once
// The Multineural page, with the learner's "Learning Rate", "Class Selection", "Run Size" and
// "Layered"; its curves add the error curve of the branch networks.
#include "workbench/pages/learnerpage.h"

namespace varno {

class Multineuralpage final : public Learnerpage {
    Q_OBJECT
public:
    explicit Multineuralpage(Workbench& state, QWidget* parent = nullptr);
};

}  // namespace varno
