/*
 * Sets up the LDA learner's page by passing the base page its widget names and adding two combo
 * boxes to the options row.
 */
#include "workbench/pages/ldapage.h"

#include "workbench/optiontable.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/named.h"

namespace varno {
namespace {

// The designer names of the page's controls.
constexpr Learnerpagenames kNames = {
    5, "ComboBox13", "TreeView6", "ListView7", "SB7", 5,
    "PB6", "Panel20", "Paint9", "Gauge10", "Paint10", "Gauge11", "Paint18", "SB14", nullptr, nullptr};

}  // namespace

Ldapage::Ldapage(Workbench& state, QWidget* parent) : Learnerpage(state, kNames, parent) {
    // The row shows its controls in the order of these calls, and the first call makes the hidden
    // row visible.
    addoption(tr("Class Selection"), named(makecombobox("ComboBox14", this), "ComboBox14",
                                           tr("How the classes at a node are put into two groups")));
    addoption(tr("PCA"),
              named(makecombobox("ComboBox6", this), "ComboBox6", tr("When the principal components are taken")));
}

}  // namespace varno
