#include "ui/views/ProblemsModel.h"

#include <QColor>

#include "tiff/listing/DisplayText.h"
#include "ui/DockColours.h"

namespace brellix::ui {

void ProblemsModel::SetFindings(std::vector<Finding> findings) {
    beginResetModel();
    findings_ = std::move(findings);
    endResetModel();
}

namespace {

QString MessageText(const Finding& f) {
    std::string shown;
    AppendPathDisplay(shown, f.message);  // the file's own texts stay visible, control codes too
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

void ProblemsModel::SetHexPositions(bool hex) {
    if (hex == hex_) return;
    hex_ = hex;
    emit layoutChanged();
}

void ProblemsModel::SetPalette(const QPalette& palette) {
    if (palette == palette_) return;
    palette_ = palette;
    emit layoutChanged();
}

QString ProblemsModel::TooltipOf(const Finding& f) {
    QString tip = MessageText(f).toHtmlEscaped();
    if (!f.hint.empty()) tip += QStringLiteral("<br>To mend it: ") + QString::fromStdString(f.hint).toHtmlEscaped();
    if (!f.rule.empty()) tip += QStringLiteral("<br>Rule: ") + QString::fromStdString(f.rule).toHtmlEscaped();
    return QStringLiteral("<p>") + tip + QStringLiteral("</p><p><i>Double-click, or press Enter, to go to its entry.</i></p>");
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
                case kPosition: return hex_ ? QString::number(f.pos, 16).toUpper() : QString::number(f.pos);
                case kCode: return QString::fromStdString(f.code);
                case kMessage: return MessageText(f);
            }
            return {};
        case Qt::ToolTipRole: return TooltipOf(f);
        case Qt::ForegroundRole:
            if (index.column() != kSeverity || f.severity == Severity::Info) return {};
            return SeverityColour(f.severity, palette_);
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
