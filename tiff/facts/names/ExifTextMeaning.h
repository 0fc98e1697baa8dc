#pragma once
// What the Exif tags whose values are texts or codes of their own mean:
// comments with their character code (UserComment, and GPS's processing
// method and area), versions of four digits, the components' order.

#include <cstdint>
#include <optional>
#include <string>

#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix::meaning {

// An 8-byte character code, then the text; Unicode in the file's byte order
// unless a byte-order mark says otherwise.
std::string CodedText(const EntryValueList& v, bool bigEndian);

// A version of four ASCII digits ("0230"), or nothing when the bytes are not.
std::optional<std::string> DigitVersion(const EntryValueList& v);

// ExifVersion, FlashpixVersion, ComponentsConfiguration and UserComment, in a
// page or an Exif directory; nothing for another tag.
std::optional<std::string> ExifTextMeaning(const TiffLayout& layout, uint16_t tag, const EntryValueList& v);

}  // namespace brellix::meaning
