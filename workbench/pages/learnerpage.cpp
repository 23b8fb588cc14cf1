/*
 * Builds the page the learners share and keeps it in step with the tree node selected in a run.
 * The constructor makes the widgets from a table of names, where a null name leaves out an
 * optional widget and its pointer is tested before use. Choosing a dataset starts a run through
 * the driver; choosing a tree item then fills the scatter plot, instance list and status bar from
 * that node. The node and the two plot axes are kept between events, so a change of axis can
 * redraw without a new selection. Handlers that read a run's results do so only once it has
 * finished or ended.
 */
#include "workbench/pages/learnerpage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/run/prompter.h"
#include "platform/numbertext.h"
#include "workbench/engine/instancelisting.h"
#include "workbench/engine/workbench.h"
#include "workbench/pages/learnertoolbar.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/curvebox.h"
#include "workbench/widgets/docksite.h"
#include "workbench/widgets/icons.h"
#include "workbench/widgets/instancelist.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/scatterbox.h"
#include "workbench/widgets/statusbar.h"

namespace varno {
namespace {

// Makes a flat list of rows. Extended selection lets several rows be marked together, which
// ListView1Change needs to score a selection as a division.
QTreeWidget* instancelistview(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The columns come with the first run.
    list->setHeaderHidden(true);
    // Without this the last column would be widened to fill the view instead of keeping its own
    // width.
    list->header()->setStretchLastSection(false);
    return list;
}

}  // namespace

// The order of building matters: the dock site must exist before the scatter and curve panels,
// which take it as their parent. The learner number must be a valid index into learnertable(),
// which tells whether the learner is multivariate.
Learnerpage::Learnerpage(Workbench& state, const Learnerpagenames& names, QWidget* parent)
    : QWidget(parent),
      state_(state),
      learner_(names.learner),
      multivariate_(learnertable().at(names.learner).multivariate) {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    toolbar = new Learnertoolbar(state, names.learner, this);
    // The tool bar keeps every button in sight: a wide options row takes its
    // room from the other groups, never hides Run behind the overflow arrow.
    toolbar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    top->addWidget(toolbar, 0, Qt::AlignVCenter);
    auto* data = new QGroupBox(tr("Data Set"), this);
    auto* datarow = new QHBoxLayout(data);
    auto* label = new QLabel(tr("Dataset"), data);
    datasetlist = new TComboBox({}, data);
    datasetlist->setObjectName(QString::fromLatin1(names.datasetlist));
    datasetlist->setMinimumContentsLength(24);
    datasetlist->setToolTip(tr("Choosing a dataset runs the learner on a random half of its data file"));
    // Tags count learners from 1, so learner 0 carries Tag 1; the dock site and panels use the
    // same numbering.
    datasetlist->setProperty("Tag", names.learner + 1);
    // The activated signal comes only from the user's choice, even of the same entry again, so
    // filling the list or setting its index from code starts no run.
    connect(datasetlist, &QComboBox::activated, this, &Learnerpage::ComboBox2Change);
    label->setBuddy(datasetlist);
    datarow->addWidget(label);
    datarow->addWidget(datasetlist);
    top->addWidget(data);
    options_ = new QGroupBox(tr("Options"), this);
    optionrow_ = new QHBoxLayout(options_);
    // The group stays hidden on a page without options of its own; addoption shows it.
    options_->hide();
    top->addWidget(options_);
    top->addStretch(1);
    layout->addLayout(top);

    // The tree (or the class list) and the instance list in the middle; the
    // scatter and curve panels docked around them.
    docksite = new Docksite(names.learner + 1, this);
    if (names.docksite) docksite->setObjectName(QString::fromLatin1(names.docksite));
    auto* body = new QSplitter(Qt::Horizontal, docksite);
    body->setChildrenCollapsible(false);
    if (names.treeview) {
        treeview = new QTreeWidget(body);
        treeview->setObjectName(QString::fromLatin1(names.treeview));
        treeview->setHeaderHidden(true);
        treeview->setMinimumWidth(220);
        scrollsideways(*treeview);
        body->addWidget(treeview);
        connect(treeview, &QTreeWidget::currentItemChanged, this, &Learnerpage::TreeViewChange);
    }
    if (names.classlist) {
        auto* classes = new QGroupBox(tr("Classes"), body);
        auto* classlayout = new QVBoxLayout(classes);
        classlist = new QListWidget(classes);
        classlist->setObjectName(QString::fromLatin1(names.classlist));
        classlayout->addWidget(classlist);
        body->addWidget(classes);
    }
    instancelist = instancelistview(names.instancelist, body);
    body->addWidget(instancelist);
    body->setStretchFactor(0, 2);
    body->setStretchFactor(1, 3);
    docksite->setCentralWidget(body);
    // The data is asked of the driver at each call rather than stored, so the list does not hold
    // on to the data of an earlier run.
    instances_ = new Instancelist(*instancelist, [this] { return state_.driver.rundata(learner_); });
    // The merit of a selection is worked out only on pages that have a tree and whose learner is
    // not multivariate.
    if (treeview && !multivariate_) connect(instancelist, &QTreeWidget::itemSelectionChanged, this, &Learnerpage::ListView1Change);

    if (names.scatter) docksite->addscatterpanel(tr("Scatter Plot"), makescatterpanel(names));
    // The training name stands for both curve panels: with it set, the test names are used too,
    // and the error panel can be added only alongside them.
    if (names.trainpaint) {
        docksite->addcurvepanel(tr("Performance over Train Set"),
                                makecurvepanel(names.trainpaint, names.traingauge, trainpaint, &traingauge));
        docksite->addcurvepanel(tr("Performance over Test Set"),
                                makecurvepanel(names.testpaint, names.testgauge, testpaint, &testgauge));
        if (names.msepaint)
            docksite->addcurvepanel(tr("Mean Square Error"), makecurvepanel(names.msepaint, nullptr, msepaint, nullptr));
    }
    // Asked after the panels are docked. The button lands behind the stretch of the top row, at
    // its far end.
    if (!docksite->panelmenu()->isEmpty()) {
        panels = new QToolButton(this);
        panels->setObjectName(QStringLiteral("Panels"));
        panels->setText(tr("Panels"));
        panels->setToolTip(tr("Shows or hides the page's panels"));
        panels->setIcon(themeicon("view-restore", QStyle::SP_TitleBarNormalButton));
        panels->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        panels->setPopupMode(QToolButton::InstantPopup);
        panels->setMenu(docksite->panelmenu());
        top->addWidget(panels, 0, Qt::AlignVCenter);
    }
    layout->addWidget(docksite, 1);

    auto* bottom = new QHBoxLayout;
    // The handlers write to panels 0 and 1, and ListView1Change to panel 4, so a page that shows
    // merits needs at least five panels.
    statusbar = new TStatusbar(std::vector<int>(static_cast<std::size_t>(names.statuspanels), 0), this);
    statusbar->setObjectName(QString::fromLatin1(names.statusbar));
    bottom->addWidget(statusbar, 1);
    if (names.progressbar) {
        progressbar = new QProgressBar(this);
        progressbar->setObjectName(QString::fromLatin1(names.progressbar));
        progressbar->setRange(0, 100);
        progressbar->setMaximumWidth(240);
        progressbar->hide();
        bottom->addWidget(progressbar);
    }
    layout->addLayout(bottom);
}

Learnerpage::~Learnerpage() = default;

// With no entry chosen nothing starts. The index goes to the driver before runall, so that the run
// is started with the new dataset already set.
void Learnerpage::ComboBox2Change() {
    const int index = datasetlist->itemIndex();
    if (index == -1) return;
    state_.driver.datasetindex = index;
    state_.driver.runall(learnerletters[static_cast<std::size_t>(learner_)], Trunsource::splitdata, 0, 0);
}

// The new box is stored through the reference, so the caller's member is set on return. The bar
// pointer is written only when a gauge name is given; the error panel passes null for both.
QWidget* Learnerpage::makecurvepanel(const char* paint, const char* gauge, Curvebox*& box, QProgressBar** bar) {
    auto* panel = new QWidget(docksite);
    panel->setProperty("Tag", learner_ + 1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 4);
    if (gauge) {
        *bar = new QProgressBar(panel);
        (*bar)->setObjectName(QString::fromLatin1(gauge));
        (*bar)->setRange(0, 100);
        (*bar)->setValue(0);
        layout->addWidget(*bar);
    }
    box = new Curvebox(panel);
    box->setObjectName(QString::fromLatin1(paint));
    box->setMinimumSize(200, 90);
    layout->addWidget(box, 1);
    return panel;
}

QWidget* Learnerpage::makescatterpanel(const Learnerpagenames& names) {
    auto* panel = new QWidget(docksite);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 4);
    scatter = new Scatterbox(panel);
    scatter->setObjectName(QString::fromLatin1(names.scatter));
    scatter->setProperty("Tag", names.learner + 1);
    scatter->setMinimumSize(200, 140);
    scatter->setToolTip(tr("The selected node's instances on two features; the popup menu chooses them"));
    layout->addWidget(scatter, 1);
    legend = new TStatusbar({0}, panel);
    legend->setObjectName(QString::fromLatin1(names.legend));
    legend->setSizeGripEnabled(false);
    layout->addWidget(legend);

    scattermenu = new QMenu(scatter);
    scattermenu->setObjectName(QStringLiteral("PopupMenu11"));
    const std::pair<const char*, QString> items[] = {{"Setxfeature1", tr("Set &X-axis feature")},
                                                     {"Setyfeature1", tr("Set &Y-axis feature")}};
    // One handler serves both axes, told apart by 1 for x and 2 for y. The number is captured by
    // value because the loop variable is gone when the action fires.
    for (int axis = 1; axis <= 2; ++axis) {
        QAction* action = scattermenu->addAction(items[axis - 1].second);
        action->setObjectName(QString::fromLatin1(items[axis - 1].first));
        action->setProperty("Tag", axis);
        connect(action, &QAction::triggered, this, [this, axis] { Setxfeature1Click(axis); });
    }
    scatter->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position inside the plot while popup wants screen coordinates, hence the
    // mapping.
    connect(scatter, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { scattermenu->popup(scatter->mapToGlobal(at)); });
    return panel;
}

// Adds a caption and its control to the row, with a gap before every pair but the first. The
// layout makes the options group the control's parent, whatever parent it was created with.
void Learnerpage::addoption(const QString& label, QWidget* control) {
    auto* caption = new QLabel(label, options_);
    caption->setBuddy(control);
    if (optionrow_->count() > 0) optionrow_->addSpacing(10);
    optionrow_->addWidget(caption);
    optionrow_->addWidget(control);
    options_->show();
}

// Gives the page's run once it has finished or ended, otherwise null, so callers must test the
// result.
TRuntype* Learnerpage::settledrun() {
    TRuntype* run = state_.driver.pagerun(learner_);
    return run && (run->finished || run->ended()) ? run : nullptr;
}

// Only the address is kept, so the items must outlive their use here. Until this is called,
// TreeViewChange does nothing.
void Learnerpage::attachtree(const Qttreeview& items) { items_ = &items; }

void Learnerpage::TreeViewChange(QTreeWidgetItem* item) {
    // A view emptied selects nothing; what the page shows stays.
    if (!item || !items_) return;
    TRuntype* run = settledrun();
    const TData* data = state_.driver.rundata(learner_);
    if (!run || !data) return;
    // May be null for an item that has no node; the plot, list and first two status panels are
    // then emptied.
    selected_ = items_->nodeof(item);
    if (scatter) {
        if (run->trainset && selected_)
            scatter->setsource(selected_, data, axes_);
        else
            scatter->clearsource();
    }
    if (legend) legend->setpanel(0, qtext(legendtext(data->classes)));
    // Clearing and refilling the list would otherwise call ListView1Change on half-filled rows.
    // The block lasts until the function returns.
    const QSignalBlocker quiet(instancelist);
    instances_->clear();
    if (multivariate_) showavailability(*item, selected_, data->inputcount);
    if (!selected_) {
        statusbar->setpanel(0, QString());
        statusbar->setpanel(1, QString());
        return;
    }
    Tlisting listing;
    const Tlistsets sets{run->testset.get(), run->pruneset.get(), run->family() == Tfamily::multivariate};
    // The view setting is clamped before the cast, so a stored 7 is taken as mode 2 and -1 as mode
    // 0.
    listinstances(*selected_, static_cast<Tlistmode>(std::clamp(state_.viewwhat, 0, 2)), *data, sets,
                  state_.maxelements, listing);
    instances_->addrows(listing.rows, true);
    instances_->sort();
    statusbar->setpanel(1, qtext(listedtext(listing, data->classcount)));
    statusbar->setpanel(0, qtext(subtreetext(*selected_)));
    if (msepaint) {
        // The neural page: the node's network-type figures as the tree's
        // hint, and the error history of the node's own training.
        treeview->setToolTip(qtext(networkhint(*selected_)));
        msepaint->showerrors(selected_->msecurve);
    }
}

// The button shows only for items with children. Its menu is emptied before the node is tested, so
// an item without a node leaves no features of the previous one.
void Learnerpage::showavailability(const QTreeWidgetItem& item, const Tnode* node, int inputs) {
    if (!availability_) return;
    availability_->setVisible(item.childCount() > 0);
    QMenu* menu = availability_->menu();
    if (!menu) return;
    menu->clear();
    if (!node) return;
    // Features count from 1 and slot 0 is skipped. With 4 inputs and flags {no, yes, no, yes}, the
    // loop ends after 3 and lists Feature1 and Feature3.
    for (int i = 1; i <= inputs && static_cast<std::size_t>(i) < node->used.size(); ++i)
        if (node->used[static_cast<std::size_t>(i)]) menu->addAction(QStringLiteral("Feature%1").arg(i));
}

// Drops what refers to the selected node. Call it before the run's tree is destroyed, since the
// page and the plot would otherwise keep a pointer to a node that is gone. The chosen axes stay
// for the next run.
void Learnerpage::forgetrun() {
    selected_ = nullptr;
    if (scatter) scatter->clearsource();
    if (legend) legend->setpanel(0, QString());
    if (availability_ && availability_->menu()) availability_->menu()->clear();
    if (msepaint && treeview) treeview->setToolTip(QString());
}

void Learnerpage::Setxfeature1Click(int axis) {
    if (axis != 1 && axis != 2) return;
    // A reference, so the assignment below changes axes_ itself; an answer that is not a number
    // returns earlier and leaves the axis as it was.
    int& number = axis == 1 ? axes_.x : axes_.y;
    const std::string answer = prompter().input("Enter x-axis feature number to paint", formatint(number));
    const std::optional<std::int32_t> chosen = parseint(answer);
    if (!chosen) {
        prompter().message("'" + answer + "' is not a valid integer value");
        return;
    }
    number = *chosen;
    if (scatter && selected_) scatter->setsource(selected_, state_.driver.rundata(learner_), axes_);
}

void Learnerpage::ListView1Change() {
    TRuntype* run = settledrun();
    const TData* data = state_.driver.rundata(learner_);
    if (!run || !data || instancelist->topLevelItemCount() == 0) return;
    // The class text stands in the column of the class feature.
    const int column = data->classfeature - 1;
    // One class index per row, in row order, to match the selection flags. With class feature 5
    // the text is read from column 4; a row with only four texts counts as -1.
    std::vector<int> classes;
    for (const std::vector<std::string>& row : instances_->rowtexts())
        classes.push_back(column >= 0 && static_cast<std::size_t>(column) < row.size()
                              ? data->classindex(row[static_cast<std::size_t>(column)])
                              : -1);
    const std::vector<bool> selected = instances_->selectedrows();
    const Tcounttable counts = divisioncounts(selected, classes, data->classcount);
    // The run scores the division with the partition merit set in the options at this moment, so a
    // changed option shows at the next selection.
    const double merit = run->merit(counts, state_.options.partitionmerit, counts.parts());
    statusbar->setpanel(4, qtext(formatfixed(merit, 2)));
}

}  // namespace varno
