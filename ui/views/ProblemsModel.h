#pragma once
// The structure check's findings for the open file, a row each: severity,
// position, code and message.

#include <QAbstractTableModel>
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
    // The findings that are errors or warnings, which the status bar counts.
    std::size_t Problems() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Finding> findings_;
};

}  // namespace brellix::ui
