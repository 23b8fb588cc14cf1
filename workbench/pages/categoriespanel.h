#pragma once
// The dataset categories on the Data Definition page: the tree TreeView8
// under "Data Sets", built from the thresholds of "Data Set Classification
// Parameters" (SE11 to SE16). The tree is built afresh when a threshold
// changes and when the datasets change (added, removed, defined again), so
// it names the datasets as they are. Selecting a dataset's name in the
// tree chooses that dataset on the page.
#include <QWidget>
#include <functional>

#include "core/data/categories.h"

class QAbstractItemModel;
class QTimer;
class QTreeWidget;

namespace varno {

class TSpinEdit;
class Workbench;

class Categoriespanel final : public QWidget {
    Q_OBJECT
public:
    // The thresholds are the spin edits of that name under parameters.
    Categoriespanel(Workbench& state, QWidget& parameters, QWidget* parent = nullptr);

    // What choosing a dataset in the tree does with its data-set index.
    void setchooser(std::function<void(int)> choose) { choose_ = std::move(choose); }
    // The tree follows the datasets of the model every dataset list shows.
    void showdatasets(QAbstractItemModel& datasets);

    // The thresholds as the spin edits show them now.
    Tcategorylimits limits() const;

    void updatetreeview8();
    // edited: the user changed the field (typed or stepped).
    void SE11Change(bool edited);
    void SE13Change(bool edited);
    void SE15Change(TSpinEdit* changed);
    void TreeView8Change();

private:
    Workbench& state_;
    std::function<void(int)> choose_;
    TSpinEdit *SE11 = nullptr, *SE12 = nullptr, *SE13 = nullptr, *SE14 = nullptr, *SE15 = nullptr,
              *SE16 = nullptr;
    QTreeWidget* TreeView8 = nullptr;
    QTimer* changedelay_ = nullptr;
};

}  // namespace varno
