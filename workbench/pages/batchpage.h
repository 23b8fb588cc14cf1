#pragma once
// The Batch Runs page's commands: Run hands the editor's batch lines to the
// batch runner over the window's run driver, Save File and Load File keep the
// lines in batch files, Clear empties the editor. Each published run fills
// the result grid's row of its run number.
#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varno {

class TForm1;

enum class Batchfiledialog { save, open };
// Asks for a batch file; none when the dialog is cancelled.
using Batchfilechooser = std::function<std::optional<std::filesystem::path>(Batchfiledialog)>;

class Batchpage : public QObject {
    Q_OBJECT
public:
    // The page's buttons are connected to its commands; the window's run
    // driver is reached only when a command runs.
    explicit Batchpage(TForm1& form);

    // "&Run". Every line is checked before any option value changes; a batch
    // cannot start while another one is running.
    void run();
    // "&Save File", "&Load File": they act only on the dialog's OK.
    void save();
    void load();
    // "&Clear".
    void clear();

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
    std::optional<std::filesystem::path> choose(Batchfiledialog dialog);
    void cutgrid();

    TForm1& form_;
    Batchfilechooser chooser_;
    bool running_ = false;
    std::int32_t lastruns_ = 0;
};

}  // namespace varno
