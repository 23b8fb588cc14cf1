// Start-up and shutdown of the main window: the catalogue into the dataset
// lists, the stored options, the grids' headings, one definition per dataset,
// the command-line file; at the end the options stored and the runs stopped.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

#include "core/data/catalogue.h"
#include "core/run/prompter.h"
#include "core/tree/treefile.h"
#include "platform/folders.h"
#include "platform/random.h"
#include "platform/textkit.h"
#include "workbench/pages/batchpage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/mainwindow.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/qttreeview.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {

void TForm1::FormCreate(const std::optional<std::string>& argument) {
    runtimerandom().seed(kStartseed);
    driver().batchmode = false;
    readcatalogue();
    state_->hasrun.fill(false);
    readfromregistry();
    headgrids();
    makedatasets();
    // Only now: a box shown while the definitions are made runs the event
    // loop, where a socket's event would meet a half-made list.
    emit definitionsready();
    if (argument) openargument(*argument);
}

void TForm1::readcatalogue() {
    state_->catalogue = TIniFile(cataloguepath());
    if (const Status loaded = state_->catalogue.load(cataloguepath()); !loaded)
        prompter().message(loaded.message() + "\nNo dataset is listed.");
    QStringList names;
    for (const std::string& name : datasetnames(state_->catalogue)) names.push_back(qtext(name));
    filldatasetlists(names);
}

void TForm1::filldatasetlists(const QStringList& names) {
    for (QWidget* list : datasetlists()) {
        if (auto* combo = qobject_cast<TComboBox*>(list)) {
            combo->setitems(names);
        } else if (auto* checklist = qobject_cast<QListWidget*>(list)) {
            checklist->clear();
            for (const QString& name : names) {
                auto* item = new QListWidgetItem(name, checklist);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        }
    }
}

void TForm1::headgrids() {
    const std::array<const char*, 4> results = {"Which Run", "Performance", "# of Nodes", "Time for Run"};
    for (int col = 0; col < 4; ++col) SG1->setcell(col, 0, QString::fromLatin1(results[static_cast<std::size_t>(col)]));
    SG3->setcolcount(33);
    SG3->setrowcount(31);
    const std::array<const char*, 3> clients = {"Client #", "Jobs assigned", "Jobs completed"};
    for (int col = 0; col < 3; ++col) SG3->setcell(col, 0, QString::fromLatin1(clients[static_cast<std::size_t>(col)]));
    for (int n = 1; n <= 30; ++n) SG3->setcell(n + 2, 0, QStringLiteral("Job #%1").arg(n));
}

// A dataset whose data file the user finds elsewhere moves the data
// directory, and the next dataset is looked up in the new one already.
void TForm1::makedatasets() {
    state_->datasets.clear();
    state_->datasets.reserve(static_cast<std::size_t>(ComboBox1->count()) + 1);
    for (int i = 0; i < ComboBox1->count(); ++i) {
        const std::filesystem::path before = storedpath(bytes(Edit10->text()));
        std::filesystem::path directory = before;
        state_->datasets.push_back(TData::Create(state_->catalogue, bytes(ComboBox1->itemText(i)), directory));
        if (directory != before) {
            const std::string parent = parentfolder(directory.string(), 1);
            Edit10->setText(qtext(directory.string()));
            Edit11->setText(qtext(parent + "/TREES"));
            Edit12->setText(qtext(parent + "/RESULTS"));
        }
    }
    state_->datasets.emplace_back();
}

// Only the extension after the file name's last "." counts, letter case
// included; any other argument is ignored.
void TForm1::openargument(const std::string& argument) {
    const std::string extension = extensionof(argument);
    if (extension == "varno") {
        PageControl1->setCurrentIndex(Batchrunspage);
        batchpage->loadeditor(storedpath(argument));
    } else if (extension == "tree") {
        PageControl1->setCurrentIndex(Viewtreepage);
        loadviewtree(argument);
    }
}

// The tree shown is replaced only by a sound tree; an empty file empties the view.
void TForm1::loadviewtree(const std::string& file) {
    switch (loadtreefile(storedpath(file), state_->viewtree)) {
        case Treeload::loaded:
            viewtreeview_->showtree(*state_->viewtree);
            if (CB1->isChecked() && TreeView4->topLevelItemCount() > 0)
                TreeView4->expandRecursively(TreeView4->model()->index(0, 0));
            break;
        case Treeload::empty:
            viewtreeview_->clear();
            break;
        case Treeload::missing:
        case Treeload::refused:
            break;
    }
}

void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;
    writetoregistry();
    driver().releaseall();
}

}  // namespace varno
