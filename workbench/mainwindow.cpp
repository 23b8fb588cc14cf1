#include "workbench/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <stdexcept>

#include "platform/mainthread.h"
#include "platform/random.h"
#include "workbench/net/clientservermode.h"
#include "workbench/optionbinder.h"
#include "workbench/pages/aboutpage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/pages/batchrunspage.h"
#include "workbench/pages/cartpage.h"
#include "workbench/pages/categoriespanel.h"
#include "workbench/pages/datadefinitionpage.h"
#include "workbench/pages/geneticid3page.h"
#include "workbench/pages/idtreepage.h"
#include "workbench/pages/ldapage.h"
#include "workbench/pages/multigeneticpage.h"
#include "workbench/pages/multineuralpage.h"
#include "workbench/pages/nearestmeanpage.h"
#include "workbench/pages/optionspage.h"
#include "workbench/pages/pageview.h"
#include "workbench/pages/resultspage.h"
#include "workbench/pages/selectpage.h"
#include "workbench/pages/viewpage.h"
#include "workbench/pages/viewtreepage.h"
#include "workbench/widgets/datasetmodel.h"
#include "workbench/widgets/icons.h"
#include "workbench/widgets/printtreeform.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/treepopup.h"
#include "workbench/pages/learnertoolbar.h"
#include "workbench/windowpublisher.h"

namespace varno {
namespace {

// The page of each learner, by learner index.
constexpr std::array<TForm1::Page, kLearnercount> kLearnerpageindex = {
    TForm1::Idtreepage, TForm1::Nearestmeanpage, TForm1::Cartpage,     TForm1::Geneticid3page,
    TForm1::Multigeneticpage, TForm1::Ldapage, TForm1::Multineuralpage};

bool isuserinput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

bool within(QObject* receiver, const QWidget& box) {
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) return widget->window() == &box;
    if (const auto* window = qobject_cast<const QWindow*>(receiver)) return window == box.windowHandle();
    return false;
}

// While it lives, user input is dropped unless it is meant for a box shown
// meanwhile (a run's message); closing the window is no input and goes
// through. Dropped, not deferred: a click made during a batch is not acted
// on once the batch has started its last run.
class Waitinginput final : public QObject {
public:
    Waitinginput() { QCoreApplication::instance()->installEventFilter(this); }
    ~Waitinginput() override { QCoreApplication::instance()->removeEventFilter(this); }
    Waitinginput(const Waitinginput&) = delete;
    Waitinginput& operator=(const Waitinginput&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!isuserinput(event->type())) return false;
        const QWidget* box = QApplication::activeModalWidget();
        return !(box && within(receiver, *box));
    }
};

// How soon a close asked for while runs are awaited is tried again.
constexpr int kCloseretryms = 50;

}  // namespace

// The learner pages take their captions from the learner table.
const std::array<std::string, TForm1::Pagecount> TForm1::kPagecaptions = [] {
    std::array<std::string, Pagecount> captions = {"", "Data Definition", "View", "Select", "", "", "Batch Runs", "",
                                                   "View Tree", "", "", "", "Results", "Options", "About"};
    for (int k = 0; k < kLearnercount; ++k)
        captions[kLearnerpageindex[static_cast<std::size_t>(k)]] = std::string(learnertable().at(k).caption);
    return captions;
}();

TForm1::TForm1(Mainbridge& bridge, QWidget* parent) : QMainWindow(parent), bridge_(bridge) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("VARNO"));
    setWindowIcon(themeicon("applications-science", QStyle::SP_ComputerIcon));
    resize(1180, 780);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);

    printtreeform_ = std::make_unique<TPrinttreeform>();
    state_ = std::make_unique<Workbench>(*this, runtimerandom());
    datasetmodel_ = std::make_unique<Datasetmodel>(state_->datasets);
    buildpages();
    showdatasets();
    buildviewmenu();
    for (int k = 0; k < kLearnercount; ++k)
        pageviews_[static_cast<std::size_t>(k)] =
            std::make_unique<Pageview>(learnerpage(k), [this, k] { state_->viewlistpopup = k; });
    for (int k = 0; k < kLearnercount; ++k) learnerpage(k).attachtree(pageviews_[static_cast<std::size_t>(k)]->tree());
    buildtreecommands();
    buildfilemanager();
    publisher_ = std::make_unique<Windowpublisher>(batchrunspage_->batchstatus(), batchrunspage_->resultgrid());
    publisher_->settreesaved([this](const std::filesystem::path& file) { viewtreepage_->treesaved(file); });
    clientserver_ = std::make_unique<Clientservermode>(*state_, *optionspage_, batchrunspage_->serverviews(), *Timer1);
    publisher_->setsender([this](const std::string& message) { return clientserver_->sendresult(message); });
    batchrunspage_->setjobqueue(
        [this](const Tbatchline& line, const Tbatchrun& run) { return clientserver_->queuejob(line, run); });
    connect(this, &TForm1::definitionsready, clientserver_.get(), &Clientservermode::switchsockets);
    binder_ = new Optionbinder(*this, *state_);
    connect(binder_, &Optionbinder::handled, this, &TForm1::optionhandled);
    CsmodeClick();
    PageControl1->setCurrentIndex(Ldapage);
    // A first start has no stored "Max Threads": the slots still match the control.
    driver().fit(optionspage_->maxthreads());

    // A run's call to the main thread wakes the event loop, which serves it.
    bridge_.setwakeup([this] {
        QMetaObject::invokeMethod(this, [this] { bridge_.drain(); }, Qt::QueuedConnection);
    });
}

TForm1::~TForm1() {
    destroying_ = true;
    try {
        driver().releaseall();
    } catch (const std::logic_error&) {
        // A run half set up: the driver releases what it holds when it goes.
    }
    bridge_.setwakeup({});
}

// A run is a client's when this machine started as a client: a mode chosen
// since takes effect at the next start. A batch run or a job draws nothing
// on its learner's page.
Runlinks TForm1::runlinks(int learner) {
    Runview& view = state_->driver.batchmode ? static_cast<Runview&>(unshownview_)
                                            : *pageviews_.at(static_cast<std::size_t>(learner));
    return Runlinks{bridge_, view, *publisher_, clientserver_->startedas() == Clientserverchoice::client,
                    runtimerandom()};
}

int TForm1::maxthreads() { return optionspage_->maxthreads(); }

void TForm1::servewhilewaiting() {
    if (destroying_) return;
    const Waitinginput filter;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A released run leaves nothing on its page; while the window closes the
// pages keep its figures, since nothing follows them.
void TForm1::forgetrun(int learner, const TRuntype&) {
    state_->forgetfound(learner);
    learnerpage(learner).forgetrun();
    Pageview& view = *pageviews_.at(static_cast<std::size_t>(learner));
    if (closed_)
        view.forgettree();
    else
        view.forget();
}

void TForm1::buildtreecommands() {
    constexpr int kCart = 2;
    for (int k = 0; k < kLearnercount; ++k) {
        Learnerpage& page = learnerpage(k);
        page.toolbar->settreepage(printtreeform_.get());
        if (!page.treeview) continue;
        auto* popup = new Treepopup(*page.treeview, k == kCart ? kPopupMenu5 : kPopupMenu2, [this] { Print1Click(); });
        // Each multivariate page has an inputs item of its own.
        if (learnertable().at(k).multivariate) page.setavailability(popup->addavailability());
        // A view emptied selects nothing, so the node found stays.
        connect(page.treeview, &QTreeWidget::currentItemChanged, this, [this, k](QTreeWidgetItem* item) {
            if (item) state_->foundnode = {pageviews_[static_cast<std::size_t>(k)]->tree().nodeof(item), k};
        });
    }
    new Treepopup(*viewtreepage_->treeview().widget(), kPopupMenu2, [this] { Print1Click(); });
}

// The Select page reads "Changes directory when the other change" of the
// Options page and shows a file on the View page.
void TForm1::buildfilemanager() {
    const QPointer<QCheckBox> follow = findChild<QCheckBox*>(QStringLiteral("CheckBox3"));
    selectpage_->setfollow([follow] { return follow && follow->isChecked(); });
    selectpage_->setviewer([this](const std::filesystem::path& file) {
        viewpage_->showtextfile(file);
        PageControl1->setCurrentIndex(Viewpage);
    });
}

void TForm1::Print1Click() {
    if (const Tnode* node = state_->settledfound()) printtreeform_->showtree(*node);
}

void TForm1::setviewcolumns(const std::vector<std::string>& titles) { viewpage_->setcolumns(titles); }

void TForm1::buildpages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->setUsesScrollButtons(true);
    setCentralWidget(PageControl1);

    Workbench& state = *state_;
    learnerpages_ = {new varno::Idtreepage(state, this),       new varno::Nearestmeanpage(state, this),
                     new varno::Cartpage(state, this),         new varno::Geneticid3page(state, this),
                     new varno::Multigeneticpage(state, this), new varno::Ldapage(state, this),
                     new varno::Multineuralpage(state, this)};
    std::array<QWidget*, Pagecount> pages{};
    for (int k = 0; k < kLearnercount; ++k)
        pages[kLearnerpageindex[static_cast<std::size_t>(k)]] = learnerpages_[static_cast<std::size_t>(k)];
    pages[Datadefinitionpage] = datadefinitionpage_ = new varno::Datadefinitionpage(state, this);
    pages[Viewpage] = viewpage_ = new varno::Viewpage(state, this);
    pages[Selectpage] = selectpage_ = new varno::Selectpage(state, this);
    pages[Batchrunspage] = batchrunspage_ = new varno::Batchrunspage(state, this);
    pages[Viewtreepage] = viewtreepage_ = new varno::Viewtreepage(state, this);
    pages[Resultspage] = resultspage_ = new varno::Resultspage(state, this);
    pages[Optionspage] = optionspage_ = new varno::Optionspage(this);
    pages[Aboutpage] = new varno::Aboutpage(this);
    for (int page = 0; page < Pagecount; ++page)
        PageControl1->addTab(pages[static_cast<std::size_t>(page)],
                             QString::fromStdString(kPagecaptions[static_cast<std::size_t>(page)]));
}

// The view choice of the instance lists: "&Trainset", "T&estset", "&Pruneset".
void TForm1::buildviewmenu() {
    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));
    auto* choice = new QActionGroup(this);
    choice->setExclusive(true);
    const std::array<std::pair<const char*, const char*>, 3> items = {
        {{"Trainset1", "&Trainset"}, {"Testset1", "T&estset"}, {"Pruneset1", "&Pruneset"}}};
    for (int i = 0; i < 3; ++i) {
        QAction* action = PopupMenu6->addAction(QString::fromLatin1(items[static_cast<std::size_t>(i)].second));
        action->setObjectName(QString::fromLatin1(items[static_cast<std::size_t>(i)].first));
        action->setCheckable(true);
        action->setChecked(i == 0);
        choice->addAction(action);
    }
    for (int k = 0; k < kLearnercount; ++k) {
        QTreeWidget* list = learnerpage(k).instancelist;
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { PopupMenu6->popup(list->viewport()->mapToGlobal(at)); });
    }
}

// The option binder takes the choice into the view option.
void TForm1::Trainset1Click(int choice) {
    if (choice < 0 || choice >= PopupMenu6->actions().size()) return;
    PopupMenu6->actions().at(choice)->trigger();
}

void TForm1::optionhandled(const QString& control) {
    if (control == QLatin1String("Csmode") || control == QLatin1String("Clientorserver"))
        CsmodeClick();
    else if (control == QLatin1String("SE19"))
        Timer1->setInterval(state_->reconnectinterval);
}

// The sockets follow the mode only at the next start.
void TForm1::CsmodeClick() {
    batchrunspage_->showserver(optionspage_->clientserverchoice() == Clientserverchoice::server);
}

// A dataset added or removed on the Data Definition page appears or goes in
// every list at once, and positions stay data-set indexes everywhere.
void TForm1::showdatasets() {
    for (QWidget* list : datasetlists())
        if (auto* combo = qobject_cast<TComboBox*>(list)) combo->setlist(*datasetmodel_);
    resultspage_->showdatasets(*datasetmodel_);
    Categoriespanel& categories = datadefinitionpage_->categories();
    categories.showdatasets(*datasetmodel_);
    resultspage_->setlimits([&categories] { return categories.limits(); });
}

std::vector<QWidget*> TForm1::datasetlists() const {
    std::vector<QWidget*> lists{datadefinitionpage_->datasetlist()};
    for (const Learnerpage* page : learnerpages_) lists.push_back(page->datasetlist);
    lists.push_back(selectpage_->datasetlist());
    lists.push_back(viewtreepage_->datasetlist());
    lists.push_back(resultspage_->datasetlist());
    return lists;
}

// Closing from inside a wait for runs (the window is served there) or from a
// box shown while a run is set up: every run is asked to stop, the batch ends
// before its next run, and the window closes once that handler has returned.
void TForm1::closeEvent(QCloseEvent* event) {
    if (batchrunspage_->running() || driver().busy()) {
        driver().stopall();
        event->ignore();
        QTimer::singleShot(kCloseretryms, this, &QWidget::close);
        return;
    }
    FormClose();
    event->accept();
    emit closed();
}

}  // namespace varno
