/*
 * Maps a grid whose row 0 holds the titles onto a table widget: row 0 is the horizontal header,
 * and grid row r is table row r - 1. Reading and writing check the same ranges.
 */
#include "workbench/widgets/stringgrid.h"

#include <QHeaderView>
#include <algorithm>

namespace varno {

TStringGrid::TStringGrid(int colcount, int rowcount, QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->setVisible(false);
    // Rows at the height of a line of text, columns as wide as their texts
    // (run names are never wrapped or cut), the last one taking what is left.
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setcolcount(colcount);
    setrowcount(rowcount);
}

void TStringGrid::setcolcount(int count) {
    const int old = columnCount();
    setColumnCount(std::max(count, 1));
    // Each new column gets an empty title item, because setcell writes to the header item without
    // testing for null. Columns already there keep their titles.
    for (int col = old; col < columnCount(); ++col) setHorizontalHeaderItem(col, new QTableWidgetItem(QString()));
}

// The count includes the title row, so 5 gives four table rows, and 1 or less gives none.
void TStringGrid::setrowcount(int count) { setRowCount(std::max(count, 1) - 1); }

QString TStringGrid::cell(int col, int row) const {
    if (col < 0 || col >= columnCount() || row < 0 || row >= rowcount()) return {};
    // Table items exist only once setcell has written them, so a null item reads as an empty text.
    const QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(col) : this->item(row - 1, col);
    return item ? item->text() : QString();
}

void TStringGrid::setcell(int col, int row, const QString& text) {
    if (col < 0 || col >= columnCount() || row < 0 || row >= rowcount()) return;
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    if (QTableWidgetItem* item = this->item(row - 1, col)) {
        item->setText(text);
    } else {
        setItem(row - 1, col, new QTableWidgetItem(text));
    }
}

}  // namespace varno
