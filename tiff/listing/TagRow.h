#pragma once
// The cells of an entry's tag row, made in one place for any receiver of
// cells: the row the list shows, or a view that writes the cells out itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/listing/TagLabels.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {

// What the cells of a row are made from besides the entry.
struct TagRowSource {
    ByteSource& file;
    const TiffLayout& layout;
    uint64_t fileSize;
    std::string& scratch;  // holds a value read from the file
    DirectoryKind kind = DirectoryKind::Page;  // of the IFD listed, which labels its tags
};

// The first kMaxCellBytes of `length` bytes at offset, or nothing when the file
// cannot supply them all.
std::optional<std::string_view> ReadValueBytes(const TagRowSource& source, uint64_t offset, uint64_t length,
                                               uint64_t maxBytes);

// The entry's first rational (inside the entry for a BigTIFF RATIONAL),
// numerator and denominator unsigned, rounded to the nearest integer with
// ties to even; 0 for a denominator of 0; nothing when it cannot be read.
std::optional<uint64_t> RationalQuotient(const TagRowSource& source, const TiffEntry& entry);

// The cells of an entry's row as numbers and texts, before any is written
// out, for views that write them themselves.
struct TagRowCells {
    enum class Form : uint8_t { Text, Signed32, Unsigned };

    uint64_t number = 0;    // the entry's number in its IFD, from 1
    uint64_t position = 0;  // where the entry begins
    uint16_t tag = 0;
    std::string_view label;  // in constant storage
    Form valueForm = Form::Text;
    // A Text value; it lies in the source's scratch or cache, so it holds
    // only until the source is read again.
    std::string_view text;
    bool cut = false;     // the text is the first part of a longer value
    uint64_t value = 0;   // a Signed32 value's bits, or an Unsigned value
    // A resolution that is no 32-bit integer: the row has no cells after its value.
    bool endsAfterValue = false;
    std::string_view type;    // in constant storage
    bool countSigned = true;  // classic TIFF shows the count as a signed 32-bit number
    uint64_t count = 0;
    uint64_t valuePosition = 0;
};

// The cells of the row of `entry`, found at `position` as entry `number` of its IFD.
inline TagRowCells ReadTagRowCells(const TagRowSource& source, const TiffEntry& entry, uint64_t position,
                                   uint64_t number, uint64_t maxCellBytes) {
    const TiffLayout& layout = source.layout;
    const bool big = layout.IsBig();
    const bool fits = ValueFitsInEntry(entry, layout);
    TagRowCells row;
    row.number = number;
    row.position = position;
    row.tag = entry.Tag;
    row.label = RowLabel(source.kind, entry.Tag);
    row.valuePosition = ValuePosition(entry, position, layout);  // inside: where the field begins
    if (entry.FieldType == kTypeAscii) {
        const uint64_t length = entry.Count > 0 ? entry.Count - 1 : 0;  // the terminating NUL is not shown
        if (fits) {
            row.text = std::string_view(reinterpret_cast<const char*>(entry.ValueField.data()), length);
        } else if (const auto value = ReadValueBytes(source, entry.ValueOffset, length, maxCellBytes)) {
            row.text = *value;
            // A longer value is listed by its first bytes and a mark that it goes on.
            row.cut = !value->empty() && value->size() < length;
        }
    } else if (entry.FieldType == kTypeRational) {
        if (!(fits && entry.Count > 0)) row.valuePosition = entry.ValueOffset;
        const auto quotient = RationalQuotient(source, entry);
        if (quotient) {
            row.valueForm = TagRowCells::Form::Unsigned;
            row.value = *quotient;
        }
        // A resolution that is no 32-bit integer ends its row after the value.
        row.endsAfterValue =
            (entry.Tag == tag::kXResolution || entry.Tag == tag::kYResolution) && (!quotient || *quotient > INT32_MAX);
    } else {
        row.value = fits ? InlineValueNumber(entry, layout) : entry.ValueOffset;
        // Classic TIFF shows the field as a signed 32-bit number; BigTIFF the same for
        // values of up to four bytes, and the whole 64-bit number otherwise.
        const bool narrow =
            !big || (fits && entry.Count > 0 && entry.Count * ListedValueSize(entry.FieldType, layout) <= 4);
        row.valueForm = narrow ? TagRowCells::Form::Signed32 : TagRowCells::Form::Unsigned;
        if (narrow) row.value = static_cast<uint32_t>(row.value);
    }
    row.type = big ? BigTiffFieldTypeLabel(entry.FieldType) : FieldTypeLabel(entry.FieldType);
    row.countSigned = !big;
    row.count = big ? entry.Count : static_cast<uint32_t>(entry.Count);
    return row;
}

// Hands the cells of a row to a receiver, in order: Caption(number),
// Position(position), Tag(tag), Text(label), then the value as Value(text,
// cut), Signed32(bits) or Unsigned(number), then, unless the row ends after
// its value, Text(type name), Signed32 or Unsigned(count) and Position(value
// position).
template <typename Cells>
void PutTagRowCells(const TagRowCells& row, Cells& cells) {
    cells.Caption(row.number);
    cells.Position(row.position);
    cells.Tag(row.tag);
    cells.Text(row.label);
    switch (row.valueForm) {
        case TagRowCells::Form::Text: cells.Value(row.text, row.cut); break;
        case TagRowCells::Form::Signed32: cells.Signed32(static_cast<uint32_t>(row.value)); break;
        case TagRowCells::Form::Unsigned: cells.Unsigned(row.value); break;
    }
    if (row.endsAfterValue) return;
    cells.Text(row.type);
    if (row.countSigned) cells.Signed32(static_cast<uint32_t>(row.count));
    else cells.Unsigned(row.count);
    cells.Position(row.valuePosition);
}

// Makes the cells of the row of `entry`, found at `position` as entry
// `number` of its IFD, and hands them to `cells` as PutTagRowCells does.
template <typename Cells>
void MakeTagRow(const TagRowSource& source, const TiffEntry& entry, uint64_t position, uint64_t number, Cells& cells,
                uint64_t maxCellBytes) {
    PutTagRowCells(ReadTagRowCells(source, entry, position, number, maxCellBytes), cells);
}

}  // namespace brellix
