#pragma once
// The lister's table form. The columns are as wide as their widest cell, so
// a table is written once all its rows are measured: a listing of a few
// thousand rows is held while it is measured and written at its end, a
// longer one is measured and then made again to be written, so that what is
// held stays small however long a page is.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/OutputBuffer.h"
#include "cli/TagSelection.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/listing/ListingView.h"
#include "tiff/listing/TagRow.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::cli {

class TableListingView final : public ListingView {
public:
    TableListingView(OutputBuffer& out, bool hex) : out_(out), hex_(hex) {}

    // From now on a last column shows every entry's values, read from `file`
    // in the layout `document` has found when the rows come.
    void ShowValues(ByteSource& file, const TiffDocument& document) {
        values_ = &file;
        document_ = &document;
    }

    // The next listing makes a table: `title` (when not empty) on a line of
    // its own first, then the captions, a rule, the rows, and the status
    // texts. When it was too long to be held, AnotherListing() says so: the
    // same listing made once more writes it.
    // `kind` is the kind of directory the listing is of, for --tags.
    void Begin(const std::string& title, bool firstTable, DirectoryKind kind = DirectoryKind::Page);
    // Only the entries of these tags are written; null: every entry.
    void OnlyTags(const TagSelection* tags) { tags_ = tags; }
    bool AnotherListing() const { return phase_ == Phase::Writing; }
    // Whether the entries of the listing made last were all in the file.
    bool Complete() const { return complete_; }
    const std::array<std::string, kStatusTextCount>& Status() const { return status_; }

    // ListingView.
    bool HexMode() const override { return hex_; }
    void BeginRows(const ListingFacts& facts) override;
    void AddRow(const ListingRow& row) override;
    bool TakesTagCells() const override { return true; }
    void AddTagCells(const TagRowCells& cells, const TiffEntry& entry, uint64_t position) override;
    void EndRows() override;
    void SetStatusText(StatusText which, const std::string& text) override {
        status_.at(static_cast<std::size_t>(which)) = text;
    }
    void SetPageButton(PageButton, bool) override {}

private:
    enum class Phase { Idle, Measuring, Writing };
    static constexpr int kColumns = kColumnCount + 1;  // and the values

    // A tag row held: its cells, its value's text kept in held_.texts.
    struct HeldTagRow {
        TagRowCells cells;
        std::size_t textAt = 0;
        ListedEntry entry;
    };
    // The rows of a listing held while it is measured, in order; their
    // storage is kept from one listing to the next.
    struct Held {
        std::vector<ListingRow> plain;
        std::vector<HeldTagRow> tags;
        std::vector<uint32_t> order;  // kPlainRow | index into plain, or an index into tags
        std::size_t plainCount = 0;
        std::string texts;
        void Clear();
    };
    static constexpr uint32_t kPlainRow = 1u << 31;

    void Widen(const std::array<std::size_t, kColumnCount>& widths);
    void WriteStart();
    void WriteLine(const ListingRow& row);
    void WriteTagLine(const TagRowCells& cells, const TiffEntry& entry, uint64_t position);
    void WriteEnd();
    // A line of plain texts under the columns: the captions, the rules.
    void WriteCells(const std::array<std::string_view, kColumns>& texts);
    // The values column's text, or nothing when the values are not shown.
    const std::string* ValuesText(const TiffEntry& entry, uint64_t position);

    OutputBuffer& out_;
    bool hex_;
    const TagSelection* tags_ = nullptr;
    DirectoryKind kind_ = DirectoryKind::Page;
    ByteSource* values_ = nullptr;
    const TiffDocument* document_ = nullptr;
    Phase phase_ = Phase::Idle;
    bool holding_ = false;
    Held held_;
    std::string title_;
    bool firstTable_ = true;
    bool complete_ = true;
    std::array<std::size_t, kColumnCount> widths_{};
    std::array<std::string, kStatusTextCount> status_{kStartStatusTexts[0], kStartStatusTexts[1], kStartStatusTexts[2]};
    std::string cell_;
    std::string valuesText_;
    EntryValueList decoded_;
};

}  // namespace brellix::cli
