/*
 * Builds the Cart page by passing a table of control names to Learnerpage and then adding two
 * option editors, one for epsilon and one for feature selection.
 */
#include "workbench/pages/cartpage.h"

#include <QLineEdit>

#include "workbench/optiontable.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/named.h"

namespace varno {
namespace {

// The designer names of the page's controls.
constexpr Learnerpagenames kNames = {
    2, "ComboBox5", "TreeView2", "ListView4", "SB3", 4,
    "PB2", "Panel9", "Paint3", "Gauge3", "Paint4", "Gauge4", "Paint15", "SB11", nullptr, nullptr};

}  // namespace

// The base page is constructed first, so addoption() can be called here.
Cartpage::Cartpage(Workbench& state, QWidget* parent) : Learnerpage(state, kNames, parent) {
    auto* epsilon = named(makerealedit("Edit3", this), "Edit3", tr("Epsilon of the CART search"));
    // Caps the field's width at 110 pixels.
    epsilon->setMaximumWidth(110);
    addoption(tr("Epsilon"), epsilon);
    addoption(tr("Feature Selection"),
              named(makecombobox("ComboBox7", this), "ComboBox7", tr("Backward feature elimination")));
}

}  // namespace varno
