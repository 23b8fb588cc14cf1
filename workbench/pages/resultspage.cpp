/*
 * Builds the comparison page and carries results from files to table and chart. compare() reads
 * one results file per checked dataset, adds what it read to results_ as a column, has the table
 * written again and appends one bar set to the chart. results_, views_ and the chart's sets grow
 * by one together and are emptied together, so a column's index also finds its display form. Rows
 * of the check list and state_.datasets are matched by index. Until showdatasets() has run there
 * are no check marks: the select commands do nothing and compare() only reports that nothing is
 * checked.
 */
#include "workbench/pages/resultspage.h"

#include <QAction>
#include <QBarSet>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "core/run/prompter.h"
#include "platform/numbertext.h"
#include "workbench/engine/resultsfile.h"
#include "workbench/engine/workbench.h"
#include "workbench/widgets/datasetmodel.h"
#include "workbench/widgets/heading.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/resultschart.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {
namespace {

// At most this many skipped lines are named for one file; the rest are counted.
constexpr std::size_t kNamedskips = 10;

std::string skippedtext(const std::filesystem::path& file, const std::vector<std::string>& skipped) {
    std::string text = "Lines of " + file.string() + " that are no results line were skipped:";
    for (std::size_t i = 0; i < skipped.size() && i < kNamedskips; ++i) text += "\n" + skipped[i];
    // The test also keeps the unsigned subtraction from wrapping. With 13 skipped lines ten are
    // listed and "and 3 more" follows; with exactly ten nothing is added.
    if (skipped.size() > kNamedskips)
        text += "\nand " + formatint(static_cast<std::int64_t>(skipped.size() - kNamedskips)) + " more";
    return text;
}

}  // namespace

Resultspage::Resultspage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QHBoxLayout(this);
    auto* datasets = new QGroupBox(tr("Data Sets"), this);
    auto* datasetlayout = new QVBoxLayout(datasets);
    CLB1 = named(new QListView(datasets), "CLB1", tr("The datasets to compare; right-click to select or deselect"));
    datasetlayout->addWidget(CLB1, 1);
    BitBtn20 = named(new QPushButton(tr("&Add Results"), datasets), "BitBtn20",
                     tr("Add a column of a learner's results over the checked datasets"));
    BitBtn21 = named(new QPushButton(tr("&Clear Results"), datasets), "BitBtn21", tr("Start the comparison again"));
    datasetlayout->addWidget(BitBtn20);
    datasetlayout->addWidget(BitBtn21);
    layout->addWidget(datasets);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* tablepanel = new QWidget(split);
    auto* tablelayout = new QVBoxLayout(tablepanel);
    tablelayout->setContentsMargins(0, 0, 0, 0);
    tablelayout->addWidget(heading(tr("Results"), tablepanel));
    // The grid starts as its corner cell alone, the same state BitBtn21Click() returns it to.
    SG2 = named(new TStringGrid(1, 1, tablepanel), "SG2", tr("One row per dataset, one column per learner's results"));
    SG2->horizontalHeader()->setStretchLastSection(false);
    tablelayout->addWidget(SG2, 1);
    split->addWidget(tablepanel);
    Chart1 = named(new Resultschart(split), "Chart1",
                   tr("Click an axis to title it, a bar or the background to colour it, the legend to name the sets"));
    split->addWidget(Chart1);
    // Stretch factors 1 and 2 give the chart the larger share of spare height.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    // Must follow the creation of CLB1 and Chart1, because the menus are connected to both.
    buildpopups();
    connect(BitBtn20, &QPushButton::clicked, this, [this] { BitBtn20Click(); });
    connect(BitBtn21, &QPushButton::clicked, this, [this] { BitBtn21Click(); });
}

void Resultspage::buildpopups() {
    PopupMenu7 = new QMenu(this);
    PopupMenu7->setObjectName(QStringLiteral("PopupMenu7"));
    QMenu* select = PopupMenu7->addMenu(tr("&Select"));
    QMenu* deselect = PopupMenu7->addMenu(tr("&Deselect"));
    select->menuAction()->setProperty("Tag", 1);
    deselect->menuAction()->setProperty("Tag", 2);
    addcategoryitems(*select, true);
    addcategoryitems(*deselect, false);
    QAction* all1 = select->addAction(tr("&All"));
    all1->setObjectName(QStringLiteral("All1"));
    QAction* all3 = deselect->addAction(tr("&All"));
    all3->setObjectName(QStringLiteral("All3"));
    connect(all1, &QAction::triggered, this, [this] { All1Click(true); });
    connect(all3, &QAction::triggered, this, [this] { All1Click(false); });
    // Qt emits customContextMenuRequested only under this policy. For a scrolling view the
    // position is relative to the viewport, so it is mapped to the screen from there and not from
    // the list itself.
    CLB1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CLB1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu7->popup(CLB1->viewport()->mapToGlobal(at)); });

    PopupMenu8 = new QMenu(this);
    PopupMenu8->setObjectName(QStringLiteral("PopupMenu8"));
    QMenu* view = PopupMenu8->addMenu(tr("&View"));
    QAction* flat = view->addAction(QStringLiteral("2D"));
    flat->setObjectName(QStringLiteral("N2D1"));
    QAction* deep = view->addAction(QStringLiteral("3D"));
    deep->setObjectName(QStringLiteral("N3D1"));
    connect(flat, &QAction::triggered, this, [this] { N2D1Click(false); });
    connect(deep, &QAction::triggered, this, [this] { N2D1Click(true); });
    // popup() wants screen coordinates and the position is passed on unchanged, so menuasked has
    // to deliver it in those.
    connect(Chart1, &Resultschart::menuasked, this, [this](const QPoint& at) { PopupMenu8->popup(at); });
}

// The same items under both branches; each carries its Tag, and the
// branch's Tag (1 "&Select", 2 "&Deselect") says whether it checks.
void Resultspage::addcategoryitems(QMenu& branch, bool checked) {
    // The helper captures by reference because it is used only during this call. The slot it
    // connects runs long afterwards and therefore holds axis, tag and checked by value.
    const auto item = [&](QMenu& menu, const QString& text, Tcategoryaxis axis, int tag) {
        QAction* action = menu.addAction(text);
        action->setProperty("Tag", tag);
        connect(action, &QAction::triggered, this, [this, axis, tag, checked] { categoryclick(axis, tag, checked); });
    };
    const auto submenu = [&](QMenu& parent, const QString& text, int tag) {
        QMenu* menu = parent.addMenu(text);
        menu->menuAction()->setProperty("Tag", tag);
        return menu;
    };
    const int branchtag = checked ? 1 : 2;
    QMenu* features = submenu(branch, tr("&Features"), 0);
    item(*features, tr("Discrete"), Tcategoryaxis::featurekind, 1);
    QMenu* continuous = submenu(*features, tr("Continuos"), branchtag);
    item(*continuous, tr("Integer"), Tcategoryaxis::continuouskind, 1);
    item(*continuous, tr("Real"), Tcategoryaxis::continuouskind, 2);
    // This item shares tag 2 with "Real"; only the different axis lets incategory() tell the two
    // apart.
    item(*continuous, tr("All"), Tcategoryaxis::continuousall, 2);
    item(*features, tr("Mixed"), Tcategoryaxis::featurekind, 3);
    // In this table the position of a text decides its tag, counted from 1: "Small" is 1, "Medium"
    // 2 and "Large" 3. Changing the order of the texts changes the category an item stands for.
    const std::vector<std::tuple<QString, Tcategoryaxis, QStringList>> axes = {
        {tr("&Instance Size"), Tcategoryaxis::instancesize, {tr("Small"), tr("Medium"), tr("Large")}},
        {tr("F&eature Size"), Tcategoryaxis::featuresize, {tr("Small"), tr("Medium"), tr("Large")}},
        {tr("&Class No"), Tcategoryaxis::classsize,
         {QStringLiteral("2"), QStringLiteral("2-Medium"), QStringLiteral("Medium-Large")}},
        {tr("C&lass Hierarcy"), Tcategoryaxis::dominance, {tr("No dominance"), tr("Dominant")}}};
    for (const auto& [title, axis, texts] : axes) {
        QMenu* menu = submenu(branch, title, 0);
        for (int tag = 1; tag <= texts.size(); ++tag) item(*menu, texts[tag - 1], axis, tag);
    }
}

// Only matching rows are written, so clicks add up: "Small" and then "Large" under "&Select"
// leaves both groups checked. The limits are fetched on each click, and a default Tcategorylimits
// is used when no source was set.
void Resultspage::categoryclick(Tcategoryaxis axis, int tag, bool checked) {
    if (!checks_) return;
    const Tcategorylimits limits = limits_ ? limits_() : Tcategorylimits{};
    // The check model and state_.datasets are separate lists, so the loop stops at the shorter one
    // and never indexes past either.
    for (int i = 0; i < checks_->rowCount() && i < state_.datasetcount(); ++i)
        if (incategory(state_.datasets[static_cast<std::size_t>(i)], axis, tag, limits))
            checks_->setData(checks_->index(i, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// A view does not own its model, so the check model is made a child of the page, which deletes it.
void Resultspage::showdatasets(QAbstractItemModel& datasets) {
    checks_ = new Datasetchecks(datasets, this);
    CLB1->setModel(checks_);
}

// Adds no column itself; that is the work of compare(), which takes the answers from
// state_.runparameter.
void Resultspage::BitBtn20Click() {
    if (openwizard_) openwizard_();
}

void Resultspage::All1Click(bool checked) {
    if (!checks_) return;
    for (int r = 0; r < checks_->rowCount(); ++r)
        checks_->setData(checks_->index(r, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void Resultspage::N2D1Click(bool threedimensional) { Chart1->setthreedimensional(threedimensional); }

// Trouble with one dataset is reported and the loop goes on with the next. Only an empty selection
// ends the comparison before a column is added.
void Resultspage::compare() {
    const TRunparameter& answers = state_.runparameter;
    const QList<int> checked = checks_ ? checks_->checkedrows() : QList<int>();
    if (checked.empty()) {
        prompter().message("Error 1002: Check at least one item");
        return;
    }

    std::vector<std::pair<std::string, Truns>> column;
    for (const int i : checked) {
        // A checked row without a dataset behind it is passed over here, because at() would throw
        // for it.
        if (i >= state_.datasetcount()) continue;
        const TData& dataset = state_.datasets.at(static_cast<std::size_t>(i));
        // Accuracies are parts of the dataset's instances: a dataset without
        // any gives none.
        if (dataset.instancecount <= 0) {
            prompter().message("The dataset " + dataset.name +
                               " holds no instances, so it is left out of the comparison.");
            continue;
        }
        const std::string directory = state_.catalogue.readstring(dataset.name, "Directory", "");
        const std::filesystem::path file =
            resultsfilepath(state_.resultsdir, directory, answers.method, answers.selected);
        const Tresultsfile read = readresultsfile(file, answers, dataset.instancecount);
        // A missing file or skipped lines bring a message but do not drop the dataset: it still
        // enters the column with whatever runs were read.
        if (!read.found) prompter().message("Error 1001: File not Found " + file.string());
        if (!read.skipped.empty()) prompter().message(skippedtext(file, read.skipped));
        column.emplace_back(dataset.name, read.runs);
    }
    // m is the index of the new column. Its entry in views_ must be there before showtable() runs,
    // since that reads views_[c] for each column, the new one included.
    const std::size_t m = results_.addcolumn(column);
    views_.push_back(answers.resultview);
    showtable();

    // One mean is stored per table row, in the order of the categories showtable() has just set. A
    // row this column has no cell for gives 0.0 and is not left out, otherwise the later bars
    // would move to the wrong dataset. The column with m = 0 is named Method1, as in the table.
    QList<qreal> means;
    for (std::size_t r = 0; r < results_.rows().size(); ++r) {
        const std::optional<Trowstatistics>& cell = results_.cell(m, r);
        means.push_back(cell ? cell->mean : 0.0);
    }
    Chart1->addset(QStringLiteral("Method%1").arg(m + 1), means);
}

// Writes the whole grid from results_ and not just the newest column, so earlier columns stay
// right when the rows change.
void Resultspage::showtable() {
    const std::vector<std::string>& rows = results_.rows();
    // Row 0 and column 0 hold the headings, hence the extra one: two result columns over three
    // datasets need a grid of 3 columns and 4 rows. setcell() takes the column first, then the
    // row.
    SG2->setcolcount(static_cast<int>(results_.columncount()) + 1);
    SG2->setrowcount(static_cast<int>(rows.size()) + 1);
    SG2->setcell(0, 0, QString());
    QStringList names;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        names.push_back(qtext(rows[r]));
        SG2->setcell(0, static_cast<int>(r) + 1, names.back());
    }
    for (std::size_t c = 0; c < results_.columncount(); ++c) {
        SG2->setcell(static_cast<int>(c) + 1, 0, QStringLiteral("Method%1").arg(c + 1));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::optional<Trowstatistics>& cell = results_.cell(c, r);
            // A missing result is written as an empty text, so nothing shown there earlier
            // remains.
            SG2->setcell(static_cast<int>(c) + 1, static_cast<int>(r) + 1,
                         cell ? qtext(resultdisplay(*cell, views_[c])) : QString());
        }
    }
    Chart1->setcategories(names);
}

// results_ and views_ have to be emptied together, or the next column would be shown in the form
// chosen for an old one. The check marks stay, so the same datasets can be compared again at once.
void Resultspage::BitBtn21Click() {
    results_.clear();
    views_.clear();
    SG2->setcolcount(1);
    SG2->setrowcount(1);
    SG2->setcell(0, 0, QString());
    Chart1->clear();
}

}  // namespace varno
