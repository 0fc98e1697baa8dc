#pragma once
// The rows of the listing as a table model: the list view reads the cells it
// shows straight from the rows, so a page of 65,535 entries needs no widget
// or item object per row.

#include <QAbstractTableModel>
#include <vector>

#include "tiff/listing/ListingRow.h"

namespace brellix::ui {

class ListingModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<ListingRow> rows);
    const std::vector<ListingRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Alignment of each column: the positions, numbers and counts to the right.
    static Qt::Alignment ColumnAlignment(int column);
    static int ColumnWidth(int column);

private:
    std::vector<ListingRow> rows_;
};

}  // namespace brellix::ui
