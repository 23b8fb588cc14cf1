/*
 * Builds and drives the dialog pages that collect the answers for a batch line or a results
 * column. The constructor makes the controls of every page at once, on the forms it is handed, so
 * later calls can rely on the control pointers. Moving forward means store, hide, show: store
 * copies a page's controls into the one answer record, and nextpage picks the following page from
 * that record. Going back skips the storing. Pages with lists keep Next and Finish disabled until
 * a choice is made, while number texts are checked only in store, which can keep the user on the
 * page.
 */
#include "workbench/wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "core/run/prompter.h"
#include "platform/numbertext.h"
#include "workbench/engine/workbench.h"
#include "workbench/forms.h"
#include "workbench/mainwindow.h"
#include "workbench/pages/batchrunspage.h"
#include "workbench/pages/resultspage.h"
#include "workbench/widgets/icons.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// Shared by the neural and the LDA page. The answers hold the row and not the text, so the order
// matters: choosing "Meanselection" stores 2 from either page.
const QStringList kClassselections = {QStringLiteral("Exchange"), QStringLiteral("Meanexchange"),
                                      QStringLiteral("Meanselection"), QStringLiteral("Selection")};

// The parent owns the list, so nobody deletes it by hand. Single selection lets the rest of the
// code treat the current row as the one answer.
QListWidget* listbox(const char* name, const QStringList& items, QWidget* parent) {
    auto* list = named(new QListWidget(parent), name);
    list->addItems(items);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// A list as high as its items, so a page shows every choice at once.
void fitheight(QListWidget* list) {
    // The height is taken from row 0, so the list must be filled before this is called. With four
    // rows of 18 pixels and a frame of 1 it comes to 18 * 4 + 2 * 1 + 4 = 78. A list of one item
    // still gets room for two.
    const int rows = std::max(list->count(), 2);
    list->setFixedHeight(list->sizeHintForRow(0) * rows + 2 * list->frameWidth() + 4);
}

// Qt keeps the current row apart from the selection, so a list can have a current row with nothing
// selected. Both are tested, and only a row the user really picked counts.
bool chosen(const QListWidget* list) { return list->currentRow() >= 0 && !list->selectedItems().isEmpty(); }
// Gives -1 when nothing is chosen, which is also what the answer record then receives.
std::int32_t chosenrow(const QListWidget* list) { return chosen(list) ? list->currentRow() : -1; }

// The text as a real number, or the conversion error told.
std::optional<double> realtext(const QLineEdit* edit) {
    // An empty result means the user has already been told, so callers just stop and leave the
    // page open.
    const std::optional<double> value = parsereal(bytes(edit->text()));
    if (!value) prompter().message("'" + bytes(edit->text()) + "' is not a valid floating point value");
    return value;
}

// What each page shows beside its controls.
const std::array<std::pair<const char*, QStyle::StandardPixmap>, kWizardpagecount> kPictures = {{
    {"applications-science", QStyle::SP_ComputerIcon},
    {"folder-open", QStyle::SP_DirOpenIcon},
    {"view-list-tree", QStyle::SP_FileDialogDetailedView},
    {"preferences-system", QStyle::SP_FileDialogContentsView},
    {"preferences-system", QStyle::SP_FileDialogContentsView},
    {"preferences-system", QStyle::SP_FileDialogContentsView},
    {"preferences-system", QStyle::SP_FileDialogContentsView},
    {"preferences-system", QStyle::SP_FileDialogContentsView},
    {"preferences-system", QStyle::SP_FileDialogContentsView},
    {"system-run", QStyle::SP_MediaPlay},
    {"x-office-spreadsheet", QStyle::SP_FileDialogInfoView},
}};

}  // namespace

// Only references are kept, so the forms and the answer record must outlive the wizard. The pages
// are built here in full because store, setready and filldatasets use the control pointers without
// testing them.
Batchwizard::Batchwizard(Secondaryforms& forms, TRunparameter& answers) : forms_(forms), answers_(answers) {
    buildmethodpage();
    builddatasetpage();
    buildtreepage();
    buildidtreepage();
    buildcartpage();
    buildgeneticpage();
    buildmultigeneticpage();
    buildneuralpage();
    buildldapage();
    buildrunpage();
    buildresultspage();
}

// The delegated constructor has built all pages before this body runs, with the window's own run
// parameters as the answer record. The lambdas below tie both sides together: the wizard holds
// references to the window's state and pages, and those pages hold this wizard, so neither may be
// used after the other is gone.
Batchwizard::Batchwizard(Secondaryforms& forms, TForm1& window) : Batchwizard(forms, window.state().runparameter) {
    Workbench& state = window.state();
    setdatasetnames([&state] {
        QStringList names;
        // Names are added in the order of state.datasets, so the row chosen on the dataset page is
        // the index of that dataset.
        for (std::int32_t i = 0; i < state.datasetcount(); ++i)
            names.push_back(qtext(state.datasets[static_cast<std::size_t>(i)].name));
        return names;
    });
    Batchrunspage& batch = window.batchrunspage();
    varno::Resultspage& results = window.resultspage();
    setlinesink([&batch](const std::string& line) { batch.appendline(line); });
    setresultssink([&results] { results.compare(); });
    // Both pages open the same wizard on the same answers; only the mode differs.
    batch.setwizard([this] { open(Twizardmode::batchline); });
    results.setwizard([this] { open(Twizardmode::resultscolumn); });
}

QWidget& Batchwizard::page(int n) { return forms_.wizard(n); }

// Asks the forms themselves instead of keeping a page number, so a page closed by its window frame
// is not reported as shown. Were several visible, the lowest number would win.
int Batchwizard::shownpage() const {
    for (int n = 1; n <= kWizardpagecount; ++n)
        if (forms_.wizard(n).isVisible()) return n;
    return 0;
}

void Batchwizard::open(Twizardmode mode) {
    // Only the mode is set anew; the other answers stay from the earlier pass. It is set before a
    // page is shown because nextpage and backpage are given this record.
    answers_.mode = mode;
    // The wizard may be opened again while one of its pages is still up. Hiding them all first
    // keeps two pages from showing at once.
    for (int n = 1; n <= kWizardpagecount; ++n) forms_.wizard(n).hide();
    showpage(kMethodpage);
}

void Batchwizard::showpage(int n) {
    // Page 0 stands for no page. The click handlers have hidden the old page by then, so a 0
    // leaves the wizard closed.
    if (n == 0) return;
    // This runs on every way to the dataset page, Back included, so returning there drops the
    // earlier choice and the user has to choose again.
    if (n == kDatasetpage) filldatasets();
    QWidget& form = page(n);
    form.show();
    form.raise();
    form.activateWindow();
}

// Each build method calls this once its controls exist and before any call to setready, which
// needs the buttons made here. The layouts and buttons belong to the form.
QWidget* Batchwizard::layoutpage(int n, QWidget* controls) {
    QWidget& form = page(n);
    auto* layout = new QVBoxLayout(&form);
    auto* body = new QHBoxLayout;
    auto* picture = new QLabel(&form);
    // Pages count from 1 and the picture table from 0, so page 1 takes entry 0.
    const auto& [icon, fallback] = kPictures[static_cast<std::size_t>(n - 1)];
    // A style's own icon may come smaller than the theme's: every page's
    // picture is shown at one size.
    const QPixmap pixmap = themeicon(icon, fallback).pixmap(64, 64);
    // Only a pixmap narrower than 64 is scaled: one of 32 by 32 grows to 64 by 64, while a larger
    // one is left as it is.
    picture->setPixmap(pixmap.width() < 64 ? pixmap.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                           : pixmap);
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setMinimumWidth(88);
    body->addWidget(picture);
    body->addWidget(controls, 1);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The button arrays are indexed by the page number itself, which is why they have one slot
    // more than there are pages; slot 0 stays null.
    const auto i = static_cast<std::size_t>(n);
    // The first page has nothing to go back to, so its back_ entry stays null.
    if (n != kMethodpage) {
        back_[i] = named(new QPushButton(QStringLiteral("<< Back "), &form), "Button3");
        buttons->addWidget(back_[i]);
        // The page number is captured by value, so one set of handlers serves all pages. With the
        // wizard as context object, Qt drops the connection when the wizard is destroyed.
        connect(back_[i], &QPushButton::clicked, this, [this, n] { Button3Click(n); });
    }
    // From the way-to-run page on there is no Next, and next_ stays null there; such a page is
    // left by Finish or Back.
    if (n < kRunpage) {
        next_[i] = named(new QPushButton(QStringLiteral("Next >>"), &form), "Button1");
        buttons->addWidget(next_[i]);
        connect(next_[i], &QPushButton::clicked, this, [this, n] { Button1Click(n); });
    }
    finish_[i] = named(new QPushButton(QStringLiteral("Finish !!"), &form), "Button2");
    buttons->addWidget(finish_[i]);
    connect(finish_[i], &QPushButton::clicked, this, [this, n] { Button2Click(n); });
    layout->addLayout(buttons);
    form.setMinimumWidth(420);
    return controls;
}

// Back is left alone, so the user can leave a page that is not complete. Next is tested for null
// because the last pages lack it; Finish is made for every page and needs no test, provided
// layoutpage has run.
void Batchwizard::setready(int n, bool ready) {
    const auto i = static_cast<std::size_t>(n);
    if (next_[i]) next_[i]->setEnabled(ready);
    finish_[i]->setEnabled(ready);
}

void Batchwizard::buildmethodpage() {
    auto* controls = new QWidget(&page(1));
    auto* layout = new QVBoxLayout(controls);
    QStringList names;
    // The rows follow wizardmethods, because store uses the chosen row as an index into that
    // table. Do not sort this list. The length is passed along, so a name needs no terminating
    // zero.
    for (const Twizardmethod& method : wizardmethods) names.push_back(QString::fromLatin1(method.name.data(), static_cast<int>(method.name.size())));
    methods_ = listbox("ListBox1", names, controls);
    layout->addWidget(new QLabel(tr("Which learner?"), controls));
    layout->addWidget(methods_, 1);
    layoutpage(1, controls);
    // Must follow layoutpage, which creates the buttons. The selection outlives a hidden page, so
    // on a second pass the buttons are enabled from the start.
    setready(1, false);
    connect(methods_, &QListWidget::itemSelectionChanged, this, [this] { setready(1, chosen(methods_)); });
}

void Batchwizard::builddatasetpage() {
    auto* controls = new QWidget(&page(2));
    auto* layout = new QVBoxLayout(controls);
    // Starts empty; filldatasets supplies the names each time the page is shown.
    datasets_ = listbox("ListBox1", {}, controls);
    layout->addWidget(new QLabel(tr("Which dataset?"), controls));
    layout->addWidget(datasets_, 1);
    layoutpage(2, controls);
    setready(2, false);
    connect(datasets_, &QListWidget::itemSelectionChanged, this, [this] { setready(2, chosen(datasets_)); });
}

// Shown again, the page lists the datasets as they are now, with none chosen.
void Batchwizard::filldatasets() {
    datasets_->clear();
    // Without a name source the list stays empty, nothing can be chosen, and Next and Finish stay
    // disabled.
    if (datasetnames_) datasets_->addItems(datasetnames_());
    // Set outright, so the state of the buttons does not depend on what the list signals while it
    // is refilled.
    setready(2, false);
}

void Batchwizard::buildtreepage() {
    auto* controls = new QWidget(&page(3));
    auto* layout = new QVBoxLayout(controls);
    // The position of a button is the stored answer: "Gini Index" is stored as 1. Reordering the
    // captions changes what an answer means.
    merit_ = named(new TRadioGroup(QStringLiteral("Partition-merit"),
                                   {QStringLiteral("Information Gain"), QStringLiteral("Gini Index"),
                                    QStringLiteral("Square Root")},
                                   1, controls),
                   "RadioGroup1");
    merit_->setItemIndex(0);
    layout->addWidget(merit_);
    auto* form = new QFormLayout;
    // The limit stands twice, in the spin box and in the label's "max 1000"; change both together.
    // The same holds for the other spin boxes with a maximum in their label.
    overfitting_ = named(new TSpinEdit(0, 1000, 50, controls), "SE1");
    form->addRow(QStringLiteral("Overfitting Criteria (max 1000)"), overfitting_);
    layout->addLayout(form);
    withratio_ = named(new QCheckBox(QStringLiteral("With Ratio?"), controls), "CheckBox1");
    layout->addWidget(withratio_);
    pruning_ = named(new TRadioGroup(QStringLiteral("Pruning"),
                                     {QStringLiteral("Pre-pruning"), QStringLiteral("Post-pruning")}, 2, controls),
                     "RadioGroup2");
    pruning_->setItemIndex(0);
    layout->addWidget(pruning_);
    layout->addStretch(1);
    // No setready is needed here: each control starts with a usable value, and new buttons are
    // enabled.
    layoutpage(3, controls);
}

void Batchwizard::buildidtreepage() {
    auto* controls = new QWidget(&page(4));
    auto* form = new QFormLayout(controls);
    splitno_ = named(new TSpinEdit(1, 5, 1, controls), "SE1");
    form->addRow(QStringLiteral("Split number (max 5)"), splitno_);
    layoutpage(4, controls);
}

void Batchwizard::buildcartpage() {
    auto* controls = new QWidget(&page(5));
    auto* layout = new QVBoxLayout(controls);
    auto* form = new QFormLayout;
    epsilon_ = named(new QLineEdit(QStringLiteral("0.01"), controls), "Edit1");
    form->addRow(QStringLiteral("Epsilon"), epsilon_);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Feature Selection"), controls));
    featureselection_ = listbox("ListBox1", {QStringLiteral("None"), QStringLiteral("CART")}, controls);
    fitheight(featureselection_);
    layout->addWidget(featureselection_);
    layout->addStretch(1);
    layoutpage(5, controls);
    // Readiness follows the list alone. The epsilon text is judged in store, so a bad number shows
    // its message only when Next or Finish is pressed.
    setready(5, false);
    connect(featureselection_, &QListWidget::itemSelectionChanged, this,
            [this] { setready(5, chosen(featureselection_)); });
}

void Batchwizard::buildgeneticpage() {
    auto* controls = new QWidget(&page(6));
    auto* form = new QFormLayout(controls);
    // This page and the next keep separate controls but store into the same populationsize and
    // runsize, so the page stored last decides. Going through both would leave the values of the
    // second.
    geneticpopulation_ = named(new TSpinEdit(4, 120, 20, controls), "SE1");
    geneticrunsize_ = named(new TSpinEdit(1, 500, 10, controls), "SE2");
    forestsize_ = named(new TSpinEdit(0, 10, 0, controls), "SE3");
    form->addRow(QStringLiteral("Population Size (max 120)"), geneticpopulation_);
    form->addRow(QStringLiteral("Run Size (max 500)"), geneticrunsize_);
    form->addRow(QStringLiteral("Forest Size (max 10)"), forestsize_);
    layoutpage(6, controls);
}

void Batchwizard::buildmultigeneticpage() {
    auto* controls = new QWidget(&page(7));
    auto* form = new QFormLayout(controls);
    multipopulation_ = named(new TSpinEdit(4, 120, 20, controls), "SE1");
    multirunsize_ = named(new TSpinEdit(1, 500, 10, controls), "SE2");
    form->addRow(QStringLiteral("Population Size (max 120)"), multipopulation_);
    form->addRow(QStringLiteral("Run Size (max 500)"), multirunsize_);
    layoutpage(7, controls);
}

void Batchwizard::buildneuralpage() {
    auto* controls = new QWidget(&page(8));
    auto* layout = new QVBoxLayout(controls);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Layered"), controls));
    layered_ = listbox("ListBox1",
                       {QStringLiteral("Uni"), QStringLiteral("Multi"), QStringLiteral("Uni+Multi(f)"),
                        QStringLiteral("Uni+Multi(t)")},
                       controls);
    fitheight(layered_);
    left->addWidget(layered_);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Class Selection"), controls));
    neuralclasses_ = listbox("ListBox2", kClassselections, controls);
    fitheight(neuralclasses_);
    right->addWidget(neuralclasses_);
    lists->addLayout(left);
    lists->addLayout(right);
    layout->addLayout(lists);
    auto* form = new QFormLayout;
    learningrate_ = named(new QLineEdit(QStringLiteral("0.3"), controls), "Edit1");
    neuralrunsize_ = named(new TSpinEdit(1, 100, 20, controls), "SE1");
    form->addRow(QStringLiteral("Learning Rate"), learningrate_);
    form->addRow(QStringLiteral("Run size"), neuralrunsize_);
    layout->addLayout(form);
    layout->addStretch(1);
    layoutpage(8, controls);
    // For the rate, being non-empty is enough to enable the buttons; whether it is a number is
    // found out in store. The text is watched as well as the lists, so clearing it disables the
    // buttons at once.
    const auto check = [this] {
        setready(8, chosen(layered_) && chosen(neuralclasses_) && !learningrate_->text().isEmpty());
    };
    // Run once by hand, since no signal has come yet and new buttons start enabled.
    check();
    connect(layered_, &QListWidget::itemSelectionChanged, this, check);
    connect(neuralclasses_, &QListWidget::itemSelectionChanged, this, check);
    connect(learningrate_, &QLineEdit::textChanged, this, check);
}

void Batchwizard::buildldapage() {
    auto* controls = new QWidget(&page(9));
    auto* layout = new QVBoxLayout(controls);
    layout->addWidget(new QLabel(QStringLiteral("Class Selection"), controls));
    ldaclasses_ = listbox("ListBox2", kClassselections, controls);
    fitheight(ldaclasses_);
    layout->addWidget(ldaclasses_);
    auto* form = new QFormLayout;
    pca_ = named(new QComboBox(controls), "ComboBox1");
    pca_->addItems({QStringLiteral("Always"), QStringLiteral("When Required")});
    // A combo box selects its first item when items are added to an empty one. Resetting it to -1
    // makes the user choose, and check waits for an index of 0 or more.
    pca_->setCurrentIndex(-1);
    form->addRow(QStringLiteral("PCA"), pca_);
    layout->addLayout(form);
    layout->addStretch(1);
    layoutpage(9, controls);
    const auto check = [this] { setready(9, chosen(ldaclasses_) && pca_->currentIndex() >= 0); };
    check();
    connect(ldaclasses_, &QListWidget::itemSelectionChanged, this, check);
    connect(pca_, &QComboBox::currentIndexChanged, this, check);
}

void Batchwizard::buildrunpage() {
    auto* controls = new QWidget(&page(10));
    auto* layout = new QVBoxLayout(controls);
    howtorun_ = named(new TRadioGroup(QStringLiteral("How to run?"),
                                      {QStringLiteral("Random"), QStringLiteral("Selected")}, 2, controls),
                      "RadioGroup1");
    // "Selected" is row 1 here but row 0 on the results page. Both pages store into the same flag,
    // so each has its own comparison in store.
    howtorun_->setItemIndex(1);
    layout->addWidget(howtorun_);
    auto* form = new QFormLayout;
    runcount_ = named(new TSpinEdit(1, 100, 1, controls), "SE1");
    between_ = named(new QLineEdit(QStringLiteral("1-5"), controls), "Edit1");
    form->addRow(QStringLiteral("How many runs?"), runcount_);
    form->addRow(QStringLiteral("Between?"), between_);
    layout->addLayout(form);
    savefile_ = named(new QCheckBox(QStringLiteral("Save File"), controls), "CheckBox1");
    layout->addWidget(savefile_);
    layout->addStretch(1);
    layoutpage(10, controls);
    // The connection below reacts to clicks only, so the fields are set once by hand to match the
    // starting choice: "Between?" enabled, the run count disabled.
    runchoice();
    connect(howtorun_, &TRadioGroup::clicked, this, [this] { runchoice(); });
}

// "Random" asks how many runs, "Selected" between which stored splits.
void Batchwizard::runchoice() {
    // Disabling only blocks input. store reads both fields whatever the choice, so the record has
    // to be read together with its selected flag.
    const bool random = howtorun_->itemIndex() == 0;
    runcount_->setEnabled(random);
    between_->setEnabled(!random);
}

void Batchwizard::buildresultspage() {
    auto* controls = new QWidget(&page(11));
    auto* layout = new QVBoxLayout(controls);
    viewdataset_ = named(new TRadioGroup(QStringLiteral("View dataset as"),
                                         {QStringLiteral("Selected"), QStringLiteral("Random")}, 2, controls),
                         "RadioGroup1");
    viewresults_ = named(new TRadioGroup(QStringLiteral("View results as"),
                                         {QStringLiteral("Average"), QStringLiteral("Average+-Stddev")}, 2, controls),
                         "RadioGroup2");
    viewof_ = named(new TRadioGroup(QStringLiteral("View results of"),
                                    {QStringLiteral("Accuracy"), QStringLiteral("Node"), QStringLiteral("Leave"),
                                     QStringLiteral("Time")},
                                    4, controls),
                    "RadioGroup3");
    // Each group starts on its first button, so the page can be finished without touching
    // anything.
    for (TRadioGroup* group : {viewdataset_, viewresults_, viewof_}) {
        group->setItemIndex(0);
        layout->addWidget(group);
    }
    layout->addStretch(1);
    layoutpage(11, controls);
}

// Writes only the fields of page n and leaves the rest as earlier pages or passes set them. A
// false return makes Next and Finish stop with the page still open; an unknown page number gives
// it too.
bool Batchwizard::store(int n) {
    TRunparameter& a = answers_;
    switch (n) {
        case 1:
            // With nothing chosen the earlier letter stays, unlike the lists stored through
            // chosenrow, which give -1. The row is turned into the method's letter, so the record
            // does not depend on the row order.
            if (chosen(methods_)) a.method = wizardmethods.at(static_cast<std::size_t>(methods_->currentRow())).letter;
            return true;
        case 2:
            a.dataset = chosenrow(datasets_);
            return true;
        case 3:
            a.partitionmerit = merit_->itemIndex();
            a.overfitting = overfitting_->value();
            a.withratio = withratio_->isChecked();
            // Row 0 is "Pre-pruning" and row 1 "Post-pruning", so only the second sets the flag.
            a.postpruning = pruning_->itemIndex() == 1;
            return true;
        case 4:
            a.splitno = splitno_->value();
            return true;
        case 5: {
            // Parsed before anything is written, so a bad text leaves the whole record as it was.
            const std::optional<double> epsilon = realtext(epsilon_);
            if (!epsilon) return false;
            a.epsilon = *epsilon;
            a.featureselection = chosenrow(featureselection_);
            return true;
        }
        case 6:
            a.populationsize = geneticpopulation_->value();
            a.runsize = geneticrunsize_->value();
            a.forestsize = forestsize_->value();
            return true;
        case 7:
            a.populationsize = multipopulation_->value();
            a.runsize = multirunsize_->value();
            return true;
        case 8: {
            // Both rows are stored before the rate is read. If the rate is no number they stay
            // stored, while learningrate and runsize keep their earlier values.
            a.classselection = chosenrow(neuralclasses_);
            a.layered = chosenrow(layered_);
            const std::optional<double> rate = realtext(learningrate_);
            if (!rate) return false;
            a.learningrate = *rate;
            a.runsize = neuralrunsize_->value();
            return true;
        }
        case 9:
            a.classselection = chosenrow(ldaclasses_);
            // "Always" is row 0. "When Required" and an unset box, at -1, both give false.
            a.pcaalways = pca_->currentIndex() == 0;
            return true;
        case 10:
            a.selected = howtorun_->itemIndex() == 1;
            a.runcount = runcount_->value();
            // The text is stored just as typed, such as "1-5"; it is not parsed here, so this page
            // cannot fail.
            a.between = bytes(between_->text());
            a.savefile = savefile_->isChecked();
            return true;
        case 11:
            // The order is the reverse of the way-to-run page: here row 0 is "Selected", so
            // choosing "Random", row 1, stores false.
            a.selected = viewdataset_->itemIndex() == 0;
            a.resultkind = viewof_->itemIndex();
            a.resultview = viewresults_->itemIndex();
            return true;
        default: return false;
    }
}

void Batchwizard::Button1Click(int n) {
    // Storing comes first because nextpage works from the record: on the first page the new
    // learner must be in it before the following page is picked.
    if (!store(n)) return;
    page(n).hide();
    showpage(nextpage(n, answers_));
}

// Only the way-to-run page makes a line and only the results page a column;
// Finish anywhere else closes the wizard with the answers stored.
void Batchwizard::Button2Click(int n) {
    if (!store(n)) return;
    page(n).hide();
    // The sinks are optional, and calling an empty std::function throws, so each is tested. The
    // page is already hidden when a sink runs. The line is made from the whole record, including
    // answers of pages not visited in this pass.
    if (n == kRunpage && linesink_) linesink_(wizardbatchline(answers_));
    if (n == kResultspage && resultssink_) resultssink_();
}

// Nothing is stored or checked, so a page with a bad number can still be left this way. Its
// controls keep what was entered, but the record holds the answers last stored, and backpage works
// from those.
void Batchwizard::Button3Click(int n) {
    page(n).hide();
    showpage(backpage(n, answers_));
}

}  // namespace varno
