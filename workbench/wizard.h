#pragma once
// The batch wizard on its eleven pages: the learner, the dataset, the tree
// options, one page of each learner's own options, the way to run, and the
// results to compare. Every page stores its controls into the one answer
// record when it is left by Next or Finish; Finish on the way-to-run page
// appends the batch line to the batch editor, Finish on the results page
// adds a column to the results comparison, Finish anywhere else only closes
// the wizard. The controls keep what the user set, so a second pass starts
// from the earlier answers.
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <string>

#include "workbench/engine/runparameter.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace varno {

class Secondaryforms;
class TForm1;
class TRadioGroup;
class TSpinEdit;

class Batchwizard final : public QObject {
    Q_OBJECT
public:
    // Builds the pages' controls on the forms; the answers live as long as
    // the program.
    Batchwizard(Secondaryforms& forms, TRunparameter& answers);

    // The wizard of the main window: "&Add Line" and "&Add Results" open it,
    // its lines go to the batch editor and its columns to the results page,
    // its dataset page lists the window's datasets.
    Batchwizard(Secondaryforms& forms, TForm1& window);

    // The dataset names in the order of every dataset list; asked each time
    // the dataset page is shown.
    void setdatasetnames(std::function<QStringList()> names) { datasetnames_ = std::move(names); }
    void setlinesink(std::function<void(const std::string&)> sink) { linesink_ = std::move(sink); }
    void setresultssink(std::function<void()> sink) { resultssink_ = std::move(sink); }

    // Sets the mode and shows the first page.
    void open(Twizardmode mode);
    QWidget& page(int n);
    // The page shown; 0 when the wizard is closed.
    int shownpage() const;
    const TRunparameter& answers() const { return answers_; }

    // Next, Finish and Back of page n.
    void Button1Click(int n);
    void Button2Click(int n);
    void Button3Click(int n);

private:
    void buildmethodpage();
    void builddatasetpage();
    void buildtreepage();
    void buildidtreepage();
    void buildcartpage();
    void buildgeneticpage();
    void buildmultigeneticpage();
    void buildneuralpage();
    void buildldapage();
    void buildrunpage();
    void buildresultspage();
    // The picture, the controls' panel and the buttons the page has.
    QWidget* layoutpage(int n, QWidget* controls);
    void setready(int n, bool ready);
    void showpage(int n);
    void filldatasets();
    void runchoice();

    // Stores the page's controls into the answers; false when a number text
    // is no number, which the user is told, and nothing more is stored.
    bool store(int n);

    Secondaryforms& forms_;
    TRunparameter& answers_;
    std::function<QStringList()> datasetnames_;
    std::function<void(const std::string&)> linesink_;
    std::function<void()> resultssink_;
    std::array<QPushButton*, kWizardpagecount + 1> next_{}, finish_{}, back_{};

    QListWidget* methods_ = nullptr;          // page 1 ListBox1
    QListWidget* datasets_ = nullptr;         // page 2 ListBox1
    TRadioGroup* merit_ = nullptr;            // page 3 RadioGroup1
    TSpinEdit* overfitting_ = nullptr;        // page 3 SE1
    QCheckBox* withratio_ = nullptr;          // page 3 CheckBox1
    TRadioGroup* pruning_ = nullptr;          // page 3 RadioGroup2
    TSpinEdit* splitno_ = nullptr;            // page 4 SE1
    QLineEdit* epsilon_ = nullptr;            // page 5 Edit1
    QListWidget* featureselection_ = nullptr; // page 5 ListBox1
    TSpinEdit *geneticpopulation_ = nullptr, *geneticrunsize_ = nullptr, *forestsize_ = nullptr;  // page 6
    TSpinEdit *multipopulation_ = nullptr, *multirunsize_ = nullptr;                              // page 7
    QListWidget *layered_ = nullptr, *neuralclasses_ = nullptr;                                   // page 8
    QLineEdit* learningrate_ = nullptr;
    TSpinEdit* neuralrunsize_ = nullptr;
    QListWidget* ldaclasses_ = nullptr;       // page 9 ListBox2
    QComboBox* pca_ = nullptr;                // page 9 ComboBox1
    TRadioGroup* howtorun_ = nullptr;         // page 10 RadioGroup1
    TSpinEdit* runcount_ = nullptr;           // page 10 SE1
    QLineEdit* between_ = nullptr;            // page 10 Edit1
    QCheckBox* savefile_ = nullptr;           // page 10 CheckBox1
    TRadioGroup *viewdataset_ = nullptr, *viewresults_ = nullptr, *viewof_ = nullptr;  // page 11
};

}  // namespace varno
