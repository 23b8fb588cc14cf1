#pragma once
// The Nearest Mean page: the nearest-mean classifier, which has no options;
// its class list stands where a tree page shows its tree. Clicking a class
// of the page's finished run lists the class's mean (in the data's units)
// as a row, then the class's instances.
#include "workbench/pages/learnerpage.h"

namespace varno {

class Nearestmeanpage final : public Learnerpage {
    Q_OBJECT
public:
    explicit Nearestmeanpage(Workbench& state, QWidget* parent = nullptr);

    // The class of the clicked entry (entry 0 is class 1).
    void ListBox3Click();
};

}  // namespace varno
