/*
 * Passes the changes of a dataset list on to Qt's views and adds check marks on top. Datasetmodel
 * registers as a watcher of the list and turns the notices before and after a change into the
 * matching begin and end calls; names are read from the list at each request, so there is no copy
 * to keep in step. Datasetchecks is an identity proxy that holds its marks as persistent indexes
 * of the source model, which Qt moves along with their rows.
 */
#include "workbench/widgets/datasetmodel.h"

#include <algorithm>

#include "workbench/widgets/qtext.h"

namespace varno {

Datasetmodel::Datasetmodel(Tdatasetlist& datasets, QObject* parent)
    : QAbstractListModel(parent), datasets_(datasets) {
    datasets_.watch(*this);
}

Datasetmodel::~Datasetmodel() { datasets_.unwatch(*this); }

int Datasetmodel::rowCount(const QModelIndex& parent) const {
    // The items of a flat list have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : std::max(datasets_.count(), 0);
}

QVariant Datasetmodel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= datasets_.count()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return qtext(datasets_.name(index.row()));
    return {};
}

// A begin call must come before the list changes and its end call after, or views and persistent
// indexes lose track of the rows.
void Datasetmodel::resetting() { beginResetModel(); }
void Datasetmodel::wasreset() { endResetModel(); }
void Datasetmodel::inserting(int position) { beginInsertRows(QModelIndex(), position, position); }
void Datasetmodel::inserted(int) { endInsertRows(); }
void Datasetmodel::erasing(int position) { beginRemoveRows(QModelIndex(), position, position); }
void Datasetmodel::erased(int) { endRemoveRows(); }

void Datasetmodel::redefined(int position) {
    const QModelIndex at = index(position);
    emit dataChanged(at, at);
}

Datasetchecks::Datasetchecks(QAbstractItemModel& datasets, QObject* parent) : QIdentityProxyModel(parent) {
    setSourceModel(&datasets);
    // A check mark goes with its dataset; a dataset added is unchecked.
    connect(&datasets, &QAbstractItemModel::modelReset, this, [this] { checked_.clear(); });
    // By the time rowsRemoved is emitted, the persistent indexes of the removed rows are invalid,
    // which is how their marks are found.
    connect(&datasets, &QAbstractItemModel::rowsRemoved, this,
            [this] { checked_.removeIf([](const QPersistentModelIndex& i) { return !i.isValid(); }); });
}

Qt::ItemFlags Datasetchecks::flags(const QModelIndex& index) const {
    return QIdentityProxyModel::flags(index) | Qt::ItemIsUserCheckable;
}

QVariant Datasetchecks::data(const QModelIndex& index, int role) const {
    if (role == Qt::CheckStateRole && index.isValid())
        return checked_.contains(QPersistentModelIndex(mapToSource(index))) ? Qt::Checked : Qt::Unchecked;
    return QIdentityProxyModel::data(index, role);
}

bool Datasetchecks::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid()) return QIdentityProxyModel::setData(index, value, role);
    // data looks a mark up by its source index, so it must be stored under that and not under the
    // proxy's own index.
    const QPersistentModelIndex source(mapToSource(index));
    if (value.toInt() == Qt::Checked)
        checked_.insert(source);
    else
        checked_.remove(source);
    // The source model knows nothing of the marks, so the proxy has to announce the change itself.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QList<int> Datasetchecks::checkedrows() const {
    QList<int> rows;
    for (int r = 0; r < rowCount(); ++r)
        if (data(index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked) rows.push_back(r);
    return rows;
}

}  // namespace varno
