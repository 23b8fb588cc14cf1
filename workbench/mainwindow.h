#pragma once
// The main window: the page control with its fifteen pages, each a class of
// its own over the workbench state; the option binder between the option
// controls and the option values; the instance lists' view menu; the run
// driver's host; client-server mode; the program's start-up and shutdown.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundriver.h"
#include "workbench/engine/workbench.h"
#include "workbench/pages/pageview.h"

class QActionGroup;
class QMenu;
class QTabWidget;
class QTimer;

namespace varno {

class Aboutpage;
class Batchrunspage;
class Clientservermode;
class Datadefinitionpage;
class Datasetmodel;
class Learnerpage;
class Mainbridge;
class Optionbinder;
class Optionspage;
class TPrinttreeform;
class Resultspage;
class Selectpage;
class Viewpage;
class Viewtreepage;
class Windowpublisher;

inline constexpr const char* kSettingsname = "Varno.ini";

class TForm1 : public QMainWindow, public Rundriverhost {
    Q_OBJECT

    // Declared before the state's driver, whose runs reach them until it is gone.
    std::array<std::unique_ptr<Pageview>, kLearnercount> pageviews_;
    Unshownview unshownview_;
    std::unique_ptr<Windowpublisher> publisher_;
    std::unique_ptr<Workbench> state_;
    // Over the state's datasets; every dataset list of the window shows it.
    std::unique_ptr<Datasetmodel> datasetmodel_;

public:
    // The pages of PageControl1, by index.
    enum Page {
        Idtreepage, Datadefinitionpage, Viewpage, Selectpage, Nearestmeanpage, Cartpage, Batchrunspage,
        Geneticid3page, Viewtreepage, Multigeneticpage, Ldapage, Multineuralpage, Resultspage, Optionspage,
        Aboutpage, Pagecount
    };
    static const std::array<std::string, Pagecount> kPagecaptions;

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
    Rundriver& driver() { return state_->driver; }

    // The pages.
    Learnerpage& learnerpage(int learner) { return *learnerpages_.at(static_cast<std::size_t>(learner)); }
    varno::Optionspage& optionspage() { return *optionspage_; }
    varno::Batchrunspage& batchrunspage() { return *batchrunspage_; }
    varno::Viewtreepage& viewtreepage() { return *viewtreepage_; }
    varno::Datadefinitionpage& datadefinitionpage() { return *datadefinitionpage_; }
    varno::Selectpage& selectpage() { return *selectpage_; }
    varno::Viewpage& viewpage() { return *viewpage_; }
    // The tree page: created at start-up, shown without being modal.
    TPrinttreeform& printtreeform() { return *printtreeform_; }

    // The one dataset list that every dataset list of the window shows.
    Datasetmodel& datasetmodel() { return *datasetmodel_; }
    varno::Resultspage& resultspage() { return *resultspage_; }

    // The server and client sockets; switched on once every definition exists.
    Clientservermode& clientserver() { return *clientserver_; }

    // What the driver reaches on the window.
    Runlinks runlinks(int learner) override;
    int maxthreads() override;
    void forgetrun(int learner, const TRuntype& run) override;
    void setviewcolumns(const std::vector<std::string>& titles) override;
    // While the driver waits for runs: paint, timer and socket events, and no
    // user input but closing the window (that of a box shown meanwhile too).
    void servewhilewaiting() override;

    // The eleven dataset lists, each showing the dataset model.
    std::vector<QWidget*> datasetlists() const;

signals:
    // Every dataset definition exists: client-server mode may switch its
    // sockets on now, since a box shown before would run the event loop.
    void definitionsready();
    // The window was closed: the program ends.
    void closed();

public slots:
    // The client grid and the server log belong to a server.
    void CsmodeClick();
    // The view choice of the instance lists' popup menu.
    void Trainset1Click(int choice);
    // "&View as Page" of the tree views' popups: the node found for the tree
    // item selected last, drawn on the tree page once no run grows its tree.
    void Print1Click();

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    void buildpages();
    void showdatasets();
    void buildviewmenu();
    // The tool bars' tree page, the tree views' popups and the node each
    // tree view's selection finds.
    void buildtreecommands();
    void buildfilemanager();
    // The option binder's handlers reach beyond the option values here.
    void optionhandled(const QString& control);

    // Start-up steps.
    void readcatalogue();
    void makedatasets();
    void openargument(const std::string& argument);

    Mainbridge& bridge_;
    QTabWidget* PageControl1 = nullptr;
    QMenu* PopupMenu6 = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<Learnerpage*, kLearnercount> learnerpages_{};
    varno::Datadefinitionpage* datadefinitionpage_ = nullptr;
    varno::Viewpage* viewpage_ = nullptr;
    varno::Selectpage* selectpage_ = nullptr;
    varno::Batchrunspage* batchrunspage_ = nullptr;
    varno::Viewtreepage* viewtreepage_ = nullptr;
    varno::Resultspage* resultspage_ = nullptr;
    varno::Optionspage* optionspage_ = nullptr;
    Optionbinder* binder_ = nullptr;
    std::unique_ptr<Clientservermode> clientserver_;
    std::unique_ptr<TPrinttreeform> printtreeform_;
    bool closed_ = false;
    bool destroying_ = false;   // the window's events are no longer served
};

}  // namespace varno
