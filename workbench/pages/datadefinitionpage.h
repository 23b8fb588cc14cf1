#pragma once
// The "Data Definition" page: a dataset's catalogue section shown and edited
// (its separator, classes, data file, file type, folder and one line per
// column of the data file with its kind, checked when the column is used),
// the commands that add, save and delete datasets, the dataset report, and
// the thresholds of the dataset categories. ComboBox1 shows the one dataset
// list that every dataset list of the window shares.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/data/catalogue.h"

class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;

namespace varno {

class Categoriespanel;
class TComboBox;
class TSpinEdit;
class Workbench;

// Asks for a data file in the dataset's folder; none when the dialog is
// cancelled.
using Datafilechooser = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& folder)>;

class Datadefinitionpage final : public QWidget {
    Q_OBJECT
public:
    explicit Datadefinitionpage(Workbench& state, QWidget* parent = nullptr);

    TComboBox* datasetlist() const { return ComboBox1; }

    // Choosing a dataset in the Name list shows its section and makes it the
    // current dataset; typing a name shows an empty feature list and leaves
    // the current dataset as it was.
    void ComboBox1Change();
    // "&New Data": a name asked for is added to the dataset lists in its
    // sorted place and chosen here; it reaches the catalogue with Save Data.
    void BitBtn4Click();
    // "&Save Data": the section, then data.def from one reading of the data
    // file; the dataset's definition is then made again from both.
    void BitBtn5Click();
    // "&Delete Data": the chosen dataset's section, once confirmed; its files
    // stay.
    void BitBtn6Click();
    // "&Report": the current dataset's report.
    void BitBtn19Click();
    // ">>", "<<", "...", "&Select All".
    void BitBtn1Click();
    void BitBtn22Click();
    void BitBtn3Click();
    void SelectAll1Click();

    // The number of feature lines.
    int featurecount() const;
    // The section as the fields and feature lines show it.
    Tcataloguesection pagesection() const;

    // The category tree under the thresholds.
    Categoriespanel& categories() { return *categories_; }

    // Replaces the file dialog (tests, scripted runs).
    void setchooser(Datafilechooser chooser) { chooser_ = std::move(chooser); }

private:
    QWidget* makedatasetbox();
    QWidget* makefeaturebox();
    QWidget* makereportbox();
    QWidget* makeparameterbox();
    void addfeatureline(const QString& text, bool checked);
    void ListBox1Click();
    void ListBox2Click();
    std::optional<std::filesystem::path> choose(const std::filesystem::path& folder);

    Workbench& state_;
    Datafilechooser chooser_;
    TComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    TComboBox* ComboBox9 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QListWidget* ListBox1 = nullptr;
    TSpinEdit* SE17 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn22 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QMenu* PopupMenu = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn19 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    Categoriespanel* categories_ = nullptr;
};

}  // namespace varno
