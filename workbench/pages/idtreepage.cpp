#include "workbench/pages/idtreepage.h"

namespace varno {
namespace {

// The designer names of the page's controls.
constexpr Learnerpagenames kNames = {
    0, "ComboBox2", "TreeView1", "ListView1", "SB1", 5,
    "PB1", "Panel8", "Paint1", "Gauge1", "Paint2", "Gauge2", "Paint14", "SB10", nullptr, nullptr};

}  // namespace

Idtreepage::Idtreepage(Workbench& state, QWidget* parent) : Learnerpage(state, kNames, parent) {
}

}  // namespace varno
