#pragma once
// The tool bar of a learner's page: Validate (the page's learner on the
// selected training and test files exchanged), Save split (the random half
// split of the latest run on a data file, as two split files), Run (on the
// selected files), Stop (the page's latest run) and View as page (the page's
// latest tree on the tree page); the Nearest Mean page has no tree to view.
// Each button shows an image with its command's name as its tooltip and
// carries the page's learner number as its Tag.
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <optional>

namespace varno {

class TPrinttreeform;
class Workbench;

// The two save dialogs of Save split.
enum class Splitdialog { train, test };

class Learnertoolbar final : public QToolBar {
    Q_OBJECT
public:
    // The file a save dialog chose; none for Cancel.
    using Chooser = std::function<std::optional<std::filesystem::path>(Splitdialog)>;

    Learnertoolbar(Workbench& state, int learner, QWidget* parent = nullptr);

    // The page View as page draws on; without one, View as page does nothing.
    void settreepage(TPrinttreeform* page) { treepage_ = page; }
    // Stands in for the save dialogs (tests script them).
    void setchooser(Chooser chooser) { chooser_ = std::move(chooser); }

public slots:
    void ToolButton1Click();   // Validate
    void ToolButton3Click();   // Save split
    void ToolButton5Click();   // Run
    void ToolButton7Click();   // Stop
    void ToolButton9Click();   // View as page

private:
    std::optional<std::filesystem::path> choose(Splitdialog dialog);

    Workbench& state_;
    int learner_;
    TPrinttreeform* treepage_ = nullptr;
    Chooser chooser_;
};

}  // namespace varno
