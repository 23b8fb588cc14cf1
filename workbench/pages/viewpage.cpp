/*
 * Shows one set of the latest run as rows, or a text file's lines, and explains the selected row
 * in a popup menu. BitBtn7Click picks what is shown; the list and the text box share one place, so
 * one is hidden when the other appears. The popups go the other way: selectedrow takes the row
 * back as text, which rowinstance parses for the walk through the tree and distanceentries takes
 * as it is. Run, dataset and popup kind come from the shared state_, and a run's sets or means are
 * read only once it reports that it has finished or ended.
 */
#include "workbench/pages/viewpage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "core/run/prompter.h"
#include "core/tree/classify.h"
#include "learners/nearestmin.h"
#include "platform/numbertext.h"
#include "workbench/engine/instancelisting.h"
#include "workbench/engine/nearestmeanview.h"
#include "workbench/engine/workbench.h"
#include "workbench/filedialog.h"
#include "workbench/widgets/heading.h"
#include "workbench/widgets/instancelist.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"

namespace varno {
namespace {

// Used both as the viewlistpopup value that selects PopupMenu3 and as the number given to pagerun,
// so a change must suit both.
constexpr int kNearestmean = 1;

// An instance from a row of the list, one text per feature in order, each
// read by its feature's kind; a Real or Integer text that holds no such
// number is refused with the reason.
Telement rowinstance(const std::vector<std::string>& fields, const TData& data) {
    Telement instance;
    // Features count from 1 and slot 0 stays unused: 3 features need 4 slots. A negative count is
    // taken as 0, since its cast to size_t would ask for a huge vector.
    instance.features.resize(static_cast<std::size_t>(std::max(data.featurecount, 0)) + 1);
    for (int k = 1; k <= data.featurecount; ++k) {
        Tfeature& f = instance.features[static_cast<std::size_t>(k)];
        // A feature without a definition falls back to ClassDef, so its text is kept and no number
        // is parsed from it.
        f.kind = static_cast<std::size_t>(k) < data.featuredefs.size() ? data.featuredefs[static_cast<std::size_t>(k)].kind
                                                                        : ClassDef;
        // Feature k stands in field k - 1. A row of 3 fields for 4 features gives feature 4 the
        // text kMissing.
        f.text = static_cast<std::size_t>(k) <= fields.size() ? fields[static_cast<std::size_t>(k - 1)] : kMissing;
        if (f.kind == Real) {
            const auto number = parsereal(f.text);
            if (!number) throw std::runtime_error("\"" + f.text + "\" is not a valid floating point value");
            f.realvalue = *number;
        } else if (f.kind == Integer) {
            const auto number = parseint(f.text);
            if (!number) throw std::runtime_error("\"" + f.text + "\" is not a valid integer value");
            f.intvalue = *number;
        }
    }
    return instance;
}

}  // namespace

Viewpage::Viewpage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // The captions stand in the order of the enum Choice, because itemIndex is compared with its
    // values; reorder both together.
    RG1 = named(new TRadioGroup(tr("Select"), {tr("Pruneset"), tr("Trainset"), tr("Testset"), tr("Data File")}, 4, this),
                "RG1", tr("What \"View\" shows: a set of the latest run, or a text file"));
    RG1->setItemIndex(Testset);
    top->addWidget(RG1);
    // The button stands beside the radio group.
    BitBtn7 = named(new QPushButton(tr("&View"), this), "BitBtn7", tr("Shows what is selected beside"));
    top->addWidget(BitBtn7, 0, Qt::AlignVCenter);
    top->addStretch(1);
    connect(BitBtn7, &QPushButton::clicked, this, &Viewpage::BitBtn7Click);
    layout->addLayout(top);

    caption_ = heading(tr("Instances of the latest run"), this);
    layout->addWidget(caption_);
    ListView2 = named(new QTreeWidget(this), "ListView2", tr("The instances of a set of the latest run"));
    ListView2->setRootIsDecorated(false);
    ListView2->setUniformRowHeights(true);
    ListView2->setAlternatingRowColors(true);
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setHeaderLabels({});
    layout->addWidget(ListView2, 1);
    // The dataset is asked for through a callback, not handed over here, because the current one
    // can change after the page is built.
    instances_ = new Instancelist(*ListView2, [this] { return state_.driver.currentdata(); });

    Memo1 = named(new QPlainTextEdit(this), "Memo1", tr("The lines of the text file"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->hide();
    layout->addWidget(Memo1, 1);

    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu is filled anew for each request, from the row selected at that moment. The fill
        // methods clear it first and return early when they have nothing to tell, so an empty menu
        // means that none is opened.
        QMenu* menu = state_.viewlistpopup == kNearestmean ? PopupMenu3 : PopupMenu4;
        if (menu == PopupMenu3)
            PopupMenu3Popup();
        else
            PopupMenu4Popup();
        if (!menu->isEmpty()) menu->popup(ListView2->viewport()->mapToGlobal(at));
    });
}

void Viewpage::BitBtn7Click() {
    const int choice = RG1->itemIndex();
    if (choice == Datafile) {
        // Cancel leaves the page as it was.
        const std::optional<std::filesystem::path> file = choose();
        if (!file) return;
        std::error_code ec;
        // With the error code a path that cannot be examined gives false instead of throwing, and
        // gets the same message as a folder or a missing file.
        if (!std::filesystem::is_regular_file(*file, ec)) {
            prompter().message("Error 1001: File not Found");
            return;
        }
        showtextfile(*file);
        return;
    }
    if (choice < 0) return;
    TRuntype* run = state_.driver.latestrun();
    const TData* data = state_.driver.currentdata();
    // Until its thread has ended the run's sets are the thread's.
    const bool settled = run && data && (run->finished || run->ended());
    // An unsettled run leaves the page untouched for the training set, while for the prune and
    // test sets the list is still shown, emptied.
    if (choice == Trainset && !settled) return;
    Memo1->hide();
    ListView2->show();
    caption_->setText(tr("Instances of the latest run"));
    instances_->clear();
    if (!settled) return;
    // Datafile and a negative choice have returned above, so the last branch can only be the
    // training set. A run may lack the set asked for; the list then stays empty.
    const Tnode* set = choice == Pruneset ? run->pruneset.get() : choice == Testset ? run->testset.get() : run->trainset.get();
    if (!set) return;
    Tlisting listing;
    listinstances(*set, Tlistmode::trainset, *data, {}, state_.maxelements, listing);
    instances_->addrows(listing.rows, choice != Trainset);
}

std::optional<std::filesystem::path> Viewpage::choose() {
    if (chooser_) return chooser_();
    return choosefile(window(), {QStringLiteral("OpenDialog1"), tr("Open"), false, {}, {tr("All files (*)")}, {}});
}

void Viewpage::showtextfile(const std::filesystem::path& file) {
    ListView2->hide();
    Memo1->show();
    Memo1->clear();
    caption_->setText(qtext(file.string()));
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        prompter().message("I/O error: " + file.string() + " cannot be opened");
        return;
    }
    QStringList lines;
    std::string line;
    while (std::getline(in, line)) {
        // The binary stream keeps the carriage return of a CR LF ending, so one is cut here:
        // "abc\r" becomes "abc", and a lone "\r" becomes empty and is left out like other empty
        // lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(qtext(line));
    }
    // Reaching the end of the file sets only eof and fail; bad stands for a real read error, so a
    // normal end gives no message.
    if (in.bad()) prompter().message("I/O error: " + file.string() + " cannot be read");
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

std::vector<std::string> Viewpage::selectedrow() const {
    std::vector<std::string> fields;
    const QTreeWidgetItem* row = ListView2->currentItem();
    // The current row can be deselected and still be current, and then it counts as no row. With
    // several rows selected only the current one is used.
    if (!row || !row->isSelected()) return fields;
    for (int column = 0; column < ListView2->columnCount(); ++column) fields.push_back(bytes(row->text(column)));
    return fields;
}

// Levels {a, b} with 1 entered and {c, d} with 0 entered give a menu of a and b, c and d inside b,
// and the class inside c. Without levels the class stands directly in the given menu.
void fillpathmenu(QMenu& menu, const Tpathlisting& path) {
    QMenu* level = &menu;
    for (const Tpathlevel& step : path.levels) {
        QMenu* entered = nullptr;
        for (std::size_t i = 0; i < step.captions.size(); ++i) {
            if (i == step.entered)
                entered = level->addMenu(qtext(step.captions[i]));
            else
                level->addAction(qtext(step.captions[i]));
        }
        // An entered index that matches no caption ends the path here, and the class is not added
        // either.
        if (!entered) return;
        level = entered;
    }
    if (path.leafclass) level->addAction(qtext(*path.leafclass));
}

void Viewpage::PopupMenu4Popup() {
    PopupMenu4->clear();
    const std::vector<std::string> fields = selectedrow();
    if (fields.empty()) return;
    if (state_.viewlistpopup == kNearestmean) return;
    TRuntype* run = state_.driver.latestrun();
    const TData* data = state_.driver.currentdata();
    // Stricter than BitBtn7Click: finished alone is not enough, the run must have ended before its
    // tree is walked.
    if (!run || !run->ended() || !run->trainset || !data || run->family() == Tfamily::nearestmean) return;
    // The caption is feature 1, column k - 1 feature k; each is read by its
    // feature's kind.
    Telement instance;
    try {
        instance = rowinstance(fields, *data);
    } catch (const std::runtime_error& e) {
        prompter().message(e.what());
        return;
    }
    Tpathlisting path;
    // The trainset node that BitBtn7Click lists is also the root from which the instance descends.
    // Only the path is wanted, so the result is not kept.
    reachleaf(*run->trainset, instance, *data, run->family() == Tfamily::multivariate, &path);
    fillpathmenu(*PopupMenu4, path);
}

void Viewpage::PopupMenu3Popup() {
    PopupMenu3->clear();
    const std::vector<std::string> fields = selectedrow();
    if (fields.empty()) return;
    // Takes the run of the nearest-mean page, which need not be the latest run. The cast gives
    // null when there is none or it is of another type.
    auto* run = dynamic_cast<TNearestmin*>(state_.driver.pagerun(kNearestmean));
    // Its means are built by its thread, and read once it has ended.
    if (!run || !(run->finished || run->ended())) return;
    std::vector<std::string> entries;
    try {
        entries = distanceentries(*run, fields);
    } catch (const std::invalid_argument& e) {
        prompter().message(e.what());
        return;
    }
    for (const std::string& entry : entries) PopupMenu3->addAction(qtext(entry));
}

void Viewpage::setcolumns(const std::vector<std::string>& titles) {
    ListView2->clear();
    QStringList headers;
    for (const std::string& title : titles) headers.push_back(qtext(title));
    // The count is set before the labels because setHeaderLabels adds missing columns but removes
    // none: going from 5 titles to 3 would leave 2 old columns. At least one column remains even
    // without titles.
    ListView2->setColumnCount(std::max<int>(static_cast<int>(headers.size()), 1));
    ListView2->setHeaderLabels(headers);
}

}  // namespace varno
