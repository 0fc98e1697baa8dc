#include "ui/ListingModel.h"

#include "tiff/listing/DisplayText.h"
#include "report/ReportContent.h"
#include "tiff/listing/ListingView.h"

namespace brellix::ui {

void ListingModel::SetRows(std::vector<ListingRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

Qt::Alignment ListingModel::ColumnAlignment(int column) {
    return (kColumnRightAligned[column] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int ListingModel::ColumnWidth(int column) { return report::ListColumns().at(static_cast<std::size_t>(column)).width; }

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    if (role == Qt::DisplayRole) {
        const std::string text = RowCellDisplay(rows_[static_cast<std::size_t>(index.row())], index.column());
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(index.column()));
    return {};
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kColumnCaptions[section]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(section));
    return {};
}

Qt::ItemFlags ListingModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace brellix::ui
