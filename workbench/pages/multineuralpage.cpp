/*
 * Sets up the page of learner 6: Learnerpage builds the common controls from the name table, then
 * the constructor adds four options in the order they are shown.
 */
#include "workbench/pages/multineuralpage.h"

#include <QLineEdit>

#include "workbench/optiontable.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// The designer names of the page's controls.
constexpr Learnerpagenames kNames = {
    6, "ComboBox15", "TreeView7", "ListView8", "SB8", 5,
    "PB7", "Panel21", "Paint11", "Gauge12", "Paint12", "Gauge13", "Paint19", "SB15", "Paint13", nullptr};

}  // namespace

// Unlike the MultiGenetic table, this one names a control for msepaint, which gives the page its
// error curve; the class list stays nullptr.
Multineuralpage::Multineuralpage(Workbench& state, QWidget* parent) : Learnerpage(state, kNames, parent) {
    // Held in a local so that its width can be capped before it joins the row, where a line edit
    // would otherwise take the spare width.
    auto* rate = named(makerealedit("Edit13", this), "Edit13", tr("Learning rate of the branch networks"));
    rate->setMaximumWidth(110);
    addoption(tr("Learning Rate"), rate);
    addoption(tr("Class Selection"), named(makecombobox("ComboBox17", this), "ComboBox17",
                                           tr("How the classes at a node are put into two groups")));
    addoption(tr("Run Size"), named(makespinedit("SE10", this), "SE10", tr("Training epochs of each network")));
    addoption(tr("Layered"), named(makecombobox("ComboBox18", this), "ComboBox18",
                                   tr("Networks without or with a hidden layer, or the better of both")));
}

}  // namespace varno
