#pragma once
// What each tag number means in each kind of directory: its name, a short
// label, the label a page's listing shows, the field types and count it should
// have, and the names of its values. The tables are made at build time from the
// files in tiff/facts/names/tags/.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tiff/facts/model/DirectoryKind.h"

namespace brellix {

// A named value of a tag. With mask 0 it names the whole value; otherwise it
// names the bits under mask when they equal value (a tag of bit flags).
struct ValueName {
    uint32_t value;
    std::string_view name;
    uint32_t mask = 0;
};

// How many values a tag should have.
enum class CountRule : uint8_t {
    Any,                 // no rule
    Fixed,               // exactly countValue
    OneOf,               // one of the counts whose bits are set in countValue (1u << count)
    Multiple,            // a multiple of countValue (6 numbers per tiepoint)
    SamplesPerPixel,     // countValue × SamplesPerPixel
    ExtraSamples,        // one per extra sample: SamplesPerPixel less the colour samples
    Strips,              // one per strip (StripsPerImage, times SamplesPerPixel when planar)
    Tiles,               // one per tile (TilesPerImage, times SamplesPerPixel when planar)
    ColorMap,            // 3 × 2^BitsPerSample
    PerSampleValue,      // 2^BitsPerSample
    TransferFunction,    // 1 or 3 × 2^BitsPerSample
    ColorPlanes,         // countValue × ColorPlanes (the CFA's colours, or SamplesPerPixel)
    ColorPlanesSquared,  // ColorPlanes × ColorPlanes
};

// Bit (1u << code) of a field type in TagDefinition::types; UTF-8 (code 129) takes bit 31.
constexpr uint32_t FieldTypeBit(uint16_t fieldType) {
    if (fieldType == 129) return 1u << 31;
    return fieldType < 31 ? 1u << fieldType : 0;
}

struct TagDefinition {
    uint16_t number;
    std::string_view name;   // the full name
    std::string_view label;  // at most 19 characters, unique within its table
    // The label a page's listing shows under Taginfo, as the table writes it (at
    // most 19 characters, filled out by the listing); empty for a tag the page
    // listing does not label.
    std::string_view pageLabel;
    uint32_t types;          // FieldTypeBit of each allowed field type; 0: any
    CountRule count;
    uint32_t countValue;               // see CountRule
    std::span<const ValueName> values;  // ascending; empty when the tag has no named values
    bool flags;                        // values name bits (mask set), not whole values

    bool AllowsType(uint16_t fieldType) const { return types == 0 || (types & FieldTypeBit(fieldType)) != 0; }
};

// The most characters a label has.
inline constexpr std::size_t kMaxTagLabel = 19;

// The kind's own table, ascending by number (Page, SubIfd and Other share the
// page table).
std::span<const TagDefinition> TagTable(DirectoryKind kind);

// Tags that only a page's listing labels, ascending by number: vendors' tags
// no other reader names. No kind's table holds them, so nothing else (names,
// values, the check) knows them.
std::span<const TagDefinition> PageListingOnlyTags();

// The tag in the kind's own table, or null.
const TagDefinition* FindTag(DirectoryKind kind, uint16_t number);

// The tag as named in a directory of that kind: its own table first; a page
// directory also knows the Exif table's tags and an Exif directory the page
// table's (writers put either kind's tags in the other; the check flags that,
// the name stays). GPS and Interoperability directories know only their own.
const TagDefinition* NamedTag(DirectoryKind kind, uint16_t number);

// The name of a value of an enumerated tag ("LZW" for Compression 5), or of a
// whole value of a flags tag; empty when it has none. An ASCII value's code
// is its characters, up to four, as a big-endian number ("N" is 78).
std::string_view ValueNameOf(const TagDefinition& tag, uint64_t value);

// A tag number as written: decimal, or hexadecimal after "0x"; nothing beyond 65535 or for other text.
std::optional<uint16_t> TagNumberOf(std::string_view text);
// Whether two tag names are the same but for the case of their letters.
bool SameTagName(std::string_view a, std::string_view b);

// The standard name of a field type code: BYTE, ASCII, SHORT, LONG, RATIONAL,
// SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT, DOUBLE, IFD; in BigTIFF
// also LONG8, SLONG8, IFD8; UTF-8 for code 129; empty for any other code.
std::string_view FieldTypeStandardName(uint16_t fieldType, bool bigTiff);

// Where a GeoKey's value lives.
enum class GeoKeyPlace : uint8_t {
    Short,   // in the key directory itself (one SHORT, mostly a code)
    Double,  // in GeoDoubleParams (34736)
    Ascii,   // in GeoAsciiParams (34737)
};

struct GeoKeyDefinition {
    uint16_t id;
    std::string_view name;
    GeoKeyPlace place;
    std::span<const ValueName> codes;  // ascending; EPSG codes are not named
};

// Every GeoKey, ascending by id.
std::span<const GeoKeyDefinition> GeoKeyTable();

// The GeoKey, or null.
const GeoKeyDefinition* FindGeoKey(uint16_t id);

}  // namespace brellix
