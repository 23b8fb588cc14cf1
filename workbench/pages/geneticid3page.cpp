/*
 * Sets up the GeneticID3 learner's page: the name table decides which widgets the base page
 * builds, and the constructor adds three spin boxes to its options row.
 */
#include "workbench/pages/geneticid3page.h"

#include "workbench/optiontable.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// The designer names of the page's controls.
constexpr Learnerpagenames kNames = {
    3, "ComboBox10", "TreeView3", "ListView5", "SB4", 5,
    "PB4", "Panel14", "Paint5", "Gauge6", "Paint6", "Gauge7", "Paint16", "SB12", nullptr, nullptr};

}  // namespace

// The base constructor has to finish first, since addoption fills the row it creates.
Geneticid3page::Geneticid3page(Workbench& state, QWidget* parent) : Learnerpage(state, kNames, parent) {
    addoption(tr("Population Size"), named(makespinedit("SE3", this), "SE3", tr("Trees in each generation")));
    addoption(tr("Run Size"), named(makespinedit("SE4", this), "SE4", tr("Generations of the search")));
    addoption(tr("Forest Size:"),
              named(makespinedit("SE9", this), "SE9", tr("Best trees that vote; 0 keeps one tree")));
}

}  // namespace varno
