#include "ui/views/ProblemsModel.h"

#include <QColor>

#include "tiff/listing/DisplayText.h"

namespace brellix::ui {

void ProblemsModel::SetFindings(std::vector<Finding> findings) {
    beginResetModel();
    findings_ = std::move(findings);
    endResetModel();
}

std::size_t ProblemsModel::Problems() const {
    std::size_t n = 0;
    for (const Finding& f : findings_) n += IsProblem(f);
    return n;
}

int ProblemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(findings_.size());
}

int ProblemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ProblemsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= findings_.size()) return {};
    const Finding& f = findings_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kSeverity: return QString::fromLatin1(SeverityName(f.severity));
                case kPosition: return QString::number(f.pos);
                case kCode: return QString::fromStdString(f.code);
                case kMessage: {
                    std::string shown;
                    AppendPathDisplay(shown, f.message);  // the file's own texts stay visible, control codes too
                    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
                }
            }
            return {};
        case Qt::ToolTipRole: return QString::fromStdString(f.rule);
        case Qt::ForegroundRole:
            if (index.column() != kSeverity) return {};
            return f.severity == Severity::Error ? QColor(0xC0, 0x20, 0x10) : f.severity == Severity::Warning ? QColor(0xA0, 0x60, 0x00) : QVariant();
        case Qt::TextAlignmentRole:
            return index.column() == kPosition ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant ProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case kSeverity: return QStringLiteral("Severity");
        case kPosition: return QStringLiteral("Position");
        case kCode: return QStringLiteral("Code");
        case kMessage: return QStringLiteral("Problem");
    }
    return {};
}

}  // namespace brellix::ui
