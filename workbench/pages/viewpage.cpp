#include "workbench/pages/viewpage.h"

#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "platform/numbertext.h"
#include "core/run/prompter.h"
#include "core/tree/classify.h"
#include "workbench/engine/workbench.h"

#include "workbench/widgets/heading.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"

namespace varno {
namespace {

// An instance from a row of the list, one text per feature in order, each
// read by its feature's kind; a Real or Integer text that holds no such
// number is refused with the reason.
Telement rowinstance(const std::vector<std::string>& fields, const TData& data) {
    Telement instance;
    instance.features.resize(static_cast<std::size_t>(std::max(data.featurecount, 0)) + 1);
    for (int k = 1; k <= data.featurecount; ++k) {
        Tfeature& f = instance.features[static_cast<std::size_t>(k)];
        f.kind = static_cast<std::size_t>(k) < data.featuredefs.size() ? data.featuredefs[static_cast<std::size_t>(k)].kind
                                                                        : ClassDef;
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
    layout->addWidget(heading(tr("Instances of the latest run"), this));
    ListView2 = named(new QTreeWidget(this), "ListView2", tr("The instances of a set of the latest run"));
    ListView2->setRootIsDecorated(false);
    ListView2->setUniformRowHeights(true);
    ListView2->setAlternatingRowColors(true);
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setHeaderLabels({});
    layout->addWidget(ListView2, 1);

    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu4Popup();
        if (!PopupMenu4->isEmpty()) PopupMenu4->popup(ListView2->viewport()->mapToGlobal(at));
    });
}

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
        if (!entered) return;
        level = entered;
    }
    if (path.leafclass) level->addAction(qtext(*path.leafclass));
}

void Viewpage::PopupMenu4Popup() {
    PopupMenu4->clear();
    const QTreeWidgetItem* row = ListView2->currentItem();
    if (!row || !row->isSelected()) return;
    constexpr int kNearestmean = 1;
    if (state_.viewlistpopup == kNearestmean) return;
    TRuntype* run = state_.driver.latestrun();
    const TData* data = state_.driver.currentdata();
    if (!run || !run->ended() || !run->trainset || !data || run->family() == Tfamily::nearestmean) return;
    // The caption is feature 1, column k - 1 feature k; each is read by its
    // feature's kind.
    std::vector<std::string> fields;
    for (int column = 0; column < ListView2->columnCount(); ++column) fields.push_back(bytes(row->text(column)));
    Telement instance;
    try {
        instance = rowinstance(fields, *data);
    } catch (const std::runtime_error& e) {
        prompter().message(e.what());
        return;
    }
    Tpathlisting path;
    reachleaf(*run->trainset, instance, *data, run->family() == Tfamily::multivariate, &path);
    fillpathmenu(*PopupMenu4, path);
}

void Viewpage::setcolumns(const std::vector<std::string>& titles) {
    ListView2->clear();
    QStringList headers;
    for (const std::string& title : titles) headers.push_back(qtext(title));
    ListView2->setColumnCount(std::max<int>(static_cast<int>(headers.size()), 1));
    ListView2->setHeaderLabels(headers);
}

}  // namespace varno
