#include "ui/ListingModel.h"

#include "tiff/ListingView.h"

namespace brellix::ui {

QString CellDisplayText(std::string_view cell) {
    QString text(static_cast<qsizetype>(cell.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char c : cell) {
        if (c < 0x20) *out++ = QChar(0x2400 + c);
        else if (c == 0x7F) *out++ = QChar(0x2421);
        else *out++ = QChar(c);
    }
    return text;
}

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

int ListingModel::ColumnWidth(int column) { return kColumnWidths[column]; }

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    if (role == Qt::DisplayRole) {
        const ListingRow& row = rows_[static_cast<std::size_t>(index.row())];
        const std::string_view cell = index.column() == 0 ? row.Caption() : row.SubItemOrEmpty(index.column() - 1);
        // The "Filename" row's value is a path in the system's encoding; every other cell is single-byte text.
        if (index.row() == 0 && index.column() == kValue + 1)
            return QString::fromLocal8Bit(cell.data(), static_cast<qsizetype>(cell.size()));
        return CellDisplayText(cell);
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
