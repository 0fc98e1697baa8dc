#pragma once
// The structure check's findings for the open file, a row each: severity,
// position, code and message; the whole message, its rule and where a double
// click leads are the row's tooltip.

#include <QAbstractTableModel>
#include <QPalette>
#include <vector>

#include "tiff/facts/check/Finding.h"

namespace brellix::ui {

class ProblemsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kSeverity, kPosition, kCode, kMessage, kColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetFindings(std::vector<Finding> findings);
    const std::vector<Finding>& Findings() const { return findings_; }
    // Positions in hexadecimal, as the list shows them.
    void SetHexPositions(bool hex);
    // The palette the severities' colours are chosen for.
    void SetPalette(const QPalette& palette);

    // The tooltip of a finding: its message, its rule, and the hint.
    static QString TooltipOf(const Finding& finding);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Finding> findings_;
    bool hex_ = false;
    QPalette palette_;
};

}  // namespace brellix::ui
