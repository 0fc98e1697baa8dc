#pragma once
// The tables make-tag-tables writes from tiff/facts/names/tags/ (in the build's
// generated folder); TagRegistry.h is how the rest of the program reads them.

#include <span>

#include "tiff/facts/names/TagRegistry.h"

namespace brellix::tagtables {

std::span<const TagDefinition> PageTags();
std::span<const TagDefinition> ExifTags();
std::span<const TagDefinition> GpsTags();
std::span<const TagDefinition> InteropTags();
std::span<const TagDefinition> PageListingOnlyTags();
std::span<const GeoKeyDefinition> GeoKeys();

}  // namespace brellix::tagtables
