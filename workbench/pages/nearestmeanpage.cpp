/*
 * Fills the instance list from the class chosen in the class list, which Learnerpage makes from
 * the last name in the table. A choice is turned into a class number, checked against the settled
 * run, and listed as a mean row followed by instances.
 */
#include "workbench/pages/nearestmeanpage.h"

#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>

#include "learners/nearestmin.h"
#include "platform/numbertext.h"
#include "workbench/engine/nearestmeanview.h"
#include "workbench/engine/workbench.h"
#include "workbench/widgets/instancelist.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/statusbar.h"

namespace varno {
namespace {

// The designer names of the page's controls.
constexpr Learnerpagenames kNames = {
    1, "ComboBox3", nullptr, "ListView3", "SB2", 4,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "ListBox3"};

}  // namespace

Nearestmeanpage::Nearestmeanpage(Workbench& state, QWidget* parent) : Learnerpage(state, kNames, parent) {
    // Two signals are needed: currentRowChanged follows the keyboard, while itemClicked also
    // catches a click on the row that is already current. When both fire, the list is simply
    // rebuilt.
    connect(classlist, &QListWidget::currentRowChanged, this, &Nearestmeanpage::ListBox3Click);
    connect(classlist, &QListWidget::itemClicked, this, &Nearestmeanpage::ListBox3Click);
}

void Nearestmeanpage::ListBox3Click() {
    const int entry = classlist->currentRow();
    // The class nodes and means are the run's thread's until it has ended.
    auto* run = dynamic_cast<TNearestmin*>(settledrun());
    // With no current row the index is -1. Returning before clear() keeps the previous list in
    // view.
    if (entry < 0 || !run) return;
    const int c = entry + 1;
    // Entry 2 means class 3, so classnode needs at least four elements and a node at index 3.
    if (static_cast<std::size_t>(c) >= run->classnode.size() || !run->classnode[static_cast<std::size_t>(c)]) return;
    instances().clear();
    Tlisting listing;
    if (std::optional<Tlistedrow> mean = meanrow(*run, c)) listing.rows.push_back(std::move(*mean));
    const Tlistsets sets{run->testset.get(), run->pruneset.get(), false};
    // The clamp keeps viewwhat within 0 to 2 before it is cast to a Tlistmode.
    listinstances(*run->classnode[static_cast<std::size_t>(c)], static_cast<Tlistmode>(std::clamp(state().viewwhat, 0, 2)),
                  run->data, sets, state().maxelements, listing);
    instances().addrows(listing.rows, true);
    instances().sort();
    statusbar->setpanel(0, qtext(formatint(listing.listedcount) + " DATA"));
}

}  // namespace varno
