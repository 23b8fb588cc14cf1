#include "workbench/pages/batchpage.h"

#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <algorithm>
#include <iostream>

#include "workbench/engine/batchfile.h"
#include "workbench/engine/batchline.h"
#include "workbench/engine/batchrunner.h"
#include "core/run/prompter.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundriver.h"
#include "platform/numbertext.h"
#include "workbench/net/clientservermode.h"
#include "workbench/mainwindow.h"
#include "workbench/widgets/qtext.h"
#include "workbench/qtprompter.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {
namespace {

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

// Every line is parsed and its learner checked, each against the option
// values the lines before it leave, so that a wrong line anywhere stops the
// batch before its first run and before any option value changes.
Status checklines(const std::vector<std::string>& lines, const Tbatchsetting& setting, TOptions options) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (blank(lines[i])) continue;
        Tbatchline line;
        Status checked = parsebatchline(lines[i], options, setting.datasetcount, line);
        if (checked) checked = runnable(line, setting.runnable);
        if (!checked)
            return Status::failure("Batch line " + formatint(static_cast<std::int64_t>(i + 1)) + " (" + lines[i] +
                                   "): " + checked.message());
        options = line.options;
    }
    return Status::success();
}

// The run driver as the batch runner drives it, with the page's gauges
// following the runs.
class Pagebatchdriver final : public Batchdriver {
public:
    explicit Pagebatchdriver(TForm1& form) : form_(form) {}

    std::filesystem::path splitfolder(std::int32_t datasetindex) override {
        return form_.state().datasets.at(static_cast<std::size_t>(datasetindex)).datafiledir;
    }
    // A run over a stored split goes to a client while this machine serves
    // connected clients; every other run starts here.
    Status startrun(const Tbatchline& line, const Tbatchrun& run) override {
        if (form_.clientserver && form_.clientserver->queuejob(line, run)) return Status::success();
        return form_.driver().startbatchrun(line, run);
    }
    Status storesplit(const std::filesystem::path& trainfile, const std::filesystem::path& testfile) override {
        return form_.driver().storesplit(trainfile, testfile);
    }
    void linebegins(std::int64_t runcount) override {
        form_.Gauge5->setRange(0, static_cast<int>(std::clamp<std::int64_t>(runcount, 1, INT32_MAX)));
        form_.Gauge5->setValue(0);
    }
    void runstarted() override { form_.Gauge5->setValue(form_.Gauge5->value() + 1); }
    void lineended(std::int32_t linesdone) override { form_.PB3->setValue(linesdone); }

private:
    TForm1& form_;
};

// Batch mode lasts as long as the batch, however it ends: the driver then
// releases every published run, and every run set up meanwhile is a batch run.
class Batchscope {
public:
    Batchscope(bool& running, bool& batchmode) : running_(running), batchmode_(batchmode) {
        running_ = true;
        batchmode_ = true;
    }
    ~Batchscope() {
        batchmode_ = false;
        running_ = false;
    }
    Batchscope(const Batchscope&) = delete;
    Batchscope& operator=(const Batchscope&) = delete;

private:
    bool& running_;
    bool& batchmode_;
};

}  // namespace

Batchpage::Batchpage(TForm1& form) : form_(form) {
    connect(form_.BitBtn11, &QPushButton::clicked, this, [this] { run(); });
    connect(form_.BitBtn12, &QPushButton::clicked, this, [this] { save(); });
    connect(form_.BitBtn13, &QPushButton::clicked, this, [this] { load(); });
    connect(form_.BitBtn14, &QPushButton::clicked, this, [this] { clear(); });
}

std::vector<std::string> Batchpage::editorlines() const {
    const QString text = form_.RE1->toPlainText();
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(u'\n')) lines.push_back(bytes(line));
    return lines;
}

// Row 1 is emptied too: a run that fails before it publishes must not leave
// the previous batch's first result standing as its own.
void Batchpage::cutgrid() {
    form_.SG1->setrowcount(2);
    for (int col = 0; col < form_.SG1->colcount(); ++col) form_.SG1->setcell(col, 1, QString());
}

void Batchpage::run() {
    // A box shown during a batch serves clicks: Run must not start a batch
    // inside the one waiting for that box, nor during a client's job.
    if (running_ || form_.driver().batchmode) {
        prompter().message("A batch is running, so Run starts no other batch until its runs have started.");
        return;
    }
    const std::vector<std::string> lines = editorlines();
    const Tbatchsetting setting{static_cast<std::int32_t>(std::max<std::size_t>(form_.state().datasets.size(), 1) - 1),
                                runnableletters()};
    if (Status checked = checklines(lines, setting, form_.state().options); !checked) {
        prompter().message(checked.message());
        return;
    }

    cutgrid();
    lastruns_ = 0;
    form_.PB3->setRange(0, std::max(static_cast<int>(lines.size()), 1));
    form_.PB3->setValue(0);
    form_.Gauge5->setValue(0);

    Tbatchoutcome outcome;
    {
        Batchscope scope(running_, form_.driver().batchmode);
        Pagebatchdriver driver(form_);
        outcome = runbatch(lines, setting, form_.state().options, driver);
    }
    lastruns_ = outcome.runs;
    if (!outcome.status) prompter().message(outcome.status.message());
}

std::optional<std::filesystem::path> Batchpage::choose(Batchfiledialog dialog) {
    if (chooser_) return chooser_(dialog);
    const bool saving = dialog == Batchfiledialog::save;
    if (Qtprompter::unattended()) {
        std::cerr << kCaption << ": " << (saving ? "Save batch file as" : "Open batch file") << " [Cancel]\n";
        return std::nullopt;
    }
    QFileDialog box(&form_);
    box.setObjectName(saving ? QStringLiteral("SaveDialog3") : QStringLiteral("OpenDialog2"));
    box.setNameFilters({tr("Batch files (*.%1)").arg(QString::fromLatin1(kBatchfileextension)), tr("All files (*)")});
    box.setDefaultSuffix(QString::fromLatin1(kBatchfileextension));
    if (saving) {
        box.setWindowTitle(QStringLiteral("Save batch file as"));
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setFileMode(QFileDialog::AnyFile);
    } else {
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setFileMode(QFileDialog::ExistingFile);
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(bytes(box.selectedFiles().front()));
}

void Batchpage::save() {
    const std::optional<std::filesystem::path> file = choose(Batchfiledialog::save);
    if (!file) return;
    if (Status saved = savebatchfile(*file, editorlines()); !saved) prompter().message(saved.message());
}

void Batchpage::load() {
    if (const std::optional<std::filesystem::path> file = choose(Batchfiledialog::open)) loadeditor(*file);
}

void Batchpage::loadeditor(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    if (Status read = loadbatchfile(file, lines); !read) {
        prompter().message(read.message());
        return;
    }
    QStringList text;
    for (const std::string& line : lines) text.push_back(qtext(line));
    form_.RE1->setPlainText(text.join(u'\n'));
}

void Batchpage::clear() { form_.RE1->clear(); }

}  // namespace varno
