#include "workbench/pages/nearestmeanpage.h"

namespace varno {
namespace {

// The designer names of the page's controls.
constexpr Learnerpagenames kNames = {
    1, "ComboBox3", nullptr, "ListView3", "SB2", 4,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "ListBox3"};

}  // namespace

Nearestmeanpage::Nearestmeanpage(Workbench& state, QWidget* parent) : Learnerpage(state, kNames, parent) {
}

}  // namespace varno
