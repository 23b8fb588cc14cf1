/*
 * Sets up the page of learner 4 by passing its control names to Learnerpage and adding two number
 * fields beside the Dataset list.
 */
#include "workbench/pages/multigeneticpage.h"

#include "workbench/optiontable.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// The designer names of the page's controls.
constexpr Learnerpagenames kNames = {
    4, "ComboBox12", "TreeView5", "ListView6", "SB6", 4,
    "PB5", "Panel17", "Paint7", "Gauge8", "Paint8", "Gauge9", "Paint17", "SB13", nullptr, nullptr};

}  // namespace

// The base must be built first, since addoption puts each field into the row of options that
// Learnerpage owns.
Multigeneticpage::Multigeneticpage(Workbench& state, QWidget* parent) : Learnerpage(state, kNames, parent) {
    addoption(tr("Population Size"),
              named(makespinedit("SE7", this), "SE7", tr("Hyperplanes in each generation")));
    addoption(tr("Run Size"), named(makespinedit("SE8", this), "SE8", tr("Generations of the search")));
}

}  // namespace varno
