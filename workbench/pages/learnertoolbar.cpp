/*
 * Builds a page's command buttons from one table and turns each press into a call on the driver in
 * the workbench state. The learner index given at construction picks the letter passed to runall,
 * the hasrun flag, the run to stop and the tree to show. Validate is refused until that learner's
 * hasrun flag is set, which Run does here. Save split works instead on the half split held by the
 * driver's reader, and View as page on a settled tree.
 */
#include "workbench/pages/learnertoolbar.h"

#include <QToolButton>
#include <array>

#include "core/run/prompter.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/workbench.h"
#include "workbench/filedialog.h"
#include "workbench/widgets/icons.h"
#include "workbench/widgets/printtreeform.h"
#include "workbench/widgets/qtext.h"

namespace varno {
namespace {

// The captions of the seven tool bars, by learner index.
constexpr std::array<const char*, kLearnercount> kCaptions = {"Idtree", "Nearestmean", "Cart", "Geneticid3",
                                                               "Multigenetic", "LDA", "Multineural"};

// The handler is a pointer to member, so one connect call in the constructor's loop serves every
// entry.
struct Button {
    const char* name;
    const char* tooltip;
    const char* themeicon;
    QStyle::StandardPixmap fallback;
    void (Learnertoolbar::*handler)();
};

// View as page must stay last: the constructor leaves it out for Nearest Mean by stopping one
// entry early.
const std::array<Button, 5> kButtons = {{
    {"ToolButton1", "Validate: run on the selected training and test files exchanged", "view-refresh",
     QStyle::SP_BrowserReload, &Learnertoolbar::ToolButton1Click},
    {"ToolButton3", "Save split: store the half split of the latest run on a data file", "document-save",
     QStyle::SP_DialogSaveButton, &Learnertoolbar::ToolButton3Click},
    {"ToolButton5", "Run on the selected training and test files", "media-playback-start", QStyle::SP_MediaPlay,
     &Learnertoolbar::ToolButton5Click},
    {"ToolButton7", "Stop the run", "media-playback-stop", QStyle::SP_MediaStop, &Learnertoolbar::ToolButton7Click},
    {"ToolButton9", "View the tree as a page", "document-print-preview", QStyle::SP_FileDialogContentsView,
     &Learnertoolbar::ToolButton9Click},
}};

constexpr int kNearestmean = 1;

// The index must lie within learnerletters, as the subscript does no checking of its own.
char letter(int learner) { return learnerletters[static_cast<std::size_t>(learner)]; }

}  // namespace

Learnertoolbar::Learnertoolbar(Workbench& state, int learner, QWidget* parent)
    : QToolBar(parent), state_(state), learner_(learner) {
    // Object names and Tags count learners from 1, so learner 0 gets "ToolBar1" and its buttons
    // carry Tag 1.
    setObjectName(QStringLiteral("ToolBar%1").arg(learner + 1));
    setWindowTitle(QString::fromLatin1(kCaptions.at(static_cast<std::size_t>(learner))));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMovable(false);
    // Of the five entries, learner 1 gets the first four and the other learners get all five.
    const std::size_t buttons = learner == kNearestmean ? kButtons.size() - 1 : kButtons.size();
    for (std::size_t i = 0; i < buttons; ++i) {
        const Button& b = kButtons[i];
        if (i > 0) addSeparator();
        QAction* action = addAction(themeicon(b.themeicon, b.fallback), tr(b.tooltip));
        action->setToolTip(tr(b.tooltip));
        connect(action, &QAction::triggered, this, b.handler);
        // The button widget exists only once the action has been added to the bar; the name and
        // the Tag go on that widget, not on the action.
        QWidget* button = widgetForAction(action);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setProperty("Tag", learner + 1);
    }
}

void Learnertoolbar::ToolButton5Click() {
    Rundriver& driver = state_.driver;
    if (driver.trainfile.empty()) {
        prompter().message("You must first specify a train file from Select tab");
        return;
    }
    driver.runall(letter(learner_), Trunsource::separatefiles, 0, 0);
    state_.hasrun[static_cast<std::size_t>(learner_)] = true;
}

void Learnertoolbar::ToolButton1Click() {
    // The flag is kept per learner, so a Run on another page does not unlock Validate here.
    if (!state_.hasrun[static_cast<std::size_t>(learner_)]) {
        prompter().message("You must first run something, so that you can validate it");
        return;
    }
    state_.driver.runall(letter(learner_), Trunsource::swapfiles, 0, 0);
}

void Learnertoolbar::ToolButton3Click() {
    // The check does not look at learner_: the split belongs to the driver's reader, not to this
    // page.
    if (!state_.driver.reader().halfsplitheld()) {
        prompter().message("You must first run something from the combobox, so that you can save it");
        return;
    }
    // The test file is asked for only after a training file was chosen, and Cancel in either
    // dialog returns before storesplit is called.
    const std::optional<std::filesystem::path> train = choose(Splitdialog::train);
    if (!train) return;
    const std::optional<std::filesystem::path> test = choose(Splitdialog::test);
    if (!test) return;
    // A refusal has been told to the user by the writer.
    static_cast<void>(state_.driver.storesplit(*train, *test));
}

void Learnertoolbar::ToolButton7Click() {
    // Without a run for this page pagerun gives null and the press does nothing.
    if (TRuntype* run = state_.driver.pagerun(learner_)) run->Terminate();
}

// A tree still growing is not drawn: its run's thread is changing it.
void Learnertoolbar::ToolButton9Click() {
    if (!treepage_) return;
    if (const Tnode* tree = state_.settledtree(learner_)) treepage_->showtree(*tree);
}

// An installed chooser replaces both dialogs. Otherwise the extension also makes the filter, so
// train offers "Split files (*.tra)" and test "Split files (*.tes)".
std::optional<std::filesystem::path> Learnertoolbar::choose(Splitdialog dialog) {
    if (chooser_) return chooser_(dialog);
    const bool train = dialog == Splitdialog::train;
    const QString extension = train ? QStringLiteral("tra") : QStringLiteral("tes");
    return choosefile(window(), {train ? QStringLiteral("SaveDialog1") : QStringLiteral("SaveDialog2"),
                                 train ? QStringLiteral("Save Train File") : QStringLiteral("Save Test File"), true,
                                 extension, {tr("Split files (*.%1)").arg(extension), tr("All files (*)")}, {}});
}

}  // namespace varno
