#pragma once
// The one model behind every dataset list of the window: the names of the
// workbench's datasets in their sorted order, row i being data-set index i.
// A dataset added or removed on the Data Definition page appears or goes in
// every list that shows this model at once. Lists that let the user check
// datasets show it through a Datasetchecks, which keeps each check mark with
// its dataset when rows come and go.
#include <QAbstractListModel>
#include <QIdentityProxyModel>
#include <QPersistentModelIndex>
#include <QSet>

#include "workbench/engine/datasetlist.h"

namespace varno {

class Datasetmodel final : public QAbstractListModel, private Datasetwatcher {
    Q_OBJECT
public:
    // The list must outlive the model.
    explicit Datasetmodel(Tdatasetlist& datasets, QObject* parent = nullptr);
    ~Datasetmodel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void resetting() override;
    void wasreset() override;
    void inserting(int position) override;
    void inserted(int position) override;
    void erasing(int position) override;
    void erased(int position) override;
    void redefined(int position) override;

    Tdatasetlist& datasets_;
};

// The datasets with a check box each, unchecked at first.
class Datasetchecks final : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit Datasetchecks(QAbstractItemModel& datasets, QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The data-set indexes of the checked datasets, in list order.
    QList<int> checkedrows() const;

private:
    QSet<QPersistentModelIndex> checked_;
};

}  // namespace varno
