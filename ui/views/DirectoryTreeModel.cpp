#include "ui/views/DirectoryTreeModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace brellix::ui {

void DirectoryTreeModel::SetStructure(std::shared_ptr<const FileStructure> structure,
                                      std::unordered_map<uint64_t, uint64_t> problems) {
    beginResetModel();
    structure_ = structure ? std::move(structure) : std::make_shared<const FileStructure>();
    problems_ = std::move(problems);
    pages_.clear();
    const std::size_t n = structure_->directories.size();
    children_.assign(n, {});
    rowInParent_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int parent = structure_->directories[i].parent;
        std::vector<int>& siblings = parent < 0 ? pages_ : children_[static_cast<std::size_t>(parent)];
        rowInParent_[i] = static_cast<int>(siblings.size());
        siblings.push_back(static_cast<int>(i));
    }
    endResetModel();
}

void DirectoryTreeModel::Clear() { SetStructure(nullptr, {}); }

// Every row's text or mark may change: the view asks again for what it shows.
void DirectoryTreeModel::SetHexOffsets(bool hex) {
    if (hex == hex_) return;
    hex_ = hex;
    emit layoutChanged();
}

void DirectoryTreeModel::SetMarkColour(const QColor& colour) {
    if (colour == mark_) return;
    mark_ = colour;
    emit layoutChanged();
}

int DirectoryTreeModel::DirectoryOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

QModelIndex DirectoryTreeModel::IndexOf(int directory) const {
    if (directory < 0 || static_cast<std::size_t>(directory) >= structure_->directories.size()) return {};
    return createIndex(rowInParent_[static_cast<std::size_t>(directory)], 0, static_cast<quintptr>(directory));
}

QModelIndex DirectoryTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const std::vector<int>& rows = parent.isValid() ? children_[parent.internalId()] : pages_;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || column < 0 || column >= kColumnCount) return {};
    return createIndex(row, column, static_cast<quintptr>(rows[static_cast<std::size_t>(row)]));
}

QModelIndex DirectoryTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return IndexOf(structure_->directories[child.internalId()].parent);
}

int DirectoryTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(pages_.size());
    if (parent.column() != 0) return 0;
    return static_cast<int>(children_[parent.internalId()].size());
}

int DirectoryTreeModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QString DirectoryTreeModel::NameOf(int directory) const {
    const DirectoryFacts& d = structure_->directories[static_cast<std::size_t>(directory)];
    if (d.parent < 0) return QStringLiteral("Page %1").arg(d.page);
    return QString::fromStdString(DirectoryName(d.step));
}

QVariant DirectoryTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int directory = static_cast<int>(index.internalId());
    const DirectoryFacts& d = structure_->directories[static_cast<std::size_t>(directory)];
    const auto found = problems_.find(d.offset);
    const uint64_t problems = found == problems_.end() ? 0 : found->second;
    const QString offset = hex_ ? QString::number(d.offset, 16).toUpper() : QString::number(d.offset);
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kName: return NameOf(directory);
                case kOffset: return offset;
                case kEntries:
                    if (!d.countRead) return QStringLiteral("beyond the end");
                    return d.availableCount == d.declaredCount
                               ? QString::number(d.declaredCount)
                               : QStringLiteral("%1 of %2").arg(d.availableCount).arg(d.declaredCount);
            }
            return {};
        case Qt::ToolTipRole:
            return QStringLiteral("%1 (%2) at %3, %4 entries%5")
                .arg(NameOf(directory), QString::fromLatin1(DirectoryKindName(d.kind)), offset + (hex_ ? QStringLiteral(" (hex)") : QString()))
                .arg(d.declaredCount)
                .arg(problems == 0   ? QString()
                     : problems == 1 ? QStringLiteral("; the check found 1 problem here")
                                     : QStringLiteral("; the check found %1 problems here").arg(problems));
        case Qt::DecorationRole:
            // A mark where the check found a problem.
            if (index.column() == kName && problems > 0) return mark_;
            return {};
        case Qt::TextAlignmentRole:
            return index.column() == kName ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant DirectoryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case kName: return QStringLiteral("Directory");
        case kOffset: return QStringLiteral("Offset");
        case kEntries: return QStringLiteral("Entries");
    }
    return {};
}

}  // namespace brellix::ui
