#pragma once
// The "Results" page: results of several learners over several datasets
// side by side. The user checks datasets in CLB1 and answers the wizard
// from "&Add Results"; each Finish of its results page reads, for every
// checked dataset, the learner's results file, keeps the lines run with the
// answers' options and adds one column of per-dataset means (or means and
// standard deviations) to the table SG2 and one bar set of the means to the
// chart. "&Clear Results" starts again.
#include <QWidget>
#include <functional>

#include "core/data/categories.h"
#include "workbench/engine/resultstable.h"

class QAbstractItemModel;
class QListView;
class QMenu;
class QPushButton;

namespace varno {

class Datasetchecks;
class Resultschart;
class TStringGrid;
class Workbench;

class Resultspage final : public QWidget {
    Q_OBJECT
public:
    explicit Resultspage(Workbench& state, QWidget* parent = nullptr);

    // CLB1 shows the datasets with a check box each.
    void showdatasets(QAbstractItemModel& datasets);

    QListView* datasetlist() const { return CLB1; }

    // What "&Add Results" opens: the wizard in its results mode.
    void setwizard(std::function<void()> open) { openwizard_ = std::move(open); }

    // "&Add Results".
    void BitBtn20Click();
    // The comparison of the wizard's answers over the checked datasets: a
    // column and a bar set more.
    void compare();
    // "&Clear Results".
    void BitBtn21Click();
    // "&All" under "&Select" (checked) or "&Deselect".
    void All1Click(bool checked);
    // A category's item under "&Select" (checked) or "&Deselect": every
    // dataset of the category, by the thresholds of the moment, is checked
    // or unchecked; the others keep their marks.
    void categoryclick(Tcategoryaxis axis, int tag, bool checked);
    // Where the thresholds are read; without it, their defaults.
    void setlimits(std::function<Tcategorylimits()> limits) { limits_ = std::move(limits); }
    // "2D" or "3D".
    void N2D1Click(bool threedimensional);

private:
    void buildpopups();
    void addcategoryitems(QMenu& branch, bool checked);
    // The table's cells and the chart's datasets from the comparison.
    void showtable();

    Workbench& state_;
    std::function<void()> openwizard_;
    std::function<Tcategorylimits()> limits_;
    Tresultstable results_;
    // Each column's display: means, or means and spreads.
    std::vector<std::int32_t> views_;
    QListView* CLB1 = nullptr;
    Datasetchecks* checks_ = nullptr;
    QPushButton *BitBtn20 = nullptr, *BitBtn21 = nullptr;
    TStringGrid* SG2 = nullptr;
    Resultschart* Chart1 = nullptr;
    QMenu *PopupMenu7 = nullptr, *PopupMenu8 = nullptr;
};

}  // namespace varno
