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
#include <set>

#include "core/data/catalogue.h"
#include "core/run/prompter.h"
#include "platform/folders.h"
#include "platform/random.h"
#include "platform/textkit.h"
#include "workbench/pages/batchrunspage.h"
#include "workbench/pages/datadefinitionpage.h"
#include "workbench/pages/optionspage.h"
#include "workbench/pages/viewtreepage.h"
#include "workbench/widgets/combobox.h"
#include "workbench/mainwindow.h"
#include "workbench/widgets/qtext.h"

namespace varno {

void TForm1::FormCreate(const std::optional<std::string>& argument) {
    runtimerandom().seed(kStartseed);
    driver().batchmode = false;
    readcatalogue();
    state_->hasrun.fill(false);
    readfromregistry();
    batchrunspage_->headgrids();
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
    state_->datasets.assign(datasetnames(state_->catalogue));
}

// A dataset whose data file the user finds elsewhere moves the data
// directory, and the next dataset is looked up in the new one already.
// The datasets whose data files are missing share one search for them.
void TForm1::makedatasets() {
    Tdatasetlist& datasets = state_->datasets;
    std::set<std::string> files;
    for (int i = 0; i < datasets.count(); ++i) files.insert(state_->catalogue.readstring(datasets.name(i), "File"));
    Tfoldersearch search(std::move(files));
    for (int i = 0; i < datasets.count(); ++i) {
        const std::filesystem::path before = state_->datadir;
        std::filesystem::path directory = before;
        datasets.define(i, TData::Create(state_->catalogue, datasets.name(i), directory, {}, &search));
        if (directory != before) {
            const std::string parent = parentfolder(directory.string(), 1);
            optionspage_->setdirectories(directory.string(), parent + "/TREES", parent + "/RESULTS");
        }
    }
}

// Only the extension after the file name's last "." counts, letter case
// included; any other argument is ignored.
void TForm1::openargument(const std::string& argument) {
    const std::string extension = extensionof(argument);
    if (extension == "varno") {
        PageControl1->setCurrentIndex(Batchrunspage);
        batchrunspage_->loadeditor(storedpath(argument));
    } else if (extension == "tree") {
        PageControl1->setCurrentIndex(Viewtreepage);
        viewtreepage_->loadtree(storedpath(argument));
    }
}

void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;
    writetoregistry();
    driver().releaseall();
}

}  // namespace varno
