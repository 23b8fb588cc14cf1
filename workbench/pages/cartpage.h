#pragma once
// The Cart page, with the learner's "Epsilon" and "Feature Selection".
#include "workbench/pages/learnerpage.h"

namespace varno {

class Cartpage final : public Learnerpage {
    Q_OBJECT
public:
    explicit Cartpage(Workbench& state, QWidget* parent = nullptr);
};

}  // namespace varno
