#pragma once
// The main window: the page control with its fifteen pages, the option
// controls and the option values they keep up to date, the dataset lists and
// definitions, the run table, and the program's start-up and shutdown.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "core/run/options.h"
#include "workbench/engine/rundriver.h"
#include "workbench/engine/workbench.h"
#include "platform/inifile.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;

namespace varno {

class Batchpage;
class Clientservermode;
class Learnerpage;
class Mainbridge;
class Optionbinder;
class Pageview;
class Qttreeview;
class TComboBox;
class TRadioGroup;
class TSpinEdit;
class TStatusbar;
class TStringGrid;
class Windowpublisher;

inline constexpr const char* kSettingsname = "Varno.ini";

class TForm1 : public QMainWindow, public Rundriverhost {
    Q_OBJECT

    // Declared before the driver, whose runs reach them until it is gone.
    std::array<std::unique_ptr<Pageview>, kLearnercount> pageviews_;
    std::unique_ptr<Windowpublisher> publisher_;
    std::unique_ptr<Workbench> state_;

public:
    // The pages of PageControl1, by index.
    enum Page {
        Idtreepage, Datadefinitionpage, Viewpage, Selectpage, Nearestmeanpage, Cartpage, Batchrunspage,
        Geneticid3page, Viewtreepage, Multigeneticpage, Ldapage, Multineuralpage, Resultspage, Optionspage,
        Aboutpage, Pagecount
    };
    static const std::array<const char*, Pagecount> kPagecaptions;

    // The run threads reach the window through the bridge, which the window
    // serves from its event loop.
    explicit TForm1(Mainbridge& bridge, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up: the catalogue, the stored options, the grids, the dataset
    // definitions, the sockets' moment, the command-line argument.
    void FormCreate(const std::optional<std::string>& argument);
    // Shutdown: the options are stored and every run is stopped and awaited.
    void FormClose();

    void readfromregistry();
    void writetoregistry();

    // What the pages share: the catalogue and definitions, the option
    // values, the directories and the run driver.
    Workbench& state() { return *state_; }
    const Workbench& state() const { return *state_; }
    // Sets up, starts and releases the runs.
    Rundriver& driver() { return state_->driver; }

    // The server and client sockets; switched on once every definition exists.
    std::unique_ptr<Clientservermode> clientserver;

    // What the driver reaches on the window.
    Runlinks runlinks(int learner) override;
    int maxthreads() override;
    void forgetrun(int learner, const TRuntype& run) override;
    void setviewcolumns(const std::vector<std::string>& titles) override;

    // The Batch Runs page's commands.
    std::unique_ptr<Batchpage> batchpage;

    Learnerpage& learnerpage(int learner) { return *learnerpages_.at(static_cast<std::size_t>(learner)); }

    // Controls, by their designer names.
    QTabWidget* PageControl1 = nullptr;
    TSpinEdit *SE = nullptr, *SE2 = nullptr, *SE3 = nullptr, *SE4 = nullptr, *SE5 = nullptr, *SE6 = nullptr,
              *SE7 = nullptr, *SE8 = nullptr, *SE9 = nullptr, *SE10 = nullptr, *SE11 = nullptr, *SE12 = nullptr,
              *SE13 = nullptr, *SE14 = nullptr, *SE15 = nullptr, *SE16 = nullptr, *SE18 = nullptr, *SE19 = nullptr;
    TRadioGroup *RG2 = nullptr, *RG3 = nullptr, *Clientorserver = nullptr;
    QCheckBox *Checkbox1 = nullptr, *CheckBox3 = nullptr, *CB1 = nullptr, *Csmode = nullptr;
    QLineEdit *Edit3 = nullptr, *Edit5 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr,
              *Edit13 = nullptr, *Connectto = nullptr;
    TComboBox *ComboBox1 = nullptr, *ComboBox4 = nullptr, *ComboBox6 = nullptr, *ComboBox7 = nullptr,
              *ComboBox11 = nullptr, *ComboBox14 = nullptr, *ComboBox17 = nullptr, *ComboBox18 = nullptr;
    QListWidget* CLB1 = nullptr;
    QTreeWidget *TreeView4 = nullptr, *ListView2 = nullptr;
    QTextEdit* RE1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    TStringGrid *SG1 = nullptr, *SG3 = nullptr;
    TStatusbar *SB5 = nullptr, *SB9 = nullptr;
    QProgressBar *PB3 = nullptr, *Gauge5 = nullptr;
    QPushButton *BitBtn11 = nullptr, *BitBtn12 = nullptr, *BitBtn13 = nullptr, *BitBtn14 = nullptr;
    QMenu* PopupMenu6 = nullptr;
    QTimer* Timer1 = nullptr;

    // The eleven dataset lists, in the order they are filled.
    std::vector<QWidget*> datasetlists() const;
    // The Connect-to field's text with its empty places as blanks.
    QString connecttotext() const;
    Qttreeview& viewtreeview() { return *viewtreeview_; }

signals:
    // Every dataset definition exists: client-server mode may switch its
    // sockets on now, since a box shown before would run the event loop.
    void definitionsready();
    // The window was closed: the program ends.
    void closed();

public slots:
    // A learner page's Dataset list: choosing a dataset runs the learner on
    // a random half of its data file.
    void ComboBox2Change(int learner);
    // The client grid and the server log belong to a server.
    void CsmodeClick();
    // The view choice of the instance lists' popup menu.
    void Trainset1Click(int choice);

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    void buildpages();
    void buildlearnerpages();
    QWidget* buildoptionspage();
    QWidget* builddatadefinitionpage();
    QWidget* buildviewpage();
    QWidget* buildselectpage();
    QWidget* buildbatchrunspage();
    QWidget* buildviewtreepage();
    QWidget* buildresultspage();
    QWidget* buildaboutpage();
    void buildviewmenu();
    // The option binder's handlers reach beyond the option values here.
    void optionhandled(const QString& control);

    // Start-up steps.
    void readcatalogue();
    void filldatasetlists(const QStringList& names);
    void headgrids();
    void makedatasets();
    void openargument(const std::string& argument);
    void loadviewtree(const std::string& file);

    Mainbridge& bridge_;
    Optionbinder* binder_ = nullptr;
    std::array<Learnerpage*, kLearnercount> learnerpages_{};
    std::unique_ptr<Qttreeview> viewtreeview_;
    QActionGroup* viewchoice_ = nullptr;
    bool closed_ = false;
};

}  // namespace varno
