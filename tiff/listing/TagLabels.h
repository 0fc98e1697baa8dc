#pragma once
// Labels for the numbers of an IFD entry: the tag label shown under "Taginfo"
// and the field type name shown under "Type".

#include <cstdint>
#include <string>
#include <string_view>

#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/names/TagRegistry.h"

namespace brellix {

// Width of every label a tag table gives; labels are space-filled to it.
inline constexpr std::size_t kTagLabelWidth = kMaxTagLabel;

// Label for tag numbers the tables do not label (17 characters).
inline constexpr const char* kUnknownTagLabel = "Unknown Tag      ";

// The 19-character label a page's listing gives a tag (the page listing labels
// of the tag tables, TagDefinition::pageLabel), or kUnknownTagLabel for any
// other value.
std::string TagName(int32_t tag);

// The TIFF 6.0 name of a field type code, "Unknown" for 0 and above 12.
std::string FieldTypeName(int32_t fieldType);

// The same texts as views of constant storage, for the listing's inner loop.
std::string_view TagLabel(int32_t tag);
std::string_view FieldTypeLabel(int32_t fieldType);

// The type names of a BigTIFF listing: FieldTypeLabel's, and "Long8", "SLong8"
// and "Ifd8" for BigTIFF's own codes 16 to 18.
std::string_view BigTiffFieldTypeLabel(int32_t fieldType);

// The "Taginfo" label of a tag in a directory of the given kind: a page's
// as TagLabel gives it; the other kinds' from their own tables, fitted to
// the same 19 characters.
std::string_view RowLabel(DirectoryKind kind, uint16_t tag);

}  // namespace brellix
