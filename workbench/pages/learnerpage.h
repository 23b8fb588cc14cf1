#pragma once
// A learner's page: its Dataset list with the learner's own options beside
// it, the grown tree, the instance list of the selected node, the accuracy
// curves in a site on the right, the scatter plot with its legend, the
// progress bar and the status bar. The Nearest Mean page shows its class
// list where a tree page shows its tree, and has no curves. Each learner's
// page is a class of its own that adds the learner's option controls.
//
// Selecting a node of the tree inspects it: the instance list shows its
// instances (or the test or prune instances that reach it), the status bar
// their class counts and the size of the subtree, the scatter plot and the
// legend its instances by class. A page reads only its own learner's latest
// run once that run's thread is done with the tree, and that run's own
// definition; the selected node is forgotten when the run is released.
#include <QWidget>

#include "workbench/engine/scatterplot.h"

class QAction;
class QDockWidget;
class QGroupBox;
class QHBoxLayout;
class QListWidget;
class QMenu;
class QProgressBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace varno {

class Curvebox;
class Docksite;
class Instancelist;
class Learnertoolbar;
class Qttreeview;
class Scatterbox;
class TRuntype;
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
    ~Learnerpage() override;

    int learner() const { return learner_; }

    // The shared change handler of the Dataset lists: choosing a dataset runs
    // the learner on a random half of its data file; typing into the list
    // starts nothing.
    void ComboBox2Change();

    // The items of the page's tree view and the nodes they show, as the
    // page's runs fill them; selecting an item then inspects its node.
    void attachtree(const Qttreeview& items);
    // The "&Availability" sub-menu of the tree view's popup, which a
    // multivariate page fills with the inputs of the selected node's hyperplane.
    void setavailability(QAction* item) { availability_ = item; }
    QAction* availability() const { return availability_; }

    // The inspection of the node that a tree item shows.
    void TreeViewChange(QTreeWidgetItem* item);
    // The node selected last; none before a selection, for an item of no
    // node, and once the page's run is released.
    const Tnode* selectednode() const { return selected_; }
    // The page's run is released: nothing of its tree stays in view.
    void forgetrun();

    // The features plotted on the scatter box's axes.
    const Tscatteraxes& scatteraxes() const { return axes_; }
    // "Set &X-axis feature" (axis 1) and "Set &Y-axis feature" (axis 2).
    void Setxfeature1Click(int axis);

    // The merit of the division the selected rows make (univariate pages).
    void ListView1Change();

    Instancelist& instances() { return *instances_; }

    Learnertoolbar* toolbar = nullptr;
    TComboBox* datasetlist = nullptr;
    QTreeWidget* treeview = nullptr;
    QTreeWidget* instancelist = nullptr;
    QListWidget* classlist = nullptr;
    TStatusbar* statusbar = nullptr;
    QProgressBar* progressbar = nullptr;
    Docksite* docksite = nullptr;
    Curvebox* trainpaint = nullptr;
    QProgressBar* traingauge = nullptr;
    Curvebox* testpaint = nullptr;
    QProgressBar* testgauge = nullptr;
    Scatterbox* scatter = nullptr;
    TStatusbar* legend = nullptr;
    Curvebox* msepaint = nullptr;
    QMenu* scattermenu = nullptr;   // PopupMenu11
    QToolButton* panels = nullptr;  // the menu that brings closed panels back

protected:
    // Adds one of the learner's options beside the Dataset list.
    void addoption(const QString& label, QWidget* control);
    Workbench& state() { return state_; }
    // The page's latest run once its thread no longer touches its sets and
    // tree; none otherwise.
    TRuntype* settledrun();

private:
    QWidget* makecurvepanel(const char* paint, const char* gauge, Curvebox*& box, QProgressBar** bar);
    QWidget* makescatterpanel(const Learnerpagenames& names);
    void showavailability(const QTreeWidgetItem& item, const Tnode* node, int inputs);

    Workbench& state_;
    int learner_;
    bool multivariate_ = false;
    QGroupBox* options_ = nullptr;
    QHBoxLayout* optionrow_ = nullptr;
    Instancelist* instances_ = nullptr;
    const Qttreeview* items_ = nullptr;
    QAction* availability_ = nullptr;
    const Tnode* selected_ = nullptr;
    Tscatteraxes axes_;
};

}  // namespace varno
