/*
 * Builds the page where a batch is edited and run, and joins the editor's text to the batch
 * runner. run() takes a copy of the editor's lines, has checklines() try them all on a copy of the
 * options, then hands them to runbatch() with a Gaugeddriver, whose callbacks start or queue the
 * runs and move the two progress bars. Batchscope keeps running_ and the driver's batchmode set
 * meanwhile, and run() refuses to start while either is set. RE1 is the page's one store of the
 * lines: saving, loading and appending all read or replace its plain text.
 */
#include "workbench/pages/batchrunspage.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "core/run/prompter.h"
#include "platform/numbertext.h"
#include "workbench/engine/batchfile.h"
#include "workbench/engine/batchrunner.h"
#include "workbench/engine/jobbook.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/workbench.h"
#include "workbench/filedialog.h"
#include "workbench/net/serversocket.h"
#include "workbench/widgets/heading.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/statusbar.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {
namespace {

// An empty line counts as blank too, since find_first_not_of returns npos for it as well.
bool blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

// Every line is parsed and its learner checked, each against the option
// values the lines before it leave, so that a wrong line anywhere stops the
// batch before its first run and before any option value changes.
Status checklines(const std::vector<std::string>& lines, const Tbatchsetting& setting, TOptions options) {
    // options is this function's own copy, so the values one line leaves reach the next line's
    // parse but not the caller.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (blank(lines[i])) continue;
        Tbatchline line;
        Status checked = parsebatchline(lines[i], options, setting.datasetcount, line);
        // Asked only after a successful parse, so a failed parse keeps its own message. Either
        // failure then gets the same wrapping with the line's number and text.
        if (checked) checked = runnable(line, setting.runnable);
        if (!checked)
            return Status::failure("Batch line " + formatint(static_cast<std::int64_t>(i + 1)) + " (" + lines[i] +
                                   "): " + checked.message());
        options = line.options;
    }
    return Status::success();
}

// Batch mode lasts as long as the batch, however it ends: the driver then
// releases every published run, and every run set up meanwhile is a batch run.
class Batchscope {
public:
    // The flags belong to the page and to the run driver, and both must outlive the scope. Their
    // earlier values are not kept, which works because run() enters only when both are false.
    Batchscope(bool& running, bool& batchmode) : running_(running), batchmode_(batchmode) {
        running_ = true;
        batchmode_ = true;
    }
    // Runs also when an exception leaves the block. Without it the flags would stay set and Run
    // would refuse every later batch.
    ~Batchscope() {
        batchmode_ = false;
        running_ = false;
    }
    // A copy would clear the flags at its own end, while the batch is still running.
    Batchscope(const Batchscope&) = delete;
    Batchscope& operator=(const Batchscope&) = delete;

private:
    bool& running_;
    bool& batchmode_;
};

}  // namespace

// The run driver as the batch runner drives it, with the page's gauges
// following the runs.
class Batchrunspage::Gaugeddriver final : public Batchdriver {
public:
    explicit Gaugeddriver(Batchrunspage& page) : page_(page) {}

    std::filesystem::path splitfolder(std::int32_t datasetindex) override {
        // at() throws for an index outside the datasets. A negative one becomes a huge size_t in
        // the cast and throws too.
        return page_.state_.datasets.at(static_cast<std::size_t>(datasetindex)).datafiledir;
    }
    // A run over a stored split goes to a client while this machine serves
    // connected clients; every other run starts here.
    Status startrun(const Tbatchline& line, const Tbatchrun& run) override {
        // An answer that holds a Status is final even when it is a failure: the run is not tried
        // here afterwards. Without a queue, or with an empty answer, the run goes to this
        // machine's driver.
        if (page_.jobqueue_)
            if (std::optional<Status> queued = page_.jobqueue_(line, run)) return *queued;
        return page_.state_.driver.startbatchrun(line, run);
    }
    // The runs that go to clients are skipped by the driver's reads ahead.
    void comingruns(const std::vector<Tbatchrun>& runs) override {
        // Only the two file names of each run are passed on, in the order of the runs.
        std::vector<Rundriver::Tfilepair> pairs;
        for (const Tbatchrun& run : runs) pairs.push_back({run.trainfile, run.testfile});
        page_.state_.driver.readahead(std::move(pairs));
    }
    Status storesplit(const std::filesystem::path& trainfile, const std::filesystem::path& testfile) override {
        return page_.state_.driver.storesplit(trainfile, testfile);
    }
    void linebegins(std::int64_t runcount) override {
        // The count has 64 bits but the bar takes an int, so 5000000000 runs are cut to
        // 2147483647. The lower bound of 1 keeps the range from becoming 0 to 0, which
        // QProgressBar shows as a busy indicator.
        page_.Gauge5->setRange(0, static_cast<int>(std::clamp<std::int64_t>(runcount, 1, INT32_MAX)));
        page_.Gauge5->setValue(0);
    }
    // The bar is itself the counter, going up from the 0 that linebegins() sets.
    void runstarted() override { page_.Gauge5->setValue(page_.Gauge5->value() + 1); }
    bool stopping() override { return page_.state_.driver.stopped(); }
    // PB3's range is set by run() to the number of editor lines, blank ones included.
    void lineended(std::int32_t linesdone) override { page_.PB3->setValue(linesdone); }

private:
    Batchrunspage& page_;
};

// Widgets are created with a parent and the layouts without one are adopted by addLayout(), so Qt
// deletes them with the page. The member pointers own nothing.
Batchrunspage::Batchrunspage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    // Neither half can be dragged down to nothing, so the editor and the results both stay
    // reachable.
    split->setChildrenCollapsible(false);

    auto* editorpanel = new QWidget(split);
    auto* editorlayout = new QVBoxLayout(editorpanel);
    editorlayout->setContentsMargins(0, 0, 0, 0);
    editorlayout->addWidget(heading(tr("Batch Lines"), editorpanel));
    RE1 = named(new QTextEdit(editorpanel), "RE1", tr("One batch line per line"));
    // Pasted text loses its formatting, and with wrapping off each row on the screen is exactly
    // one batch line.
    RE1->setAcceptRichText(false);
    RE1->setLineWrapMode(QTextEdit::NoWrap);
    RE1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editorlayout->addWidget(RE1, 1);
    auto* commands = new QHBoxLayout;
    BitBtn10 = named(new QPushButton(tr("&Add Line"), editorpanel), "BitBtn10", tr("Build a batch line with the wizard"));
    commands->addWidget(BitBtn10);
    BitBtn11 = named(new QPushButton(tr("&Run"), editorpanel), "BitBtn11", tr("Run every line of the batch"));
    BitBtn12 = named(new QPushButton(tr("&Save File"), editorpanel), "BitBtn12", tr("Save the lines as a batch file"));
    BitBtn13 = named(new QPushButton(tr("&Load File"), editorpanel), "BitBtn13", tr("Load the lines of a batch file"));
    BitBtn14 = named(new QPushButton(tr("&Clear"), editorpanel), "BitBtn14", tr("Empty the batch editor"));
    for (QPushButton* button : {BitBtn11, BitBtn12, BitBtn13, BitBtn14}) commands->addWidget(button);
    commands->addStretch(1);
    editorlayout->addLayout(commands);
    auto* progress = new QHBoxLayout;
    progress->addWidget(new QLabel(tr("Lines"), editorpanel));
    PB3 = named(new QProgressBar(editorpanel), "PB3", tr("Lines of the batch done"));
    PB3->setValue(0);
    progress->addWidget(PB3, 1);
    progress->addWidget(new QLabel(tr("Runs of the line"), editorpanel));
    Gauge5 = named(new QProgressBar(editorpanel), "Gauge5", tr("Runs of the current line done"));
    Gauge5->setValue(0);
    progress->addWidget(Gauge5, 1);
    editorlayout->addLayout(progress);
    split->addWidget(editorpanel);

    auto* results = new QWidget(split);
    auto* resultlayout = new QHBoxLayout(results);
    resultlayout->setContentsMargins(0, 0, 0, 0);
    auto* batchgrid = new QWidget(results);
    auto* batchlayout = new QVBoxLayout(batchgrid);
    batchlayout->setContentsMargins(0, 0, 0, 0);
    batchlayout->addWidget(heading(tr("Batch Results"), batchgrid));
    // Four columns and two rows: the title row that headgrids() fills, and the row of run 1.
    SG1 = named(new TStringGrid(4, 2, batchgrid), "SG1", tr("One row per run of the batch"));
    batchlayout->addWidget(SG1, 1);
    resultlayout->addWidget(batchgrid, 1);

    serverpanel_ = new QWidget(results);
    QWidget* server = serverpanel_;
    auto* serverlayout = new QVBoxLayout(server);
    serverlayout->setContentsMargins(0, 0, 0, 0);
    auto* clients = new QHBoxLayout;
    clientsheading_ = heading(tr("Clients"), server);
    clientsheading_->setObjectName(QStringLiteral("Clientsheading"));
    clients->addWidget(clientsheading_);
    Edit5 = named(new QLineEdit(server), "Edit5", tr("Clients connected to this server"));
    Edit5->setReadOnly(true);
    clients->addWidget(Edit5, 1);
    serverlayout->addLayout(clients);
    SG3 = named(new TStringGrid(kClientgridcols, kClientgridrows, server), "SG3", tr("Connected clients and their jobs"));
    SG3->horizontalHeader()->setStretchLastSection(false);
    serverlayout->addWidget(SG3, 2);
    Memo2 = named(new QPlainTextEdit(server), "Memo2", tr("Connections and reassigned jobs"));
    Memo2->setReadOnly(true);
    serverlayout->addWidget(Memo2, 1);
    resultlayout->addWidget(server, 1);
    split->addWidget(results);
    layout->addWidget(split, 1);

    SB9 = named(new TStatusbar({0, 0}, this), "SB9");
    layout->addWidget(SB9);

    // openwizard_ is looked up at the click, so setwizard() may come after construction. Until
    // then the button does nothing.
    connect(BitBtn10, &QPushButton::clicked, this, [this] {
        if (openwizard_) openwizard_();
    });
    connect(BitBtn11, &QPushButton::clicked, this, [this] { run(); });
    connect(BitBtn12, &QPushButton::clicked, this, [this] { save(); });
    connect(BitBtn13, &QPushButton::clicked, this, [this] { load(); });
    connect(BitBtn14, &QPushButton::clicked, this, [this] { clear(); });
}

// The titles of the batch result grid and the client grid.
void Batchrunspage::headgrids() {
    const std::array<const char*, 4> results = {"Which Run", "Performance", "# of Nodes", "Time for Run"};
    for (int col = 0; col < 4; ++col) SG1->setcell(col, 0, QString::fromLatin1(results[static_cast<std::size_t>(col)]));
    SG3->setcolcount(kClientgridcols);
    SG3->setrowcount(kClientgridrows);
    const std::array<const char*, 3> clients = {"Client #", "Jobs assigned", "Jobs completed"};
    for (int col = 0; col < 3; ++col) SG3->setcell(col, 0, QString::fromLatin1(clients[static_cast<std::size_t>(col)]));
    // Three columns are taken by the titles above, so job n stands in column n + 2: Job #1 in
    // column 3, and the last job in column kClientgridcols - 1.
    for (int n = 1; n + 2 < kClientgridcols; ++n) SG3->setcell(n + 2, 0, QStringLiteral("Job #%1").arg(n));
}

// The views refer to the page's own widgets, so they must not be used after the page is gone.
Serverviews Batchrunspage::serverviews() { return Serverviews{*SG1, *SG3, *Memo2, *Edit5}; }

// Hidden, the server's panel leaves the page's width to the result grid.
void Batchrunspage::showserver(bool shown) {
    serverpanel_->setVisible(shown);
    SG3->setVisible(shown);
    Memo2->setVisible(shown);
    Edit5->setVisible(shown);
    clientsheading_->setVisible(shown);
}

std::vector<std::string> Batchrunspage::editorlines() const {
    const QString text = RE1->toPlainText();
    std::vector<std::string> lines;
    // Splitting an empty text would give one empty line, so the empty editor is answered
    // separately.
    if (text.isEmpty()) return lines;
    // Empty parts are kept, so a line's index plus one is its row in the editor, which the
    // messages of checklines() rely on.
    for (const QString& line : text.split(u'\n')) lines.push_back(bytes(line));
    return lines;
}

// Row 1 is emptied too: a run that fails before it publishes must not leave
// the previous batch's first result standing as its own.
void Batchrunspage::cutgrid() {
    // Row 0 with its titles stays, and the rows of the previous batch's later runs go.
    SG1->setrowcount(2);
    for (int col = 0; col < SG1->colcount(); ++col) SG1->setcell(col, 1, QString());
}

void Batchrunspage::run() {
    // A box shown during a batch serves clicks: Run must not start a batch
    // inside the one waiting for that box, nor during a client's job.
    if (running_ || state_.driver.batchmode) {
        prompter().message("A batch is running, so Run starts no other batch until its runs have started.");
        return;
    }
    // This copy is what gets checked and run, so typing in RE1 during the batch changes nothing in
    // it.
    const std::vector<std::string> lines = editorlines();
    // One setting serves both the check and the batch, so both judge the lines by the same dataset
    // count and learners.
    const Tbatchsetting setting{state_.datasetcount(), state_.driver.learners().runnableletters()};
    // Nothing has been touched yet: after a wrong line the old results, the bars and lastruns_
    // stand as they were.
    if (Status checked = checklines(lines, setting, state_.options); !checked) {
        prompter().message(checked.message());
        return;
    }

    cutgrid();
    lastruns_ = 0;
    // An empty editor gives a maximum of 1, again to avoid the busy display of a range from 0 to
    // 0.
    PB3->setRange(0, std::max(static_cast<int>(lines.size()), 1));
    PB3->setValue(0);
    Gauge5->setValue(0);

    Tbatchoutcome outcome;
    {
        // Declared before the driver, so it is destroyed after it. The block closes before any
        // message below is shown, so Run is accepted again while that box is open.
        Batchscope scope(running_, state_.driver.batchmode);
        Gaugeddriver driver(*this);
        outcome = runbatch(lines, setting, state_.options, driver);
    }
    // Stored whatever the status, so a failed or stopped batch also replaces the previous count.
    lastruns_ = outcome.runs;
    // A batch stopped by closing the window has nothing to tell.
    if (!outcome.status && !outcome.stopped) prompter().message(outcome.status.message());
}

std::optional<std::filesystem::path> Batchrunspage::choose(Batchfiledialog dialog) {
    // A chooser that was set replaces the dialog for both saving and opening, and its empty answer
    // counts as a cancel.
    if (chooser_) return chooser_(dialog);
    const bool saving = dialog == Batchfiledialog::save;
    const QString extension = QString::fromLatin1(kBatchfileextension);
    return choosefile(this, {saving ? QStringLiteral("SaveDialog3") : QStringLiteral("OpenDialog2"),
                             saving ? QStringLiteral("Save batch file as") : QStringLiteral("Open batch file"), saving,
                             extension, {tr("Batch files (*.%1)").arg(extension), tr("All files (*)")}, {}});
}

void Batchrunspage::save() {
    const std::optional<std::filesystem::path> file = choose(Batchfiledialog::save);
    if (!file) return;
    if (Status saved = savebatchfile(*file, editorlines()); !saved) prompter().message(saved.message());
}

void Batchrunspage::load() {
    if (const std::optional<std::filesystem::path> file = choose(Batchfiledialog::open)) loadeditor(*file);
}

void Batchrunspage::loadeditor(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    // The file goes into a local list first, and RE1 is written only after the read has succeeded.
    if (Status read = loadbatchfile(file, lines); !read) {
        prompter().message(read.message());
        return;
    }
    QStringList text;
    for (const std::string& line : lines) text.push_back(qtext(line));
    // Replaces the whole text, and QTextEdit clears its undo history with it, so the earlier lines
    // cannot be brought back by undo.
    RE1->setPlainText(text.join(u'\n'));
}

void Batchrunspage::clear() { RE1->clear(); }

void Batchrunspage::appendline(const std::string& line) {
    // In an empty editor the new line becomes the first one. A text that ends in a line feed has
    // an empty last line, and that line stays between the old lines and the new one.
    std::vector<std::string> lines = editorlines();
    lines.push_back(line);
    QStringList text;
    for (const std::string& each : lines) text.push_back(qtext(each));
    RE1->setPlainText(text.join(u'\n'));
}

}  // namespace varno
