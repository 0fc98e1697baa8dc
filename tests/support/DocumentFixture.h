#pragma once
// A document over in-memory files with a capturing view.

#include <gtest/gtest.h>

#include "tiff/listing/ListingCapture.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/TiffBytes.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::testing {

// A document opened on a file of these bytes, for tests that need several.
struct MemoryDocument {
    explicit MemoryDocument(Bytes bytes) {
        files.Add("/file.tif", std::move(bytes));
        doc.OpenTiffFile("/file.tif");
    }
    ListingCapture view;
    MemoryFiles files;
    TiffDocument doc{view, files};
};

class DocumentTest : public ::testing::Test {
protected:
    // Adds the file and opens it; `opened` says what became of it.
    void Open(const std::string& path, Bytes bytes) {
        files.Add(path, std::move(bytes));
        opened = doc.OpenTiffFile(path);
    }
    // Opens a file of these bytes.
    void ListFile(Bytes bytes) { Open("/file.tif", std::move(bytes)); }

    // A listed row's caption, and its sub-item k (empty when the row has none).
    std::string Caption(std::size_t row) const { return std::string(view.rows.at(row).Caption()); }
    std::string Cell(std::size_t row, SubItem k) const { return std::string(view.rows.at(row).SubItemOrEmpty(k)); }

    // The cells of a row: caption first, then the sub-items.
    std::vector<std::string> Cells(std::size_t row) const {
        const ListingRow& r = view.rows.at(row);
        std::vector<std::string> cells{std::string(r.Caption())};
        for (int k = 0; k < r.SubItemCount(); ++k) cells.emplace_back(r.SubItem(k));
        return cells;
    }

    ListingCapture view;
    MemoryFiles files;
    TiffDocument doc{view, files};
    OpenOutcome opened = OpenOutcome::NoFile;
};

}  // namespace brellix::testing
