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

// The position a GPS directory gives: latitude and longitude in decimal
// degrees (south and west negative), altitude in metres (below sea level
// negative). A part is absent when the directory lacks its value or its
// reference, or holds either in a form that gives no number (not 3 rationals,
// a denominator of 0, a reference other than N/S, E/W or 0/1).
struct GpsPosition {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> altitude;
};
GpsPosition ReadGpsPosition(DirectoryValues& gps);

// The meaning of tag `tag` of a GPS directory whose other entries are
// `others`; nothing for a tag without a rule of its own.
std::optional<std::string> GpsMeaning(const TiffLayout& layout, uint16_t tag, const EntryValueList& v,
                                      DirectoryValues& others);

}  // namespace brellix::meaning
