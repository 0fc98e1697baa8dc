#pragma once
// What the values of a GPS directory mean: coordinates in degrees, minutes
// and seconds and in decimal degrees with their reference, the time of day,
// the altitude above or below sea level, the version and the coded texts.

#include <cstdint>
#include <optional>
#include <string>

#include "tiff/facts/names/ValueMeaning.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix::meaning {

// The meaning of tag `tag` of a GPS directory whose other entries are
// `others`; nothing for a tag without a rule of its own.
std::optional<std::string> GpsMeaning(const TiffLayout& layout, uint16_t tag, const EntryValueList& v,
                                      DirectoryValues& others);

}  // namespace brellix::meaning
