// The pages of the main window besides the learner pages and the options:
// what start-up fills and the runs reach. Each page's own commands come
// with the page's own code.
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "workbench/widgets/combobox.h"
#include "workbench/mainwindow.h"
#include "workbench/optiontable.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/spinedit.h"
#include "workbench/widgets/statusbar.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {
namespace {

// Starts from the label's own font and changes only the weight, so family and size follow the
// application's font. The parent owns the label, but the caller still has to put it into a layout.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A box of category thresholds, each between the words of the categories it
// divides.
QGroupBox* thresholdbox(const QString& title, const std::vector<std::tuple<QString, TSpinEdit*, QString>>& rows,
                        QWidget* parent) {
    // Each tuple becomes one grid row: the word below the threshold, the field, the word above it.
    // The tuple {Small, SE11, Medium} reads "Small [SE11] Medium" from left to right.
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& [below, edit, above] = rows[static_cast<std::size_t>(r)];
        grid->addWidget(new QLabel(below, box), r, 0);
        // The fields arrive as children of the surrounding box, so they are moved into this one
        // before its grid places them.
        edit->setParent(box);
        grid->addWidget(edit, r, 1);
        // An empty word still makes a label, which just shows nothing, so a threshold with a word
        // on one side needs no special case.
        grid->addWidget(new QLabel(above, box), r, 2);
    }
    // Column 3 is empty and takes the spare width, which keeps words and fields close together.
    grid->setColumnStretch(3, 1);
    return box;
}

}  // namespace

// Like the other builders here, it returns a page owned by the window for the caller to place, and
// stores the controls in members of the window. Those members can be used only once the builder
// has run.
QWidget* TForm1::builddatadefinitionpage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    auto* dataset = new QGroupBox(tr("Data Set"), page);
    auto* form = new QFormLayout(dataset);
    ComboBox1 = named(new TComboBox({}, dataset), "ComboBox1", tr("The datasets of the catalogue"));
    // Reserves room for about 24 characters, so the list has a usable width even before it has
    // entries.
    ComboBox1->setMinimumContentsLength(24);
    form->addRow(tr("Name"), ComboBox1);
    // Top alignment keeps the box at its natural height; the stretch of 1 gives it the width that
    // the parameters box leaves over.
    layout->addWidget(dataset, 1, Qt::AlignTop);

    auto* parameters = new QGroupBox(tr("Data Set Classification Parameters"), page);
    auto* grid = new QVBoxLayout(parameters);
    // The six fields must exist before the threshold boxes below, which take them as pointers.
    SE11 = named(makespinedit("SE11", parameters), "SE11", tr("Most instances of a small dataset"));
    SE12 = named(makespinedit("SE12", parameters), "SE12", tr("Most instances of a medium dataset"));
    SE13 = named(makespinedit("SE13", parameters), "SE13", tr("Most features of a small dataset"));
    SE14 = named(makespinedit("SE14", parameters), "SE14", tr("Most features of a medium dataset"));
    SE15 = named(makespinedit("SE15", parameters), "SE15", tr("Class limit of the medium class count"));
    SE16 = named(makespinedit("SE16", parameters), "SE16", tr("Percent by which one class dominates"));
    // Two thresholds make three categories: SE11 parts Small from Medium and SE12 parts Medium
    // from Large, so Medium appears in both rows.
    grid->addWidget(thresholdbox(tr("Instance Size"), {{tr("Small"), SE11, tr("Medium")}, {tr("Medium"), SE12, tr("Large")}},
                                 parameters));
    grid->addWidget(thresholdbox(tr("Feature Size"), {{tr("Small"), SE13, tr("Medium")}, {tr("Medium"), SE14, tr("Large")}},
                                 parameters));
    // A single threshold with no word on its right side.
    grid->addWidget(thresholdbox(tr("Class No"), {{tr("Medium"), SE15, QString()}}, parameters));
    grid->addWidget(thresholdbox(tr("Dominance"), {{tr("No dominant"), SE16, tr("Dominance")}}, parameters));
    grid->addStretch(1);
    layout->addWidget(parameters, 0, Qt::AlignTop);
    return page;
}

QWidget* TForm1::buildviewpage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(tr("Instances of the latest run"), page));
    ListView2 = named(new QTreeWidget(page), "ListView2", tr("The instances of a set of the latest run"));
    // The list is flat, so the space for expand arrows is dropped.
    ListView2->setRootIsDecorated(false);
    // Lets the view measure one row and use its height for the rest, which matters with many
    // instances; every row must then really be equally high.
    ListView2->setUniformRowHeights(true);
    ListView2->setAlternatingRowColors(true);
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setHeaderLabels({});
    layout->addWidget(ListView2, 1);
    return page;
}

QWidget* TForm1::buildselectpage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Dataset"), page);
    ComboBox4 = named(new TComboBox({}, page), "ComboBox4", tr("The dataset whose files the runs read"));
    ComboBox4->setMinimumContentsLength(24);
    // Ties the label to the list, so that assistive tools can announce the list by the label's
    // text.
    label->setBuddy(ComboBox4);
    row->addWidget(label);
    row->addWidget(ComboBox4);
    row->addStretch(1);
    layout->addLayout(row);
    // Takes the height below the row; without it the row would float in the middle of the page.
    layout->addStretch(1);
    return page;
}

// The page is a vertical splitter above a status bar. Its upper pane holds the batch editor, the
// buttons and the two progress bars; its lower pane puts the batch results beside the
// client-server controls.
QWidget* TForm1::buildbatchrunspage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* split = new QSplitter(Qt::Vertical, page);
    // Dragging the divider can shrink a pane to its minimum size but cannot make it vanish.
    split->setChildrenCollapsible(false);

    auto* editorpanel = new QWidget(split);
    auto* editorlayout = new QVBoxLayout(editorpanel);
    editorlayout->setContentsMargins(0, 0, 0, 0);
    editorlayout->addWidget(heading(tr("Batch Lines"), editorpanel));
    RE1 = named(new QTextEdit(editorpanel), "RE1", tr("One batch line per line"));
    // Pasted text loses its formatting, so the editor holds nothing but the characters of the
    // batch lines.
    RE1->setAcceptRichText(false);
    // One batch line is one line of text, and wrapping would make a long one look like several.
    RE1->setLineWrapMode(QTextEdit::NoWrap);
    RE1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editorlayout->addWidget(RE1, 1);
    auto* commands = new QHBoxLayout;
    BitBtn11 = named(new QPushButton(tr("&Run"), editorpanel), "BitBtn11", tr("Run every line of the batch"));
    BitBtn12 = named(new QPushButton(tr("&Save File"), editorpanel), "BitBtn12", tr("Save the lines as a batch file"));
    BitBtn13 = named(new QPushButton(tr("&Load File"), editorpanel), "BitBtn13", tr("Load the lines of a batch file"));
    BitBtn14 = named(new QPushButton(tr("&Clear"), editorpanel), "BitBtn14", tr("Empty the batch editor"));
    for (QPushButton* button : {BitBtn11, BitBtn12, BitBtn13, BitBtn14}) commands->addWidget(button);
    commands->addStretch(1);
    editorlayout->addLayout(commands);
    auto* progress = new QHBoxLayout;
    progress->addWidget(new QLabel(tr("Lines"), editorpanel));
    PB3 = named(new QProgressBar(editorpanel), "PB3", tr("Lines of the batch done"));
    // A new progress bar has no value yet and shows no percentage; setting 0 makes it start as an
    // empty bar at 0%.
    PB3->setValue(0);
    progress->addWidget(PB3, 1);
    progress->addWidget(new QLabel(tr("Runs of the line"), editorpanel));
    Gauge5 = named(new QProgressBar(editorpanel), "Gauge5", tr("Runs of the current line done"));
    // This bar counts within the current line while PB3 counts whole lines, so the two are kept
    // apart.
    Gauge5->setValue(0);
    progress->addWidget(Gauge5, 1);
    editorlayout->addLayout(progress);
    // The order of the addWidget calls sets the order of the panes, so the editor comes out above
    // the results.
    split->addWidget(editorpanel);

    auto* results = new QWidget(split);
    auto* resultlayout = new QHBoxLayout(results);
    resultlayout->setContentsMargins(0, 0, 0, 0);
    auto* batchgrid = new QWidget(results);
    auto* batchlayout = new QVBoxLayout(batchgrid);
    batchlayout->setContentsMargins(0, 0, 0, 0);
    batchlayout->addWidget(heading(tr("Batch Results"), batchgrid));
    SG1 = named(new TStringGrid(4, 2, batchgrid), "SG1", tr("One row per run of the batch"));
    batchlayout->addWidget(SG1, 1);
    resultlayout->addWidget(batchgrid, 1);

    auto* server = new QWidget(results);
    auto* serverlayout = new QVBoxLayout(server);
    serverlayout->setContentsMargins(0, 0, 0, 0);
    auto* clients = new QHBoxLayout;
    auto* clientsheading = heading(tr("Clients"), server);
    // CsmodeClick looks this label up by its name and shows or hides it together with SG3, Memo2
    // and Edit5. A name changed only here would not be found there, and the heading would stay
    // visible outside server mode.
    clientsheading->setObjectName(QStringLiteral("Clientsheading"));
    clients->addWidget(clientsheading);
    Edit5 = named(new QLineEdit(server), "Edit5", tr("Clients connected to this server"));
    Edit5->setReadOnly(true);
    clients->addWidget(Edit5, 1);
    serverlayout->addLayout(clients);
    SG3 = named(new TStringGrid(33, 31, server), "SG3", tr("Connected clients and their jobs"));
    // The last column keeps its own width instead of being widened to fill the pane.
    SG3->horizontalHeader()->setStretchLastSection(false);
    serverlayout->addWidget(SG3, 2);
    Memo2 = named(new QPlainTextEdit(server), "Memo2", tr("Connections and reassigned jobs"));
    Memo2->setReadOnly(true);
    // With stretches of 2 and 1 the grid gets twice the share of the height that the log gets.
    serverlayout->addWidget(Memo2, 1);
    resultlayout->addWidget(server, 1);
    split->addWidget(results);
    layout->addWidget(split, 1);

    // The status bar sits outside the splitter, so moving the divider does not resize it.
    SB9 = named(new TStatusbar({0, 0}, page), "SB9");
    layout->addWidget(SB9);
    return page;
}

QWidget* TForm1::buildviewtreepage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Dataset"), page);
    ComboBox11 = named(new TComboBox({}, page), "ComboBox11", tr("The dataset whose saved trees are shown"));
    ComboBox11->setMinimumContentsLength(24);
    label->setBuddy(ComboBox11);
    row->addWidget(label);
    row->addWidget(ComboBox11);
    row->addSpacing(12);
    CB1 = named(new QCheckBox(tr("Autoexpand"), page), "CB1", tr("Show a loaded tree with every node expanded"));
    row->addWidget(CB1);
    row->addStretch(1);
    layout->addLayout(row);
    TreeView4 = named(new QTreeWidget(page), "TreeView4", tr("The loaded tree"));
    // The tree shows a single column of node texts, so a header would only take up a line.
    TreeView4->setHeaderHidden(true);
    // The adapter is given the widget, so TreeView4 must be made first. The window owns the
    // adapter, while the page owns the widget.
    viewtreeview_ = std::make_unique<Qttreeview>(TreeView4);
    layout->addWidget(TreeView4, 1);
    SB5 = named(new TStatusbar({50, 90, 180, 50, 50}, page), "SB5");
    layout->addWidget(SB5);
    return page;
}

// The page consists of one list, which fills the whole box; the members of CLB1 are not added
// here.
QWidget* TForm1::buildresultspage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* datasets = new QGroupBox(tr("Data Sets"), page);
    auto* datasetlayout = new QVBoxLayout(datasets);
    CLB1 = named(new QListWidget(datasets), "CLB1", tr("The datasets to compare"));
    datasetlayout->addWidget(CLB1);
    layout->addWidget(datasets, 1);
    return page;
}

QWidget* TForm1::buildaboutpage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // One part of the spare height goes above the text and two parts below, so with 300 spare
    // pixels 100 lie above and 200 below.
    layout->addStretch(1);
    auto* title = new QLabel(QStringLiteral("VARNO 1.0"), page);
    QFont big = title->font();
    // Scales the label's own font rather than fixing a size: 10 points become 22.
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel(tr("A workbench for supervised classification.\n"
                               "Decision trees and other classifiers are grown on the datasets of the catalogue,\n"
                               "pruned, measured on test sets, run in batches and compared."),
                            page);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch(2);
    return page;
}

}  // namespace varno
