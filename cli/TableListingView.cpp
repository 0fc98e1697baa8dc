#include "cli/TableListingView.h"

#include <algorithm>
#include <cstring>

#include "cli/ValueText.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

// Cells longer than this do not widen their column for the other rows.
constexpr std::size_t kMaxAlignedWidth = 48;

// A listing is held while it is measured when it has at most this many rows
// and its values' texts take at most this many bytes.
constexpr std::size_t kMostHeldRows = 4096;
constexpr std::size_t kMostHeldTextBytes = 1024 * 1024;

constexpr const char* kValuesCaption = "Values";

// Spaces and rules are written a whole column's width at a time, then the
// pointer moves on by the part that is wanted; the line's room has this much
// more than it needs for that.
constexpr char kSpaces[kMaxAlignedWidth] = {
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr std::size_t kSlack = kMaxAlignedWidth;
constexpr std::string_view kRules = "------------------------------------------------";
static_assert(kRules.size() == kMaxAlignedWidth);

// Pads a cell of `width` characters to the column's `column` characters.
inline char* Pad(char* p, std::size_t column, std::size_t width) {
    std::memcpy(p, kSpaces, sizeof kSpaces);
    return column > width ? p + (column - width) : p;
}

inline char* Separate(char* p) {
    p[0] = ' ';
    p[1] = ' ';
    return p + 2;
}

// A number right-aligned in its column.
inline char* RightPosition(char* p, uint64_t value, bool hex, std::size_t column) {
    const std::size_t width = PositionWidth(value, hex);
    return WritePosition(Pad(p, column, width), value, hex, width);
}

inline std::size_t ValueWidth(const TagRowCells& c) {
    switch (c.valueForm) {
        case TagRowCells::Form::Text: return CellDisplayWidth(c.text) + (c.cut ? 1 : 0);
        case TagRowCells::Form::Signed32: return Signed32Width(static_cast<uint32_t>(c.value));
        case TagRowCells::Form::Unsigned: return DecimalWidth(c.value);
    }
    return 0;
}

inline std::size_t CountWidth(const TagRowCells& c) {
    return c.countSigned ? Signed32Width(static_cast<uint32_t>(c.count)) : DecimalWidth(c.count);
}

}  // namespace

void TableListingView::Held::Clear() {
    plainCount = 0;
    tags.clear();
    order.clear();
    texts.clear();
}

void TableListingView::Begin(const std::string& title, bool firstTable, DirectoryKind kind) {
    phase_ = Phase::Measuring;
    kind_ = kind;
    title_ = title;
    firstTable_ = firstTable;
    for (int c = 0; c < kColumnCount; ++c) widths_[c] = std::char_traits<char>::length(kColumnCaptions[c]);
    held_.Clear();
}

void TableListingView::BeginRows(const ListingFacts& facts) {
    complete_ = facts.complete;
    if (phase_ == Phase::Measuring) holding_ = facts.rows <= kMostHeldRows;
    if (phase_ == Phase::Writing) WriteStart();
}

void TableListingView::Widen(const std::array<std::size_t, kColumnCount>& widths) {
    for (int c = 0; c < kColumnCount; ++c)
        if (widths[c] <= kMaxAlignedWidth) widths_[c] = std::max(widths_[c], widths[c]);
}

void TableListingView::AddRow(const ListingRow& row) {
    if (phase_ == Phase::Writing) return WriteLine(row);
    if (phase_ != Phase::Measuring) return;
    std::array<std::size_t, kColumnCount> widths{};
    for (int c = 0; c < kColumnCount; ++c) widths[c] = RowCellWidth(row, c);
    Widen(widths);
    if (!holding_) return;
    if (held_.plainCount == held_.plain.size()) held_.plain.push_back(row);
    else held_.plain[held_.plainCount] = row;
    held_.order.push_back(kPlainRow | static_cast<uint32_t>(held_.plainCount++));
}

void TableListingView::AddTagCells(const TagRowCells& cells, const TiffEntry& entry, uint64_t position) {
    if (tags_ && !tags_->Includes(kind_, entry.Tag)) return;
    if (phase_ == Phase::Writing) return WriteTagLine(cells, entry, position);
    if (phase_ != Phase::Measuring) return;
    std::array<std::size_t, kColumnCount> widths{};
    widths[0] = DecimalWidth(cells.number);
    widths[1] = PositionWidth(cells.position, hex_);
    widths[2] = PositionWidth(cells.tag, hex_);
    widths[3] = CellDisplayWidth(cells.label);
    widths[4] = ValueWidth(cells);
    if (!cells.endsAfterValue) {
        widths[5] = CellDisplayWidth(cells.type);
        widths[6] = CountWidth(cells);
        widths[7] = PositionWidth(cells.valuePosition, hex_);
    }
    Widen(widths);
    if (!holding_) return;
    if (held_.texts.size() + cells.text.size() > kMostHeldTextBytes) {
        holding_ = false;  // measured only, and listed again to be written
        held_.Clear();
        return;
    }
    held_.order.push_back(static_cast<uint32_t>(held_.tags.size()));
    held_.tags.push_back(HeldTagRow{cells, held_.texts.size(), ListedEntry{entry, position}});
    held_.texts.append(cells.text);
}

void TableListingView::EndRows() {
    if (phase_ == Phase::Measuring && !holding_) {
        phase_ = Phase::Writing;  // the same listing again writes the table
        return;
    }
    if (phase_ == Phase::Measuring) {
        WriteStart();
        for (const uint32_t k : held_.order) {
            if (k & kPlainRow) {
                WriteLine(held_.plain[k & ~kPlainRow]);
                continue;
            }
            const HeldTagRow& held = held_.tags[k];
            TagRowCells cells = held.cells;
            cells.text = std::string_view(held_.texts).substr(held.textAt, cells.text.size());
            WriteTagLine(cells, held.entry.entry, held.entry.position);
        }
        held_.Clear();
    }
    if (phase_ != Phase::Idle) WriteEnd();
    phase_ = Phase::Idle;
}

void TableListingView::WriteStart() {
    if (!firstTable_) out_.Put("\n");
    if (!title_.empty()) {
        out_.Put(title_);
        out_.Put("\n");
    }
    std::array<std::string_view, kColumns> captions{}, rules{};
    for (int c = 0; c < kColumns; ++c) {
        captions[c] = c == kColumnCount ? kValuesCaption : kColumnCaptions[c];
        rules[c] = kRules.substr(0, c == kColumnCount ? captions[c].size() : widths_[c]);
    }
    WriteCells(captions);
    WriteCells(rules);
}

void TableListingView::WriteCells(const std::array<std::string_view, kColumns>& texts) {
    std::size_t room = 2 * kColumns + 1 + kSlack;
    for (int c = 0; c < kColumns; ++c) room += texts[c].size() + (c < kColumnCount ? widths_[c] : 0);
    char* const start = out_.Room(room);
    char* p = start;
    for (int c = 0; c < kColumnCount; ++c) {
        if (c > 0) p = Separate(p);
        const std::string_view text = texts[c];
        if (kColumnRightAligned[c]) p = Pad(p, widths_[c], text.size());
        p = std::copy(text.begin(), text.end(), p);
        if (!kColumnRightAligned[c]) p = Pad(p, widths_[c], text.size());
    }
    if (values_) {
        p = Separate(p);
        p = std::copy(texts[kColumnCount].begin(), texts[kColumnCount].end(), p);
    }
    while (p > start && p[-1] == ' ') --p;
    *p++ = '\n';
    out_.Commit(p);
}

void TableListingView::WriteLine(const ListingRow& row) {
    // The line is written through a pointer into room made for its longest form.
    std::size_t room = 2 * kColumnCount + 1 + kSlack;
    for (int c = 0; c < kColumnCount; ++c) {
        const std::size_t bytes = c == 0 ? row.Caption().size() : row.SubItemOrEmpty(c - 1).size();
        room += CellDisplayBound(bytes) + widths_[c];
    }
    char* const start = out_.Room(room);
    char* p = start;
    for (int c = 0; c < kColumnCount; ++c) {
        if (c > 0) p = Separate(p);
        const std::string_view cell = c == 0 ? row.Caption() : row.SubItemOrEmpty(c - 1);
        if (kColumnRightAligned[c]) {  // numbers and positions: the width first, then the text
            std::size_t written;
            p = WriteCellDisplay(Pad(p, widths_[c], CellDisplayWidth(cell)), cell, written);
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
        p = Pad(p, widths_[c], width);
    }
    while (p > start && p[-1] == ' ') --p;
    *p++ = '\n';
    out_.Commit(p);
    out_.Checkpoint();
}

const std::string* TableListingView::ValuesText(const TiffEntry& entry, uint64_t position) {
    if (!values_) return nullptr;
    ReadEntryValues(*values_, document_->Listed().Layout, entry, position, decoded_);
    valuesText_ = ValuesColumnText(decoded_, entry.Count);
    return &valuesText_;
}

void TableListingView::WriteTagLine(const TagRowCells& listed, const TiffEntry& entry, uint64_t position) {
    TagRowCells cells = listed;
    if (values_) {  // reading the values may replace the bytes the value's text lies in
        cell_.assign(cells.text);
        cells.text = cell_;
    }
    const std::string* values = ValuesText(entry, position);
    std::size_t room = 2 * kColumns + 1 + kSlack + 6 * 21 + cells.label.size() + cells.type.size() +
                       CellDisplayBound(cells.text.size()) + (values ? values->size() : 0);
    for (const std::size_t width : widths_) room += width;
    char* const start = out_.Room(room);
    char* p = start;
    std::size_t width = DecimalWidth(cells.number);
    p = Pad(WriteDecimal(p, cells.number, width), widths_[0], width);
    p = RightPosition(Separate(p), cells.position, hex_, widths_[1]);
    p = RightPosition(Separate(p), cells.tag, hex_, widths_[2]);
    p = WriteCellDisplay(Separate(p), cells.label, width);
    p = Pad(p, widths_[3], width);
    p = Separate(p);
    switch (cells.valueForm) {
        case TagRowCells::Form::Text:
            p = WriteCellDisplay(p, cells.text, width);
            if (cells.cut) {
                p = std::copy(kCutMark.begin(), kCutMark.end(), p);
                ++width;
            }
            break;
        case TagRowCells::Form::Signed32:
            width = Signed32Width(static_cast<uint32_t>(cells.value));
            p = WriteSigned32(p, static_cast<uint32_t>(cells.value), width);
            break;
        case TagRowCells::Form::Unsigned:
            width = DecimalWidth(cells.value);
            p = WriteDecimal(p, cells.value, width);
            break;
    }
    p = Pad(p, widths_[4], width);
    if (!cells.endsAfterValue) {
        p = WriteCellDisplay(Separate(p), cells.type, width);
        p = Pad(p, widths_[5], width);
        p = Separate(p);
        width = CountWidth(cells);
        p = Pad(p, widths_[6], width);
        p = cells.countSigned ? WriteSigned32(p, static_cast<uint32_t>(cells.count), width)
                              : WriteDecimal(p, cells.count, width);
        p = RightPosition(Separate(p), cells.valuePosition, hex_, widths_[7]);
    } else {
        for (int c = 5; c < kColumnCount; ++c) p = Pad(Separate(p), widths_[c], 0);  // empty cells
    }
    if (values) p = std::copy(values->begin(), values->end(), Separate(p));
    while (p > start && p[-1] == ' ') --p;
    *p++ = '\n';
    out_.Commit(p);
    out_.Checkpoint();
}

void TableListingView::WriteEnd() {
    cell_.clear();
    cell_ += '\n';
    AppendPathDisplay(cell_, status_[0]);  // the first names the file
    for (std::size_t k = 1; k < status_.size(); ++k) {
        cell_ += '\n';
        AppendCellDisplay(cell_, status_[k]);
    }
    cell_ += '\n';
    out_.Put(cell_);
}

}  // namespace brellix::cli
