#include "workbench/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QListWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <stdexcept>

#include "platform/mainthread.h"
#include "platform/random.h"
#include "workbench/pages/batchpage.h"
#include "workbench/net/clientservermode.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/icons.h"
#include "workbench/pages/learnerpage.h"
#include "workbench/widgets/named.h"
#include "workbench/optionbinder.h"
#include "workbench/optiontable.h"
#include "workbench/pages/pageview.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"
#include "workbench/widgets/statusbar.h"
#include "workbench/widgets/stringgrid.h"
#include "workbench/windowpublisher.h"

namespace varno {
namespace {

constexpr std::array<Learnerpagenames, kLearnercount> kLearnerpages = {{
    {0, "ComboBox2", "TreeView1", "ListView1", "SB1", 5, "PB1", "Panel8", "Paint1", "Gauge1", "Paint2", "Gauge2",
     "Paint14", "SB10", nullptr, nullptr},
    {1, "ComboBox3", nullptr, "ListView3", "SB2", 4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, "ListBox3"},
    {2, "ComboBox5", "TreeView2", "ListView4", "SB3", 4, "PB2", "Panel9", "Paint3", "Gauge3", "Paint4", "Gauge4",
     "Paint15", "SB11", nullptr, nullptr},
    {3, "ComboBox10", "TreeView3", "ListView5", "SB4", 5, "PB4", "Panel14", "Paint5", "Gauge6", "Paint6", "Gauge7",
     "Paint16", "SB12", nullptr, nullptr},
    {4, "ComboBox12", "TreeView5", "ListView6", "SB6", 4, "PB5", "Panel17", "Paint7", "Gauge8", "Paint8", "Gauge9",
     "Paint17", "SB13", nullptr, nullptr},
    {5, "ComboBox13", "TreeView6", "ListView7", "SB7", 5, "PB6", "Panel20", "Paint9", "Gauge10", "Paint10",
     "Gauge11", "Paint18", "SB14", nullptr, nullptr},
    {6, "ComboBox15", "TreeView7", "ListView8", "SB8", 5, "PB7", "Panel21", "Paint11", "Gauge12", "Paint12",
     "Gauge13", "Paint19", "SB15", "Paint13", nullptr},
}};

// The page of each learner, by learner index.
constexpr std::array<TForm1::Page, kLearnercount> kLearnerpageindex = {
    TForm1::Idtreepage, TForm1::Nearestmeanpage, TForm1::Cartpage,     TForm1::Geneticid3page,
    TForm1::Multigeneticpage, TForm1::Ldapage, TForm1::Multineuralpage};

}  // namespace

const std::array<const char*, TForm1::Pagecount> TForm1::kPagecaptions = {
    "Id Tree",   "Data Definition", "View",         "Select", "Nearest Mean", "Cart",    "Batch Runs", "GeneticID3",
    "View Tree", "MultiGenetic",    "LDA",          "Multineural", "Results", "Options", "About"};

TForm1::TForm1(Mainbridge& bridge, QWidget* parent) : QMainWindow(parent), bridge_(bridge) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("VARNO"));
    setWindowIcon(themeicon("applications-science", QStyle::SP_ComputerIcon));
    resize(1180, 780);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);

    buildpages();
    batchpage = std::make_unique<Batchpage>(*this);
    buildviewmenu();
    for (int k = 0; k < kLearnercount; ++k)
        pageviews_[static_cast<std::size_t>(k)] =
            std::make_unique<Pageview>(learnerpage(k), [this, k] { state_->viewlistpopup = k; });
    publisher_ = std::make_unique<Windowpublisher>(*SB9, *SG1);
    state_ = std::make_unique<Workbench>(*this, runtimerandom());
    clientserver = std::make_unique<Clientservermode>(*this);
    publisher_->setsender([this](const std::string& message) { return clientserver->sendresult(message); });
    connect(this, &TForm1::definitionsready, clientserver.get(), &Clientservermode::switchsockets);
    binder_ = new Optionbinder(*this, *state_);
    connect(binder_, &Optionbinder::handled, this, &TForm1::optionhandled);
    CsmodeClick();
    PageControl1->setCurrentIndex(Ldapage);
    // A first start has no stored "Max Threads": the slots still match the control.
    driver().fit(SE5->value());

    // A run's call to the main thread wakes the event loop, which serves it.
    bridge_.setwakeup([this] {
        QMetaObject::invokeMethod(this, [this] { bridge_.drain(); }, Qt::QueuedConnection);
    });
}

TForm1::~TForm1() {
    try {
        driver().releaseall();
    } catch (const std::logic_error&) {
        // A run half set up: the driver releases what it holds when it goes.
    }
    bridge_.setwakeup({});
}

Runlinks TForm1::runlinks(int learner) {
    const bool clientmode = Csmode->isChecked() && Clientorserver->itemIndex() == 0;
    return Runlinks{bridge_, *pageviews_.at(static_cast<std::size_t>(learner)), *publisher_, clientmode,
                    runtimerandom()};
}

int TForm1::maxthreads() { return SE5->value(); }

void TForm1::forgetrun(int learner, const TRuntype&) { pageviews_.at(static_cast<std::size_t>(learner))->forget(); }

void TForm1::setviewcolumns(const std::vector<std::string>& titles) {
    ListView2->clear();
    QStringList headers;
    for (const std::string& title : titles) headers.push_back(QString::fromStdString(title));
    ListView2->setColumnCount(std::max<int>(static_cast<int>(headers.size()), 1));
    ListView2->setHeaderLabels(headers);
}

// Only a choice starts a run: typing into the list starts nothing.
void TForm1::ComboBox2Change(int learner) {
    const int index = learnerpage(learner).datasetlist->itemIndex();
    if (index == -1) return;
    driver().datasetindex = index;
    driver().runall(learnerletters[static_cast<std::size_t>(learner)], Trunsource::splitdata, 0, 0);
}

void TForm1::buildpages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->setUsesScrollButtons(true);
    setCentralWidget(PageControl1);

    buildlearnerpages();
    std::array<QWidget*, Pagecount> pages{};
    for (int k = 0; k < kLearnercount; ++k) pages[kLearnerpageindex[static_cast<std::size_t>(k)]] = learnerpages_[static_cast<std::size_t>(k)];
    pages[Datadefinitionpage] = builddatadefinitionpage();
    pages[Viewpage] = buildviewpage();
    pages[Selectpage] = buildselectpage();
    pages[Batchrunspage] = buildbatchrunspage();
    pages[Viewtreepage] = buildviewtreepage();
    pages[Resultspage] = buildresultspage();
    pages[Optionspage] = buildoptionspage();
    pages[Aboutpage] = buildaboutpage();
    for (int page = 0; page < Pagecount; ++page)
        PageControl1->addTab(pages[static_cast<std::size_t>(page)],
                             QString::fromLatin1(kPagecaptions[static_cast<std::size_t>(page)]));
}

void TForm1::buildlearnerpages() {
    for (int k = 0; k < kLearnercount; ++k) {
        auto* page = new Learnerpage(kLearnerpages[static_cast<std::size_t>(k)], this);
        learnerpages_[static_cast<std::size_t>(k)] = page;
        page->datasetlist->setProperty("Tag", k + 1);
        connect(page->datasetlist, &QComboBox::activated, this, [this, k] { ComboBox2Change(k); });
    }

    Learnerpage& cart = learnerpage(2);
    Edit3 = named(new QLineEdit(&cart), "Edit3", tr("Epsilon of the CART search"));
    Edit3->setMaximumWidth(110);
    cart.addoption(tr("Epsilon"), Edit3);
    ComboBox7 = named(makecombobox("ComboBox7", &cart), "ComboBox7", tr("Backward feature elimination"));
    cart.addoption(tr("Feature Selection"), ComboBox7);

    Learnerpage& genetic = learnerpage(3);
    SE3 = named(makespinedit("SE3", &genetic), "SE3", tr("Trees in each generation"));
    genetic.addoption(tr("Population Size"), SE3);
    SE4 = named(makespinedit("SE4", &genetic), "SE4", tr("Generations of the search"));
    genetic.addoption(tr("Run Size"), SE4);
    SE9 = named(makespinedit("SE9", &genetic), "SE9", tr("Best trees that vote; 0 keeps one tree"));
    genetic.addoption(tr("Forest Size:"), SE9);

    Learnerpage& multigenetic = learnerpage(4);
    SE7 = named(makespinedit("SE7", &multigenetic), "SE7", tr("Hyperplanes in each generation"));
    multigenetic.addoption(tr("Population Size"), SE7);
    SE8 = named(makespinedit("SE8", &multigenetic), "SE8", tr("Generations of the search"));
    multigenetic.addoption(tr("Run Size"), SE8);

    Learnerpage& lda = learnerpage(5);
    ComboBox14 = named(makecombobox("ComboBox14", &lda), "ComboBox14",
                       tr("How the classes at a node are put into two groups"));
    lda.addoption(tr("Class Selection"), ComboBox14);
    ComboBox6 = named(makecombobox("ComboBox6", &lda), "ComboBox6",
                      tr("When the principal components are taken"));
    lda.addoption(tr("PCA"), ComboBox6);

    Learnerpage& neural = learnerpage(6);
    Edit13 = named(new QLineEdit(&neural), "Edit13", tr("Learning rate of the branch networks"));
    Edit13->setMaximumWidth(110);
    neural.addoption(tr("Learning Rate"), Edit13);
    ComboBox17 = named(makecombobox("ComboBox17", &neural), "ComboBox17",
                       tr("How the classes at a node are put into two groups"));
    neural.addoption(tr("Class Selection"), ComboBox17);
    SE10 = named(makespinedit("SE10", &neural), "SE10", tr("Training epochs of each network"));
    neural.addoption(tr("Run Size"), SE10);
    ComboBox18 = named(makecombobox("ComboBox18", &neural), "ComboBox18",
                       tr("Networks without or with a hidden layer, or the better of both"));
    neural.addoption(tr("Layered"), ComboBox18);
}

// The view choice of the instance lists: "&Trainset", "T&estset", "&Pruneset".
void TForm1::buildviewmenu() {
    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));
    viewchoice_ = new QActionGroup(this);
    viewchoice_->setExclusive(true);
    const std::array<std::pair<const char*, const char*>, 3> items = {
        {{"Trainset1", "&Trainset"}, {"Testset1", "T&estset"}, {"Pruneset1", "&Pruneset"}}};
    for (int i = 0; i < 3; ++i) {
        QAction* action = PopupMenu6->addAction(QString::fromLatin1(items[static_cast<std::size_t>(i)].second));
        action->setObjectName(QString::fromLatin1(items[static_cast<std::size_t>(i)].first));
        action->setCheckable(true);
        action->setChecked(i == 0);
        viewchoice_->addAction(action);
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

std::vector<QWidget*> TForm1::datasetlists() const {
    std::vector<QWidget*> lists{ComboBox1};
    for (const Learnerpage* page : learnerpages_) lists.push_back(page->datasetlist);
    lists.push_back(ComboBox4);
    lists.push_back(ComboBox11);
    lists.push_back(CLB1);
    return lists;
}

QString TForm1::connecttotext() const {
    QString text = Connectto->displayText();
    text.replace(u'_', u' ');
    return text;
}

void TForm1::closeEvent(QCloseEvent* event) {
    try {
        FormClose();
    } catch (const std::logic_error&) {
        // A run is being set up while a box it shows runs the event loop:
        // the window stays open until the run has started.
        closed_ = false;
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

}  // namespace varno
