/*
 * Fills a tree widget with rows and sorts them by the kind of value each column holds. Rows are
 * appended in the order given; sort() asks for the definition, writes the column kinds to the
 * header item and then has the widget sort, during which each row's comparison reads its column's
 * kind back from that header. A header click updates the sort state and goes the same way.
 */
#include "workbench/widgets/instancelist.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>

#include "workbench/widgets/qtext.h"

namespace varno {
namespace {

// The kind of each column, kept on the header item while the list sorts.
constexpr int kKindrole = Qt::UserRole + 1;

// A row that compares by feature kind where a plain item would compare its text. Outside a widget
// it falls back to column 0 and kind value 0.
class Instanceitem final : public QTreeWidgetItem {
public:
    explicit Instanceitem(const QStringList& texts) : QTreeWidgetItem(texts, QTreeWidgetItem::UserType) {}

    bool operator<(const QTreeWidgetItem& other) const override {
        const QTreeWidget* list = treeWidget();
        const int column = list ? list->sortColumn() : 0;
        const auto kind = static_cast<Tfeaturekind>(list ? list->headerItem()->data(column, kKindrole).toInt() : 0);
        return comparecells(bytes(text(column)), bytes(other.text(column)), kind) < 0;
    }
};

}  // namespace

Instancelist::Instancelist(QTreeWidget& list, std::function<const TData*()> definition)
    : QObject(&list), list_(list), definition_(std::move(definition)) {
    // The widget's own sorting stays off, or it would reorder rows as they are added and answer
    // header clicks by itself, past sort_.
    list_.setSortingEnabled(false);
    list_.header()->setSectionsClickable(true);
    connect(list_.header(), &QHeaderView::sectionClicked, this, &Instancelist::ListView1ColumnClick);
}

void Instancelist::clear() { list_.clear(); }

void Instancelist::addrows(const std::vector<Tlistedrow>& rows, bool stateimages) {
    const QIcon marked = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    // Image 0 is blank, so the texts of every row stand in line.
    const int side = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    QPixmap blankimage(side, side);
    blankimage.fill(Qt::transparent);
    const QIcon blank(blankimage);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const Tlistedrow& row : rows) {
        QStringList texts;
        for (const std::string& text : row.texts) texts.push_back(qtext(text));
        auto* item = new Instanceitem(texts);
        if (stateimages) {
            item->setIcon(0, row.marked ? marked : blank);
            // Keeps the state as a number too, so it can be read without comparing icons.
            item->setData(0, kStateimagerole, row.marked ? 1 : 0);
        }
        items.push_back(item);
    }
    list_.addTopLevelItems(items);
}

void Instancelist::sort() {
    // Asked anew at each sort, so the kinds follow the present definition; without one, all
    // columns compare as String.
    const TData* data = definition_ ? definition_() : nullptr;
    QTreeWidgetItem* header = list_.headerItem();
    // The kinds must be in place before sortItems, whose comparisons read them.
    for (int column = 0; column < list_.columnCount(); ++column)
        header->setData(column, kKindrole, static_cast<int>(data ? columnkind(*data, column) : String));
    // A sort column the list does not have, such as 5 in a list of 3 columns, leaves the rows in
    // their order.
    if (sort_.column >= list_.columnCount()) return;
    // Direction 0 puts the larger cell first.
    const Qt::SortOrder order = sort_.direction == 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
    list_.sortItems(sort_.column, order);
    list_.header()->setSortIndicatorShown(true);
    list_.header()->setSortIndicator(sort_.column, order);
}

void Instancelist::ListView1ColumnClick(int column) {
    sort_.click(column);
    sort();
}

std::vector<std::vector<std::string>> Instancelist::rowtexts() const {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < list_.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_.topLevelItem(i);
        std::vector<std::string>& row = rows.emplace_back();
        for (int column = 0; column < list_.columnCount(); ++column) row.push_back(bytes(item->text(column)));
    }
    return rows;
}

// Entry i belongs to row i of rowtexts() as long as the list is not sorted or refilled between the
// two calls.
std::vector<bool> Instancelist::selectedrows() const {
    std::vector<bool> selected;
    for (int i = 0; i < list_.topLevelItemCount(); ++i) selected.push_back(list_.topLevelItem(i)->isSelected());
    return selected;
}

}  // namespace varno
