#pragma once
// The cells of an entry's tag row, made in one place for any receiver of
// cells: the row the list shows, or only the widths its cells would take.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tiff/facts/ByteSource.h"
#include "tiff/facts/DirectoryKind.h"
#include "tiff/facts/EntryValue.h"
#include "tiff/facts/FieldType.h"
#include "tiff/listing/TagLabels.h"
#include "tiff/facts/TiffEntry.h"
#include "tiff/facts/TiffLayout.h"

namespace brellix {

inline constexpr uint16_t kTagXResolution = 282;
inline constexpr uint16_t kTagYResolution = 283;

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

// Makes the cells of the row of `entry`, found at `position` as entry
// `number` of its IFD. Cells receives, in order: Caption(number),
// Position(position), Tag(tag), Text(label), then the value as Value(text,
// cut), Signed32(bits) or Unsigned(number), then, unless a resolution that is
// no 32-bit integer ends the row there, Text(type name), Signed32 or
// Unsigned(count) and Position(value position).
template <typename Cells>
void MakeTagRow(const TagRowSource& source, const TiffEntry& entry, uint64_t position, uint64_t number, Cells& cells,
                uint64_t maxCellBytes) {
    const TiffLayout& layout = source.layout;
    const bool big = layout.IsBig();
    const bool fits = ValueFitsInEntry(entry, layout);
    const uint64_t inside = position + 4 + entry.FieldSize;  // where the value field begins
    cells.Caption(number);
    cells.Position(position);
    cells.Tag(entry.Tag);
    cells.Text(RowLabel(source.kind, entry.Tag));

    uint64_t valuePosition = fits ? inside : entry.ValueOffset;
    if (entry.FieldType == kTypeAscii) {
        const uint64_t length = entry.Count > 0 ? entry.Count - 1 : 0;  // the terminating NUL is not shown
        if (fits) {
            cells.Value(std::string_view(reinterpret_cast<const char*>(entry.ValueField.data()), length), false);
        } else {
            const auto value = ReadValueBytes(source, entry.ValueOffset, length, maxCellBytes);
            // A longer value is listed by its first bytes and a mark that it goes on.
            cells.Value(value.value_or(std::string_view()), value && !value->empty() && value->size() < length);
        }
    } else if (entry.FieldType == kTypeRational) {
        if (!(fits && entry.Count > 0)) valuePosition = entry.ValueOffset;
        const auto quotient = RationalQuotient(source, entry);
        if (quotient) cells.Unsigned(*quotient);
        else cells.Value(std::string_view(), false);
        // A resolution that is no 32-bit integer ends its row after the value.
        if ((entry.Tag == kTagXResolution || entry.Tag == kTagYResolution) && (!quotient || *quotient > INT32_MAX))
            return;
    } else {
        const uint64_t field = fits ? InlineValueNumber(entry, layout) : entry.ValueOffset;
        // Classic TIFF shows the field as a signed 32-bit number; BigTIFF the same for
        // values of up to four bytes, and the whole 64-bit number otherwise.
        const bool narrow =
            !big || (fits && entry.Count > 0 && entry.Count * ListedValueSize(entry.FieldType, layout) <= 4);
        if (narrow) cells.Signed32(static_cast<uint32_t>(field));
        else cells.Unsigned(field);
    }
    cells.Text(big ? BigTiffFieldTypeLabel(entry.FieldType) : FieldTypeLabel(entry.FieldType));
    if (big) cells.Unsigned(entry.Count);
    else cells.Signed32(static_cast<uint32_t>(entry.Count));
    cells.Position(valuePosition);
}

}  // namespace brellix
