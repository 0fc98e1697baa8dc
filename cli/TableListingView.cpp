#include "cli/TableListingView.h"

#include <algorithm>
#include <cstring>

#include "cli/ValueText.h"
#include "tiff/listing/DisplayText.h"

namespace brellix::cli {
namespace {

// Cells longer than this do not widen their column for the other rows.
constexpr std::size_t kMaxAlignedWidth = 48;

constexpr const char* kValuesCaption = "Values";

}  // namespace

void TableListingView::Measure() {
    phase_ = Phase::Measuring;
    listed_ = false;
    for (int c = 0; c < kColumnCount; ++c) widths_[c] = std::char_traits<char>::length(kColumnCaptions[c]);
}

void TableListingView::Write(const std::string& title, bool firstTable) {
    phase_ = Phase::Writing;
    listed_ = false;
    title_ = title;
    firstTable_ = firstTable;
}

void TableListingView::BeginRows(const ListingFacts& facts) {
    complete_ = facts.complete;
    if (phase_ != Phase::Writing) return;
    std::string& out = out_.Text();
    if (!firstTable_) out += '\n';
    if (!title_.empty()) out += title_ + '\n';
    std::array<std::string_view, kColumns> captions{};
    std::array<std::string, kColumns> rules;
    std::array<std::string_view, kColumns> ruleTexts{};
    for (int c = 0; c < kColumns; ++c) {
        captions[c] = c == kColumnCount ? kValuesCaption : kColumnCaptions[c];
        rules[c] = std::string(c == kColumnCount ? captions[c].size() : widths_[c], '-');
        ruleTexts[c] = rules[c];
    }
    AppendCells(captions);
    AppendCells(ruleTexts);
}

void TableListingView::AppendCells(const std::array<std::string_view, kColumns>& texts) {
    std::string& out = out_.Text();
    const std::size_t start = out.size();
    for (int c = 0; c < kColumnCount; ++c) {
        const std::size_t pad = widths_[c] > texts[c].size() ? widths_[c] - texts[c].size() : 0;
        if (c > 0) out += "  ";
        if (kColumnRightAligned[c]) out.append(pad, ' ');
        out += texts[c];
        if (!kColumnRightAligned[c]) out.append(pad, ' ');
    }
    if (values_) {
        out += "  ";
        out += texts[kColumnCount];
    }
    while (out.size() > start && out.back() == ' ') out.pop_back();
    out += '\n';
}

void TableListingView::AddEntryRow(const ListingRow& row, const TiffEntry& entry, uint64_t position) {
    if (phase_ != Phase::Writing || !values_) return AddLine(row, nullptr);
    ReadEntryValues(*values_, layout_, entry, position, decoded_);
    const std::string text = ValuesColumnText(decoded_, entry.Count);
    AddLine(row, &text);
}

void TableListingView::AddRowWidths(const std::array<std::size_t, kColumnCount>& widths) {
    for (int c = 0; c < kColumnCount; ++c)
        if (widths[c] <= kMaxAlignedWidth) widths_[c] = std::max(widths_[c], widths[c]);
}

void TableListingView::AddLine(const ListingRow& row, const std::string* valuesText) {
    if (phase_ == Phase::Measuring) {
        std::array<std::size_t, kColumnCount> widths{};
        for (int c = 0; c < kColumnCount; ++c) widths[c] = RowCellWidth(row, c);
        AddRowWidths(widths);
        return;
    }
    if (phase_ != Phase::Writing) return;
    // The line is written through a pointer into room made for its longest form.
    std::string& out = out_.Text();
    const std::size_t start = out.size();
    std::size_t room = 2 * kColumnCount + 1 + (valuesText ? valuesText->size() + 2 : 0);
    for (int c = 0; c < kColumnCount; ++c) {
        const std::size_t bytes = c == 0 ? row.Caption().size() : row.SubItemOrEmpty(c - 1).size();
        room += CellDisplayBound(bytes) + widths_[c];
    }
    out.resize(start + room);
    char* p = out.data() + start;
    for (int c = 0; c < kColumnCount; ++c) {
        if (c > 0) {
            *p++ = ' ';
            *p++ = ' ';
        }
        const std::string_view cell = c == 0 ? row.Caption() : row.SubItemOrEmpty(c - 1);
        if (kColumnRightAligned[c]) {  // numbers and positions: the width first, then the text
            const std::size_t width = CellDisplayWidth(cell);
            const std::size_t pad = widths_[c] > width ? widths_[c] - width : 0;
            std::memset(p, ' ', pad);
            std::size_t written;
            p = WriteCellDisplay(p + pad, cell, written);
            continue;
        }
        std::size_t width;
        if (c - 1 == kValue && row.ValueIsPath()) {  // a path: the Filename row alone
            cell_.clear();
            width = AppendRowCellDisplay(cell_, row, c);
            p = std::copy(cell_.begin(), cell_.end(), p);
        } else {
            p = WriteCellDisplay(p, cell, width);
            if (c - 1 == kValue && row.ValueCut()) {
                p = std::copy(kCutMark.begin(), kCutMark.end(), p);
                ++width;
            }
        }
        const std::size_t pad = widths_[c] > width ? widths_[c] - width : 0;
        std::memset(p, ' ', pad);
        p += pad;
    }
    if (valuesText) {
        *p++ = ' ';
        *p++ = ' ';
        p = std::copy(valuesText->begin(), valuesText->end(), p);
    }
    while (p > out.data() + start && p[-1] == ' ') --p;
    *p++ = '\n';
    out.resize(static_cast<std::size_t>(p - out.data()));
    out_.Checkpoint();
}

void TableListingView::EndRows() {
    listed_ = true;
    if (phase_ == Phase::Writing) {
        std::string& out = out_.Text();
        out += '\n';
        for (std::size_t k = 0; k < status_.size(); ++k) {
            if (k == 0) AppendPathDisplay(out, status_[k]);  // panel 0 names the file
            else AppendCellDisplay(out, status_[k]);
            out += '\n';
        }
    }
    phase_ = Phase::Idle;
}

}  // namespace brellix::cli
