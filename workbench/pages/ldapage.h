#pragma once
// The LDA page, with the learner's "Class Selection" and "PCA".
#include "workbench/pages/learnerpage.h"

namespace varno {

class Ldapage final : public Learnerpage {
    Q_OBJECT
public:
    explicit Ldapage(Workbench& state, QWidget* parent = nullptr);
};

}  // namespace varno
