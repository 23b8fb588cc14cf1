#pragma once
// The "View" page: on demand, the prune, training or test set of the latest
// run as an instance list (ListView2, one column per feature of the run's
// dataset), or a text file line by line (Memo1); only one of the two shows
// at a time. The list's popup is the learner's that offered it last: the
// path by which the latest tree classifies the selected instance, or its
// distances to the latest nearest-mean run's class means.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace varno {

class Instancelist;
class TRadioGroup;
class Workbench;
struct Tpathlisting;

// The menu lists a classification path: at each level the children's labels,
// the path going on in the sub-menu of the child entered, and last the name
// of the class reached.
void fillpathmenu(QMenu& menu, const Tpathlisting& path);

class Viewpage final : public QWidget {
    Q_OBJECT
public:
    // The file the open dialog chose; none for Cancel.
    using Chooser = std::function<std::optional<std::filesystem::path>()>;

    explicit Viewpage(Workbench& state, QWidget* parent = nullptr);

    // Empties the list and gives it these columns, in order.
    void setcolumns(const std::vector<std::string>& titles);

    // The items of RG1.
    enum Choice { Pruneset, Trainset, Testset, Datafile };
    // "&View": shows what RG1 selects. The sets are those of the latest run
    // once its thread is done with them; before, nothing is listed.
    void BitBtn7Click();
    // Shows the text file's lines in Memo1, empty lines left out. A file
    // that cannot be read is told, and the lines read before stay.
    void showtextfile(const std::filesystem::path& file);
    // Stands in for the open dialog (tests script it).
    void setchooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // The popup of the list: how the latest run's tree classifies the
    // selected instance. Nothing is listed without a selected row, for the
    // nearest mean's list, or while the latest run is still growing its tree.
    void PopupMenu4Popup();
    QMenu* popupmenu() const { return PopupMenu4; }
    // The nearest mean's popup: the selected instance's distance to every
    // class mean of the latest nearest-mean run, once that run has ended.
    void PopupMenu3Popup();
    QMenu* distancemenu() const { return PopupMenu3; }

    Instancelist& instances() { return *instances_; }

private:
    std::optional<std::filesystem::path> choose();
    std::vector<std::string> selectedrow() const;

    Workbench& state_;
    TRadioGroup* RG1 = nullptr;
    QLabel* caption_ = nullptr;   // what the list or the text box shows
    QPushButton* BitBtn7 = nullptr;
    QTreeWidget* ListView2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu4 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    Instancelist* instances_ = nullptr;
    Chooser chooser_;
};

}  // namespace varno
