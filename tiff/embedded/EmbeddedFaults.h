#pragma once
// What each library finds wrong with embedded data, one function a format.

#include <optional>
#include <span>

#include "tiff/facts/check/EmbeddedData.h"

namespace brellix {

// Little CMS's verdict on an ICC profile, and its header's size against the bytes given.
std::optional<EmbeddedFault> IccProfileFaultOf(std::span<const uint8_t> profile);
// expat's verdict on an XMP packet, and its root element.
std::optional<EmbeddedFault> XmpPacketFaultOf(std::span<const uint8_t> packet);

}  // namespace brellix
