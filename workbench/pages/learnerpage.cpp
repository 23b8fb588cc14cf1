#include "workbench/pages/learnerpage.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "workbench/engine/workbench.h"
#include "workbench/widgets/combobox.h"
#include "workbench/pages/learnertoolbar.h"
#include "workbench/widgets/curvebox.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/statusbar.h"

namespace varno {
namespace {

QFrame* paintbox(const char* name, QWidget* parent, QSize minimum) {
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::Base);
    box->setMinimumSize(minimum);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return box;
}

QTreeWidget* instancelistview(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(false);
    // The columns come with the first run.
    list->setHeaderHidden(true);
    list->header()->setStretchLastSection(false);
    return list;
}

}  // namespace

Learnerpage::Learnerpage(Workbench& state, const Learnerpagenames& names, QWidget* parent)
    : QWidget(parent), state_(state), learner_(names.learner) {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    toolbar = new Learnertoolbar(state, names.learner, this);
    top->addWidget(toolbar, 0, Qt::AlignVCenter);
    auto* data = new QGroupBox(tr("Data Set"), this);
    auto* datarow = new QHBoxLayout(data);
    auto* label = new QLabel(tr("Dataset"), data);
    datasetlist = new TComboBox({}, data);
    datasetlist->setObjectName(QString::fromLatin1(names.datasetlist));
    datasetlist->setMinimumContentsLength(24);
    datasetlist->setToolTip(tr("Choosing a dataset runs the learner on a random half of its data file"));
    datasetlist->setProperty("Tag", names.learner + 1);
    connect(datasetlist, &QComboBox::activated, this, &Learnerpage::ComboBox2Change);
    label->setBuddy(datasetlist);
    datarow->addWidget(label);
    datarow->addWidget(datasetlist);
    top->addWidget(data);
    options_ = new QGroupBox(tr("Options"), this);
    optionrow_ = new QHBoxLayout(options_);
    options_->hide();
    top->addWidget(options_);
    top->addStretch(1);
    layout->addLayout(top);

    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setChildrenCollapsible(false);
    if (names.treeview) {
        treeview = new QTreeWidget(body);
        treeview->setObjectName(QString::fromLatin1(names.treeview));
        treeview->setHeaderHidden(true);
        treeview->setMinimumWidth(220);
        scrollsideways(*treeview);
        body->addWidget(treeview);
    }
    if (names.classlist) {
        auto* classes = new QGroupBox(tr("Classes"), body);
        auto* classlayout = new QVBoxLayout(classes);
        classlist = new QListWidget(classes);
        classlist->setObjectName(QString::fromLatin1(names.classlist));
        classlayout->addWidget(classlist);
        body->addWidget(classes);
    }

    auto* centre = new QSplitter(Qt::Vertical, body);
    centre->setChildrenCollapsible(false);
    instancelist = instancelistview(names.instancelist, centre);
    centre->addWidget(instancelist);
    if (names.scatter) {
        auto* scatterpanel = new QWidget(centre);
        auto* scatterlayout = new QVBoxLayout(scatterpanel);
        scatterlayout->setContentsMargins(0, 0, 0, 0);
        scatter = paintbox(names.scatter, scatterpanel, QSize(200, 140));
        scatter->setProperty("Tag", names.learner + 1);
        scatterlayout->addWidget(scatter, 1);
        legend = new TStatusbar({0}, scatterpanel);
        legend->setObjectName(QString::fromLatin1(names.legend));
        scatterlayout->addWidget(legend);
        centre->addWidget(scatterpanel);
        centre->setStretchFactor(0, 3);
        centre->setStretchFactor(1, 2);
    }
    body->addWidget(centre);

    if (names.docksite) {
        docksite = new QWidget(body);
        docksite->setObjectName(QString::fromLatin1(names.docksite));
        docksite->setProperty("Tag", names.learner + 1);
        auto* site = new QVBoxLayout(docksite);
        site->setContentsMargins(0, 0, 0, 0);
        site->addWidget(makecurvepanel(tr("Performance over Train Set"), names.trainpaint, names.traingauge,
                                       trainpaint, &traingauge));
        site->addWidget(makecurvepanel(tr("Performance over Test Set"), names.testpaint, names.testgauge, testpaint,
                                       &testgauge));
        if (names.msepaint)
            site->addWidget(makecurvepanel(tr("Mean Square Error"), names.msepaint, nullptr, msepaint, nullptr));
        docksite->setMinimumWidth(240);
        body->addWidget(docksite);
    }
    body->setStretchFactor(0, 2);
    body->setStretchFactor(1, 3);
    if (docksite) body->setStretchFactor(2, 2);
    layout->addWidget(body, 1);

    auto* bottom = new QHBoxLayout;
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

void Learnerpage::ComboBox2Change() {
    const int index = datasetlist->itemIndex();
    if (index == -1) return;
    state_.driver.datasetindex = index;
    state_.driver.runall(learnerletters[static_cast<std::size_t>(learner_)], Trunsource::splitdata, 0, 0);
}

QWidget* Learnerpage::makecurvepanel(const QString& caption, const char* paint, const char* gauge, Curvebox*& box,
                                     QProgressBar** bar) {
    auto* panel = new QFrame(docksite);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setProperty("Tag", learner_ + 1);
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(caption, panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    if (gauge) {
        *bar = new QProgressBar(panel);
        (*bar)->setObjectName(QString::fromLatin1(gauge));
        (*bar)->setRange(0, 100);
        (*bar)->setValue(0);
        layout->addWidget(*bar);
    }
    box = new Curvebox(panel);
    box->setObjectName(QString::fromLatin1(paint));
    box->setMinimumSize(200, 110);
    layout->addWidget(box, 1);
    return panel;
}

void Learnerpage::addoption(const QString& label, QWidget* control) {
    auto* caption = new QLabel(label, options_);
    caption->setBuddy(control);
    if (optionrow_->count() > 0) optionrow_->addSpacing(10);
    optionrow_->addWidget(caption);
    optionrow_->addWidget(control);
    options_->show();
}

}  // namespace varno
