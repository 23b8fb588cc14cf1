#pragma once
// A grid of texts addressed by column and row from 0, whose row 0 is the row
// of column titles, as the batch and client grids are written.
#include <QTableWidget>

namespace varno {

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    TStringGrid(int colcount, int rowcount, QWidget* parent = nullptr);

    // Columns, and rows counting the title row.
    int colcount() const { return columnCount(); }
    int rowcount() const { return rowCount() + 1; }
    void setcolcount(int count);
    void setrowcount(int count);

    // Empty for a cell outside the grid.
    QString cell(int col, int row) const;
    // A cell outside the grid is not written.
    void setcell(int col, int row, const QString& text);
};

}  // namespace varno
