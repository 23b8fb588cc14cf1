#pragma once
// The "Batch Runs" page: the batch editor RE1 with its commands, the
// progress of a batch, the batch result grid SG1, and on a server its client
// grid and log. Run hands the editor's batch lines to the batch runner over
// the state's run driver, Save File and Load File keep the lines in batch
// files, Clear empties the editor. Each published run fills the result
// grid's row of its run number.
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workbench/engine/batchline.h"
#include "workbench/engine/batchplan.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace varno {

class TStatusbar;
class TStringGrid;
class Workbench;
struct Serverviews;

enum class Batchfiledialog { save, open };
// Asks for a batch file; none when the dialog is cancelled.
using Batchfilechooser = std::function<std::optional<std::filesystem::path>(Batchfiledialog)>;

// Queues a batch run as a job for a client: whether it was queued, or none
// when it is to run here.
using Jobqueue = std::function<std::optional<Status>(const Tbatchline& line, const Tbatchrun& run)>;

class Batchrunspage final : public QWidget {
    Q_OBJECT
public:
    // The state's run driver is reached only when a command runs.
    explicit Batchrunspage(Workbench& state, QWidget* parent = nullptr);

    // Runs over stored splits go out as jobs through the queue while it takes them.
    void setjobqueue(Jobqueue queue) { jobqueue_ = std::move(queue); }
    // The grids, log and count a server fills.
    Serverviews serverviews();
    TStringGrid& resultgrid() { return *SG1; }
    TStatusbar& batchstatus() { return *SB9; }
    // The grids' column titles, written at start-up.
    void headgrids();
    // The client grid and the server log are shown on a server only.
    void showserver(bool shown);

    // "&Run". Every line is checked before any option value changes; a batch
    // cannot start while another one is running.
    void run();
    // "&Save File", "&Load File": they act only on the dialog's OK.
    void save();
    void load();
    // "&Clear".
    void clear();
    // "&Add Line" opens the wizard, which appends its line as the editor's last.
    void setwizard(std::function<void()> open) { openwizard_ = std::move(open); }
    void appendline(const std::string& line);

    // Replaces the file dialogs (scripted runs).
    void setchooser(Batchfilechooser chooser) { chooser_ = std::move(chooser); }
    // Loads the file into the editor, or tells why it cannot and leaves the
    // editor as it was.
    void loadeditor(const std::filesystem::path& file);
    // The editor's lines; an empty editor holds none.
    std::vector<std::string> editorlines() const;
    bool running() const { return running_; }
    // The runs the last batch started here or queued as jobs, numbered from 1
    // as the result grid's rows.
    std::int32_t lastruns() const { return lastruns_; }

private:
    class Gaugeddriver;

    std::optional<std::filesystem::path> choose(Batchfiledialog dialog);
    void cutgrid();

    Workbench& state_;
    Jobqueue jobqueue_;
    Batchfilechooser chooser_;
    std::function<void()> openwizard_;
    QTextEdit* RE1 = nullptr;
    QPushButton *BitBtn10 = nullptr, *BitBtn11 = nullptr, *BitBtn12 = nullptr, *BitBtn13 = nullptr, *BitBtn14 = nullptr;
    QProgressBar *PB3 = nullptr, *Gauge5 = nullptr;
    TStringGrid *SG1 = nullptr, *SG3 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QWidget* clientsheading_ = nullptr;
    QWidget* serverpanel_ = nullptr;
    TStatusbar* SB9 = nullptr;
    bool running_ = false;
    std::int32_t lastruns_ = 0;
};

}  // namespace varno
