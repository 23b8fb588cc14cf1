// The "Options" page: directories, tree options, run options, client-server
// mode and view options, each in its own box. The option binder mirrors the
// controls into the option values; the page tells what the others read of it
// directly.
#include "workbench/pages/optionspage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "workbench/optiontable.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"

namespace varno {

// Lays the boxes out in a grid of two columns: directories across the top, tree options down the
// left, and run, client-server and view options below each other on the right. Controls that the
// page's own methods read later are kept in members; the others stay in locals and live on as
// children of their boxes.
Optionspage::Optionspage(QWidget* parent) : QScrollArea(parent) {
    // Lets the inner page grow with the scroll area; without it the page would keep its own size
    // and leave the rest blank.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(this);
    setWidget(page);
    auto* grid = new QGridLayout(page);

    auto* directories = new QGroupBox(tr("Directories"), page);
    auto* dirform = new QFormLayout(directories);
    Edit10 = named(new QLineEdit(directories), "Edit10", tr("Folder whose subfolders hold the datasets' files"));
    Edit11 = named(new QLineEdit(directories), "Edit11", tr("Folder where finished runs save their trees"));
    Edit12 = named(new QLineEdit(directories), "Edit12", tr("Folder of the stored results of batch runs"));
    dirform->addRow(tr("Data Directory:"), Edit10);
    dirform->addRow(tr("Tree Directory:"), Edit11);
    dirform->addRow(tr("Results Directory:"), Edit12);
    grid->addWidget(directories, 0, 0, 1, 2);

    auto* tree = new QGroupBox(tr("Tree Options"), page);
    auto* treelayout = new QVBoxLayout(tree);
    auto* treeform = new QFormLayout;
    // Number fields keep their natural width instead of stretching across the box, as the
    // directory fields may.
    treeform->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* split = named(makespinedit("SE6", tree), "SE6", tr("Most cut points of a split on a continuous feature"));
    auto* overfitting = named(makespinedit("SE2", tree), "SE2",
                tr("Pre-pruning: a node with fewer than this many thousandths of the data becomes a leaf"));
    auto* prune = named(makespinedit("SE18", tree), "SE18", tr("Percent of the training set kept apart for post-pruning"));
    treeform->addRow(tr("Split No:"), split);
    treeform->addRow(tr("Overfitting Criteria"), overfitting);
    treeform->addRow(tr("Prune Percentage"), prune);
    treelayout->addLayout(treeform);
    auto* pruning = named(makeradiogroup("RG2", tr("Pruning"), 2, tree), "RG2",
                tr("Stop growing early, or grow fully and prune on a prune set"));
    treelayout->addWidget(pruning);
    auto* merit = named(makeradiogroup("RG3", tr("Partition-Merit Criteria"), 1, tree),
                "RG3", tr("How the merit of a split is measured"));
    treelayout->addWidget(merit);
    auto* ratio = named(new QCheckBox(tr("With Ratio"), tree), "Checkbox1", tr("Weigh the classes by their ratio"));
    treelayout->addWidget(ratio);
    // The box is as tall as three boxes on the right, so the spare height is gathered under its
    // last control.
    treelayout->addStretch(1);
    // Spans rows 1 to 3 of the left column, beside the three boxes on the right; a further box
    // there would need a longer span.
    grid->addWidget(tree, 1, 0, 3, 1);

    auto* run = new QGroupBox(tr("Run Options"), page);
    auto* runform = new QFormLayout(run);
    runform->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // A member rather than a local because maxthreads() reads its value at each call.
    SE5 = named(makespinedit("SE5", run), "SE5", tr("Runs that may work at the same time"));
    runform->addRow(tr("Max Threads:"), SE5);
    grid->addWidget(run, 1, 1);

    auto* clientserver = new QGroupBox(tr("Client-Server Mode"), page);
    auto* cslayout = new QVBoxLayout(clientserver);
    Csmode = named(new QCheckBox(tr("Active"), clientserver), "Csmode",
                   tr("Share the runs of batches over stored splits between machines"));
    cslayout->addWidget(Csmode);
    Clientorserver = named(makeradiogroup("Clientorserver", tr("Run Mode"), 2, clientserver), "Clientorserver",
                           tr("Whether this machine runs jobs or hands them out"));
    cslayout->addWidget(Clientorserver);
    auto* csform = new QFormLayout;
    Connectto = named(new QLineEdit(clientserver), "Connectto", tr("Address of the server"));
    // The mask has 15 places, four groups of three digits and three dots. A digit place may stay
    // empty and then shows "_", which connecttotext() relies on.
    Connectto->setInputMask(QStringLiteral("000.000.000.000;_"));
    Connectto->setMaxLength(15);
    csform->addRow(tr("Connect to"), Connectto);
    // A row of its own lets the unit stand right after the number field; the stretch at its end
    // keeps the two together.
    auto* reconnect = new QHBoxLayout;
    auto* reconnectin = named(makespinedit("SE19", clientserver), "SE19",
                 tr("Delay of the attempt to connect again after a failed connection"));
    reconnect->addWidget(reconnectin);
    reconnect->addWidget(new QLabel(tr("seconds."), clientserver));
    reconnect->addStretch(1);
    csform->addRow(tr("Reconnect in"), reconnect);
    cslayout->addLayout(csform);
    auto* nextstart = new QLabel(tr("Changes of the mode, the run mode and the address take effect at the next start."),
                                 clientserver);
    // The note is not kept in a member, so its object name is the way to find it.
    nextstart->setObjectName(QStringLiteral("Nextstartnote"));
    nextstart->setWordWrap(true);
    cslayout->addWidget(nextstart);
    grid->addWidget(clientserver, 2, 1);

    auto* view = new QGroupBox(tr("View Options"), page);
    auto* viewlayout = new QFormLayout(view);
    viewlayout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* elements = named(makespinedit("SE", view), "SE", tr("Most instances listed under a tree node"));
    viewlayout->addRow(tr("Max Elements"), elements);
    // Added without a label, the check box takes the full width of the form, since it carries its
    // own text.
    auto* follow = named(new QCheckBox(tr("Changes directory when the other change"), view), "CheckBox3",
                      tr("The file lists follow each other's folder"));
    viewlayout->addRow(follow);
    grid->addWidget(view, 3, 1);

    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Row 4 holds no box and takes all the spare height, so the boxes stay packed at the top of a
    // tall window.
    grid->setRowStretch(4, 1);
}

int Optionspage::maxthreads() const { return SE5->value(); }

// "Active" decides first: while it is unchecked the run mode is ignored. When it is checked, index
// 1 means server and any other index means client. CsmodeClick in the main window tests the same
// index, so the order of the radio items must not change.
Clientserverchoice Optionspage::clientserverchoice() const {
    if (!Csmode->isChecked()) return Clientserverchoice::off;
    return Clientorserver->itemIndex() == 1 ? Clientserverchoice::server : Clientserverchoice::client;
}

QString Optionspage::connecttotext() const {
    // displayText() keeps the mask's empty places, which text() would drop. An address shown as
    // "10_.0__.0__.1__" comes back as "10 .0  .0  .1  ", still 15 characters long, so a reader
    // must allow for blanks inside the groups.
    QString text = Connectto->displayText();
    text.replace(u'_', u' ');
    return text;
}

// Replaces all three texts at once, so a caller that changes one directory must pass the other two
// as they are. setText raises textChanged but not textEdited, so a listener for typing alone does
// not hear of it.
void Optionspage::setdirectories(const std::string& data, const std::string& trees, const std::string& results) {
    Edit10->setText(qtext(data));
    Edit11->setText(qtext(trees));
    Edit12->setText(qtext(results));
}

}  // namespace varno
