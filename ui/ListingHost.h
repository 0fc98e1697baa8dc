#pragma once
// What the docks need of the window that lists the file: the document, the
// listed rows, the current row, and the commands that choose a row and list a
// directory. The main window provides it; the docks know nothing else of it.

#include <cstdint>
#include <vector>

#include "tiff/facts/model/Directories.h"
#include "tiff/listing/ListingRow.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::ui {

class ListingHost {
public:
    virtual ~ListingHost() = default;

    virtual const TiffDocument& ListedDocument() const = 0;
    virtual const std::vector<ListingRow>& Rows() const = 0;
    // The row the commands of one row work on, or -1.
    virtual int CurrentRow() const = 0;
    // Makes `row` the current row, alone selected, and scrolls it into sight.
    virtual void SelectRow(int row) = 0;
    // Lists page `page`, or the directory `path` leads to from it.
    virtual void ShowListing(int32_t page, const DirectoryPath& path) = 0;
};

}  // namespace brellix::ui
