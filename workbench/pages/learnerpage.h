#pragma once
// A learner's page: its Dataset list with the learner's own options beside
// it, the grown tree, the instance list of the selected node, the accuracy
// curves in a site on the right, the scatter plot with its legend, the
// progress bar and the status bar. The Nearest Mean page shows its class
// list where a tree page shows its tree, and has no curves. Each learner's
// page is a class of its own that adds the learner's option controls.
#include <QWidget>

class QFrame;
class QGroupBox;
class QHBoxLayout;
class QListWidget;
class QProgressBar;
class QTreeWidget;

namespace varno {

class Curvebox;
class Learnertoolbar;
class Workbench;
class TComboBox;
class TStatusbar;

// The designer names of a page's controls; nullptr where the page lacks one.
struct Learnerpagenames {
    int learner;             // learner index, 0..6
    const char* datasetlist;
    const char* treeview;
    const char* instancelist;
    const char* statusbar;
    int statuspanels;
    const char* progressbar;
    const char* docksite;
    const char* trainpaint;
    const char* traingauge;
    const char* testpaint;
    const char* testgauge;
    const char* scatter;
    const char* legend;
    const char* msepaint;    // the error curve of the neural page
    const char* classlist;   // the class list of the Nearest Mean page
};

class Learnerpage : public QWidget {
    Q_OBJECT
public:
    // The page's Dataset list starts the learner's runs through the state's driver.
    Learnerpage(Workbench& state, const Learnerpagenames& names, QWidget* parent = nullptr);

    int learner() const { return learner_; }

    // The shared change handler of the Dataset lists: choosing a dataset runs
    // the learner on a random half of its data file; typing into the list
    // starts nothing.
    void ComboBox2Change();

    Learnertoolbar* toolbar = nullptr;
    TComboBox* datasetlist = nullptr;
    QTreeWidget* treeview = nullptr;
    QTreeWidget* instancelist = nullptr;
    QListWidget* classlist = nullptr;
    TStatusbar* statusbar = nullptr;
    QProgressBar* progressbar = nullptr;
    QWidget* docksite = nullptr;
    Curvebox* trainpaint = nullptr;
    QProgressBar* traingauge = nullptr;
    Curvebox* testpaint = nullptr;
    QProgressBar* testgauge = nullptr;
    QFrame* scatter = nullptr;
    TStatusbar* legend = nullptr;
    Curvebox* msepaint = nullptr;

protected:
    // Adds one of the learner's options beside the Dataset list.
    void addoption(const QString& label, QWidget* control);

private:
    QWidget* makecurvepanel(const QString& caption, const char* paint, const char* gauge, Curvebox*& box,
                            QProgressBar** bar);

    Workbench& state_;
    int learner_;
    QGroupBox* options_ = nullptr;
    QHBoxLayout* optionrow_ = nullptr;
};

}  // namespace varno
