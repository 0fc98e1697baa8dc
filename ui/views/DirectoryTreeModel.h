#pragma once
// The file's directories as a tree: each page, and under it the directories
// its entries lead to, each with its kind, offset and number of entries, and
// a mark where the check found a problem. The model reads the walk's facts
// directly, so a chain of many thousand pages costs no item object a page.

#include <QAbstractItemModel>
#include <QColor>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tiff/facts/model/FileStructure.h"

namespace brellix::ui {

class DirectoryTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { kName, kOffset, kEntries, kColumnCount };

    using QAbstractItemModel::QAbstractItemModel;

    // Shows the structure; `problems` counts the errors and warnings of each
    // directory by its offset, and every directory with any is marked. The
    // structure is shared with the other views of the file, never copied.
    void SetStructure(std::shared_ptr<const FileStructure> structure, std::unordered_map<uint64_t, uint64_t> problems);
    // Offsets in hexadecimal, as the list shows positions.
    void SetHexOffsets(bool hex);
    // The colour of the mark, chosen for the view's palette.
    void SetMarkColour(const QColor& colour);
    void Clear();
    const FileStructure& Structure() const { return *structure_; }

    // The directory a row stands for, and the row of a directory.
    int DirectoryOf(const QModelIndex& index) const;
    QModelIndex IndexOf(int directory) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text of a directory's first column: "Page 2", "Exif IFD", "SubIFD 1, next 1".
    QString NameOf(int directory) const;

private:
    std::shared_ptr<const FileStructure> structure_ = std::make_shared<const FileStructure>();
    std::unordered_map<uint64_t, uint64_t> problems_;
    bool hex_ = false;
    QColor mark_{0xD0, 0x30, 0x20};
    std::vector<int> pages_;                 // the pages' directories, in order
    std::vector<std::vector<int>> children_; // of each directory
    std::vector<int> rowInParent_;           // of each directory
};

}  // namespace brellix::ui
