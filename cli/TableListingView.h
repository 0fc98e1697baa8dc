#pragma once
// The lister's table form: every listing is made twice, once to measure the
// columns and once to write the lines, so that no row is held.

#include <array>
#include <string>
#include <vector>

#include "cli/OutputBuffer.h"
#include "tiff/facts/EntryValues.h"
#include "tiff/listing/ListingView.h"

namespace brellix::cli {

class TableListingView final : public ListingView {
public:
    TableListingView(OutputBuffer& out, bool hex) : out_(out), hex_(hex) {}

    // From now on a last column shows every entry's values, read from `file`.
    void ShowValues(ByteSource& file, const TiffLayout& layout) {
        values_ = &file;
        layout_ = layout;
    }

    // The next listing measures the columns.
    void Measure();
    // The next listing writes the table: `title` (when not empty) on a line of
    // its own first, then the captions, a rule, the rows, and the status texts.
    void Write(const std::string& title, bool firstTable);
    // True when the listing asked for last was made (the file could be read),
    // and whether its entries were all in the file.
    bool Listed() const { return listed_; }
    bool Complete() const { return complete_; }
    const std::array<std::string, 3>& Status() const { return status_; }

    // ListingView.
    bool HexMode() const override { return hex_; }
    void BeginRows(const ListingFacts& facts) override;
    void AddRow(const ListingRow& row) override { AddLine(row, nullptr); }
    void AddEntryRow(const ListingRow& row, const TiffEntry& entry, uint64_t position) override;
    bool MeasuresOnly() const override { return phase_ == Phase::Measuring; }
    void AddRowWidths(const std::array<std::size_t, kColumnCount>& widths) override;
    void EndRows() override;
    void SetStatusText(int panel, const std::string& text) override { status_.at(static_cast<std::size_t>(panel)) = text; }
    void SetPageButton(PageButton, bool, int) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::vector<std::string> messages;

private:
    enum class Phase { Idle, Measuring, Writing };
    static constexpr int kColumns = kColumnCount + 1;  // and the values

    void AddLine(const ListingRow& row, const std::string* valuesText);
    // A line of plain texts under the columns: the captions, the rules.
    void AppendCells(const std::array<std::string_view, kColumns>& texts);

    OutputBuffer& out_;
    bool hex_;
    ByteSource* values_ = nullptr;
    TiffLayout layout_;
    Phase phase_ = Phase::Idle;
    std::string title_;
    bool firstTable_ = true;
    bool listed_ = false;
    bool complete_ = true;
    std::array<std::size_t, kColumnCount> widths_{};
    std::array<std::string, 3> status_{kStartStatusTexts[0], kStartStatusTexts[1], kStartStatusTexts[2]};
    std::string cell_;
    EntryValueList decoded_;
};

}  // namespace brellix::cli
