#pragma once
// The tables make-tag-tables writes from tiff/facts/tags/ (in the build's
// generated folder); TagRegistry.h is how the rest of the program reads them.

#include <span>

#include "tiff/facts/TagRegistry.h"

namespace brellix::tagtables {

std::span<const TagSpec> PageTags();
std::span<const TagSpec> ExifTags();
std::span<const TagSpec> GpsTags();
std::span<const TagSpec> InteropTags();
std::span<const GeoKeySpec> GeoKeys();

}  // namespace brellix::tagtables
