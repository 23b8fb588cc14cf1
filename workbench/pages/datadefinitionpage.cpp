/*
 * Builds the page that shows and edits a dataset's definition: its fields, its column list, a
 * report, and the category thresholds with their tree. Choosing a name runs ComboBox1Change, which
 * makes that dataset the run driver's current one and fills the controls from its catalogue
 * section. Edits then live in the controls alone until BitBtn5Click gathers them with
 * pagesection() and saves them. Saving and deleting touch the dataset list in state_ only after
 * the write has succeeded. The report describes the driver's current dataset, whatever the Name
 * field shows.
 */
#include "workbench/pages/datadefinitionpage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "core/run/prompter.h"
#include "platform/inifile.h"
#include "platform/textkit.h"
#include "workbench/engine/datasetreport.h"
#include "workbench/engine/datasetsave.h"
#include "workbench/engine/workbench.h"
#include "workbench/filedialog.h"
#include "workbench/optiontable.h"
#include "workbench/pages/categoriespanel.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// A box of category thresholds, each between the words of the categories it
// divides.
QGroupBox* thresholdbox(const QString& title, const std::vector<std::tuple<QString, const char*, QString>>& rows,
                        QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    // Each row reads as a sentence around its number: Small, the value of SE11, Medium. The
    // control's name in the row is what later lookups by name depend on.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& [below, control, above] = rows[static_cast<std::size_t>(r)];
        grid->addWidget(new QLabel(below, box), r, 0);
        grid->addWidget(makespinedit(control, box), r, 1);
        grid->addWidget(new QLabel(above, box), r, 2);
    }
    // An otherwise empty fourth column takes the spare width, so labels and fields stay together
    // on the left.
    grid->setColumnStretch(3, 1);
    return box;
}

QLabel* buddied(const QString& text, QWidget* control, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    return label;
}

QString featureline(int number, const QString& kindword) {
    // The number is filled in first and the word last, so a percent sign in the word is not taken
    // for a place marker. Number 3 and Integer give Feature3=Integer.
    return QStringLiteral("Feature%1=%2").arg(number).arg(kindword);
}

}  // namespace

Datadefinitionpage::Datadefinitionpage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QHBoxLayout(this);
    auto* definition = new QVBoxLayout;
    definition->addWidget(makedatasetbox());
    definition->addWidget(makefeaturebox(), 1);
    auto* commands = new QHBoxLayout;
    BitBtn4 = named(new QPushButton(tr("&New Data"), this), "BitBtn4", tr("Add a dataset to the lists"));
    BitBtn5 = named(new QPushButton(tr("&Save Data"), this), "BitBtn5",
                    tr("Write the dataset's section and its data.def from its data file"));
    BitBtn6 = named(new QPushButton(tr("&Delete Data"), this), "BitBtn6",
                    tr("Remove the dataset's section from the catalogue; its files stay"));
    for (QPushButton* button : {BitBtn4, BitBtn5, BitBtn6}) commands->addWidget(button);
    commands->addStretch(1);
    definition->addLayout(commands);
    layout->addLayout(definition, 4);
    layout->addWidget(makereportbox(), 5);
    auto* categories = new QVBoxLayout;
    // The threshold box must exist before the category panel, whose constructor looks up SE11 to
    // SE16 in it by name and throws when one is missing.
    QWidget* parameters = makeparameterbox();
    categories->addWidget(parameters);
    categories_ = new Categoriespanel(state_, *parameters, this);
    categories_->setchooser([this](int index) {
        // The index is set first because ComboBox1Change reads the choice back from ComboBox1.
        ComboBox1->setItemIndex(index);
        ComboBox1Change();
    });
    categories->addWidget(categories_, 1);
    layout->addLayout(categories);

    connect(ComboBox1, &TComboBox::changed, this, &Datadefinitionpage::ComboBox1Change);
    connect(BitBtn3, &QPushButton::clicked, this, &Datadefinitionpage::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Datadefinitionpage::BitBtn1Click);
    connect(BitBtn22, &QPushButton::clicked, this, &Datadefinitionpage::BitBtn22Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Datadefinitionpage::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Datadefinitionpage::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &Datadefinitionpage::BitBtn6Click);
    connect(BitBtn19, &QPushButton::clicked, this, &Datadefinitionpage::BitBtn19Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &Datadefinitionpage::ListBox1Click);
    // Follows the arrow keys, which give no click. The focus test ignores row changes made while
    // the user is elsewhere, so those do not enable the button.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (ListBox1->hasFocus()) ListBox1Click();
    });
    connect(ListBox2, &QListWidget::itemClicked, this, &Datadefinitionpage::ListBox2Click);
    // The same focus test matters more here, as the program itself clears and refills ListBox2
    // when a dataset is chosen.
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this] {
        if (ListBox2->hasFocus()) ListBox2Click();
    });
}

QWidget* Datadefinitionpage::makedatasetbox() {
    auto* box = new QGroupBox(tr("Data Set"), this);
    auto* grid = new QGridLayout(box);
    ComboBox1 = named(new TComboBox({}, box), "ComboBox1", tr("The datasets of the catalogue"));
    ComboBox1->setMinimumContentsLength(20);
    // The box keeps room for 20 characters instead of growing with the longest dataset name.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Edit2 = named(new QLineEdit(box), "Edit2", tr("The character between the columns of a data line; empty: a blank"));
    Edit2->setMaximumWidth(Edit2->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 5);
    Edit4 = named(new QLineEdit(box), "Edit4", tr("The class names, each followed by \";\""));
    Edit1 = named(new QLineEdit(box), "Edit1", tr("The data file's name in the dataset's folder"));
    BitBtn3 = named(new QPushButton(QStringLiteral("..."), box), "BitBtn3", tr("Choose the data file"));
    BitBtn3->setMaximumWidth(BitBtn3->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 3);
    ComboBox9 = named(new TComboBox({tr("Text"), tr("Paradox"), tr("Dbase")}, box), "ComboBox9",
                      tr("The kind of the data file"));
    // Stands until a dataset is chosen and its stored file type takes the place of this text.
    ComboBox9->setEditText(tr("Text"));
    Edit9 = named(new QLineEdit(box), "Edit9", tr("The dataset's folder under the data directory"));

    grid->addWidget(buddied(tr("Name"), ComboBox1, box), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 2);
    grid->addWidget(buddied(tr("Separator"), Edit2, box), 1, 0);
    grid->addWidget(Edit2, 1, 1, Qt::AlignLeft);
    grid->addWidget(buddied(tr("Classes"), Edit4, box), 2, 0);
    grid->addWidget(Edit4, 2, 1, 1, 2);
    grid->addWidget(buddied(tr("File"), Edit1, box), 3, 0);
    grid->addWidget(Edit1, 3, 1);
    grid->addWidget(BitBtn3, 3, 2);
    grid->addWidget(buddied(tr("File Type"), ComboBox9, box), 4, 0);
    grid->addWidget(ComboBox9, 4, 1, Qt::AlignLeft);
    grid->addWidget(buddied(tr("Directory"), Edit9, box), 5, 0);
    grid->addWidget(Edit9, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* Datadefinitionpage::makefeaturebox() {
    auto* box = new QGroupBox(tr("Columns of the Data File"), this);
    auto* grid = new QGridLayout(box);
    ListBox1 = named(new QListWidget(box), "ListBox1", tr("The kind of the feature lines to add"));
    // These words are left untranslated because they become part of the feature lines, such as
    // Feature1=ClassDef, that are written with the dataset.
    ListBox1->addItems({QStringLiteral("ClassDef"), QStringLiteral("Integer"), QStringLiteral("String"),
                        QStringLiteral("Real")});
    // Widths are worked out from the page's font, so the lists still fit their text when the font
    // is larger.
    const QFontMetrics metrics = fontMetrics();
    ListBox1->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("ClassDef")) + 6 * metrics.averageCharWidth());
    SE17 = named(new TSpinEdit(1, 100, 1, box), "SE17", tr("How many lines one click on \">>\" adds"));
    BitBtn1 = named(new QPushButton(QStringLiteral(">>"), box), "BitBtn1", tr("Add lines of the selected kind"));
    BitBtn22 = named(new QPushButton(QStringLiteral("<<"), box), "BitBtn22", tr("Remove the selected line"));
    // Both buttons start disabled and wait for a selection in their own list: ListBox1Click
    // enables the one that adds, ListBox2Click the one that removes.
    BitBtn1->setEnabled(false);
    BitBtn22->setEnabled(false);
    ListBox2 = named(new QListWidget(box), "ListBox2",
                     tr("One line per column of the data file; a checked column is used"));
    // Wide enough for a line of a long data file with its check box.
    ListBox2->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("Feature100=ClassDef")) +
                              8 * metrics.averageCharWidth());
    ListBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu = new QMenu(this);
    QAction* selectall = PopupMenu->addAction(tr("&Select All"));
    selectall->setObjectName(QStringLiteral("SelectAll1"));
    connect(selectall, &QAction::triggered, this, &Datadefinitionpage::SelectAll1Click);
    // The requested position is relative to the list's viewport, not to the list with its frame,
    // so the viewport has to do the mapping to the screen.
    connect(ListBox2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(ListBox2->viewport()->mapToGlobal(at)); });

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SE17);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn22);
    buttons->addStretch(1);
    grid->addWidget(buddied(tr("Features"), ListBox1, box), 0, 0);
    grid->addWidget(buddied(tr("Feature List"), ListBox2, box), 0, 2);
    grid->addWidget(ListBox1, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(ListBox2, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    return box;
}

QWidget* Datadefinitionpage::makereportbox() {
    auto* box = new QGroupBox(tr("Data Set Report"), this);
    auto* layout = new QVBoxLayout(box);
    BitBtn19 = named(new QPushButton(tr("&Report"), box), "BitBtn19", tr("Describe the current dataset"));
    RichEdit1 = named(new QTextEdit(box), "RichEdit1", tr("The current dataset's report"));
    RichEdit1->setReadOnly(true);
    // Each report line stays on one row, and long ones are reached by scrolling.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    auto* row = new QHBoxLayout;
    row->addWidget(BitBtn19);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(RichEdit1, 1);
    return box;
}

// Returns the outer box, which the constructor also passes to the category panel as the place to
// find the thresholds.
QWidget* Datadefinitionpage::makeparameterbox() {
    auto* parameters = new QGroupBox(tr("Data Set Classification Parameters"), this);
    auto* grid = new QVBoxLayout(parameters);
    grid->addWidget(thresholdbox(tr("Instance Size"),
                                 {{tr("Small"), "SE11", tr("Medium")}, {tr("Medium"), "SE12", tr("Large")}}, parameters));
    grid->addWidget(thresholdbox(tr("Feature Size"),
                                 {{tr("Small"), "SE13", tr("Medium")}, {tr("Medium"), "SE14", tr("Large")}}, parameters));
    grid->addWidget(thresholdbox(tr("Class No"), {{tr("Medium"), "SE15", QString()}}, parameters));
    grid->addWidget(thresholdbox(tr("Dominance"), {{tr("No dominant"), "SE16", tr("Dominance")}}, parameters));
    const std::vector<std::pair<const char*, QString>> tips = {
        {"SE11", tr("Most instances of a small dataset")},   {"SE12", tr("Most instances of a medium dataset")},
        {"SE13", tr("Most features of a small dataset")},    {"SE14", tr("Most features of a medium dataset")},
        {"SE15", tr("Class limit of the medium class count")}, {"SE16", tr("Percent by which one class dominates")}};
    // findChild searches nested boxes too, so the outer box is enough. Its result is used
    // unchecked: a name in tips needs a spin edit made above, or this dereferences null.
    for (const auto& [name, tip] : tips) parameters->findChild<TSpinEdit*>(QString::fromLatin1(name))->setToolTip(tip);
    return parameters;
}

int Datadefinitionpage::featurecount() const { return ListBox2->count(); }

void Datadefinitionpage::addfeatureline(const QString& text, bool checked) {
    // Constructed with the list as its parent, the item appends itself as the last line, and
    // ListBox2 owns it.
    auto* item = new QListWidgetItem(text, ListBox2);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void Datadefinitionpage::ComboBox1Change() {
    const int index = ComboBox1->itemIndex();
    // Cleared before the index is tested, so the column list is empty while a name is being typed.
    // The other fields keep their text.
    ListBox2->clear();
    // A name being typed chooses nothing: the other pages keep the current dataset.
    if (index == -1) return;
    // The driver's index is shared state: from here on the runs and the report work on this
    // dataset.
    state_.driver.datasetindex = index;
    // The fields come from the catalogue, not from the loaded definition, so they show what is
    // stored.
    const Tcataloguesection s = readsection(state_.catalogue, state_.datasets.name(index));
    Edit2->setText(qtext(s.separator));
    Edit4->setText(qtext(s.classes));
    Edit9->setText(qtext(s.directory));
    Edit1->setText(qtext(s.file));
    // The list choice is dropped first and the stored text put in after it, so a type that is not
    // among the three items is shown as it was written.
    ComboBox9->setItemIndex(-1);
    ComboBox9->setEditText(qtext(s.filetype));
    // featurelines and checked run in parallel: entry i of both describes the same column, so they
    // must have the same length.
    for (std::size_t i = 0; i < s.featurelines.size(); ++i) addfeatureline(qtext(s.featurelines[i]), s.checked[i]);
    // Filling the lists leaves no deliberate selection, so both buttons wait for a new one.
    BitBtn1->setEnabled(false);
    BitBtn22->setEnabled(false);
}

// The current item can be null or merely current without being selected, and the button needs a
// selected one.
void Datadefinitionpage::ListBox1Click() { BitBtn1->setEnabled(ListBox1->currentItem() && ListBox1->currentItem()->isSelected()); }

void Datadefinitionpage::ListBox2Click() { BitBtn22->setEnabled(ListBox2->currentItem() && ListBox2->currentItem()->isSelected()); }

void Datadefinitionpage::BitBtn1Click() {
    const QListWidgetItem* kind = ListBox1->currentItem();
    if (!kind) return;
    // The count is read anew for each line, so the numbers run on: with 3 lines in the list and
    // SE17 at 2, this adds Feature4 and Feature5. New lines start unchecked.
    for (int n = 0; n < SE17->value(); ++n) addfeatureline(featureline(featurecount() + 1, kind->text()), false);
    // A further click needs a kind to be picked again in ListBox1, so a double click does not add
    // the lines twice.
    BitBtn1->setEnabled(false);
}

// The lines behind the one removed close the gap and keep their check marks.
void Datadefinitionpage::BitBtn22Click() {
    const int row = ListBox2->currentRow();
    if (row < 0) return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete ListBox2->takeItem(row);
    for (int r = row; r < featurecount(); ++r) {
        QListWidgetItem* line = ListBox2->item(r);
        // Only the number is rewritten, and the kind is taken from behind the last equals sign.
        // When Feature2=Integer is removed, Feature3=Real becomes Feature2=Real.
        line->setText(featureline(r + 1, qtext(textafterlast(bytes(line->text()), '='))));
    }
    // Done last, because removing the row moves the current one, and that signal enables the
    // button again when the list has the focus.
    BitBtn22->setEnabled(false);
}

void Datadefinitionpage::SelectAll1Click() {
    for (int r = 0; r < featurecount(); ++r) ListBox2->item(r)->setCheckState(Qt::Checked);
}

// Only the file's name is kept: the data file lies in the dataset's folder.
void Datadefinitionpage::BitBtn3Click() {
    // The folder is taken from the Directory field as it reads now, even when that text has not
    // been saved.
    const std::filesystem::path folder = datasetfolder(state_.datadir, bytes(Edit9->text()));
    if (const std::optional<std::filesystem::path> file = choose(folder))
        Edit1->setText(qtext(filenameof(file->string())));
}

std::optional<std::filesystem::path> Datadefinitionpage::choose(const std::filesystem::path& folder) {
    // A chooser that was set replaces the dialog, and an empty result leaves the file name
    // unchanged.
    if (chooser_) return chooser_(folder);
    return choosefile(this, {QStringLiteral("OpenDialog1"), tr("Data File"), false, {}, {}, folder});
}

// The counterpart of ComboBox1Change: it reads the same fields back into a section. A field added
// to one must be added to the other, or saving would lose it.
Tcataloguesection Datadefinitionpage::pagesection() const {
    Tcataloguesection s;
    s.separator = bytes(Edit2->text());
    s.classes = bytes(Edit4->text());
    s.file = bytes(Edit1->text());
    s.filetype = bytes(ComboBox9->currentText());
    s.directory = bytes(Edit9->text());
    for (int r = 0; r < featurecount(); ++r) {
        // Line and check mark are pushed together, which keeps the two lists the same length.
        s.featurelines.push_back(bytes(ListBox2->item(r)->text()));
        s.checked.push_back(ListBox2->item(r)->checkState() == Qt::Checked);
    }
    return s;
}

void Datadefinitionpage::BitBtn4Click() {
    const std::string name = prompter().input("Enter the name of the dataset", "");
    // The name is tested before anything changes, so a refused one leaves the page and the dataset
    // list as they were.
    if (Status admitted = state_.datasets.admits(name); !admitted) {
        prompter().message(admitted.message());
        return;
    }
    // The columns of the dataset shown before must not pass to the new one.
    ListBox2->clear();
    TData definition;
    definition.name = name;
    // insert() returns the new dataset's index, which is then selected. The definition holds only
    // a name so far, and its fields are written to the catalogue when Save Data is used.
    ComboBox1->setItemIndex(state_.datasets.insert(std::move(definition)));
}

void Datadefinitionpage::BitBtn5Click() {
    const int index = ComboBox1->itemIndex();
    if (index == -1) {
        prompter().message("Choose a dataset in the Name list, or add one with New Data, before saving.");
        return;
    }
    // Set before saving, so the dataset is the current one even when the save does not go through.
    state_.driver.datasetindex = index;
    const std::string name = state_.datasets.name(index);
    if (savedataset(state_.catalogue, state_.driver.reader(), name, pagesection(), state_.datadir) != Tsaved::saved)
        return;
    // The definition follows what was saved, so the report and the runs
    // see the new figures; the data directory in use stays.
    std::filesystem::path datadir = state_.datadir;
    // Create() works on a local copy of the data directory, so whatever it does to that argument
    // does not reach state_. The definition is replaced in place and keeps its index.
    state_.datasets.define(index, TData::Create(state_.catalogue, name, datadir));
    prompter().message("Data set is saved");
}

void Datadefinitionpage::BitBtn6Click() {
    const int index = ComboBox1->itemIndex();
    if (index == -1) {
        prompter().message("Choose the dataset to delete in the Name list.");
        return;
    }
    const std::string name = state_.datasets.name(index);
    if (!prompter().confirm("Delete the dataset " + name +
                            " from the catalogue? Its data file and data.def stay where they are."))
        return;
    // The section is deleted in a copy of the catalogue. When the file cannot be written, the copy
    // is dropped, and the catalogue in memory and the dataset list both still hold the dataset.
    TIniFile updated = state_.catalogue;
    deletesection(updated, name);
    if (Status saved = updated.save(); !saved) {
        prompter().message(saved.message());
        return;
    }
    // Both steps follow the successful save, so memory, file and dataset list agree again.
    state_.catalogue = std::move(updated);
    state_.datasets.erase(index);
}

// Each line: its label in red, its value in black, a line feed.
void Datadefinitionpage::BitBtn19Click() {
    RichEdit1->clear();
    const int index = state_.driver.datasetindex;
    // The report was cleared above, so without a valid current dataset it stays empty.
    if (index < 0 || index >= state_.datasets.count()) return;
    QTextCharFormat label, value;
    label.setForeground(QColor(Qt::red));
    value.setForeground(QColor(Qt::black));
    // Read-only stops the user's typing but not a cursor on the document. Each insert carries its
    // own format, so a value does not take on the red of its label.
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    for (const Treportline& line : datasetreport(state_.datasets[static_cast<std::size_t>(index)])) {
        cursor.insertText(qtext(line.label), label);
        cursor.insertText(qtext(line.value) + QLatin1Char('\n'), value);
    }
}

}  // namespace varno
