#pragma once
// The groups of rules the structure check runs, each in a file of its own
// under check/rules/, over the context of one file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tiff/facts/check/CheckContext.h"

namespace brellix::check {

// The parts of the check, each in its own file.
void CheckChain(Context& c);                     // the page chain's end, and where pointers lead
void CheckDirectory(Context& c, std::size_t d);  // the directory's own bytes
void CheckEntries(Context& c, std::size_t d, DirectoryTags& tags);  // every entry and value
void CheckValues(Context& c, std::size_t d, const TiffEntry& entry, uint64_t position, uint64_t number);
// The entry against its tag's types, count, named values and kind of directory.
void CheckTagRules(Context& c, std::size_t d, const TiffEntry& entry, uint64_t position, uint64_t number);
void CheckImage(Context& c, std::size_t d, const DirectoryTags& tags);  // the image and its data
void CheckExifDirectory(Context& c, std::size_t d, const DirectoryTags& tags);
void CheckPointerEntry(Context& c, std::size_t d, const TiffEntry& entry, uint64_t position, uint64_t number);
// After every directory: the model's ranges over each other, and the bytes claimed more than once.
void CheckOverlaps(Context& c);

// The georeference: the GeoKey directory, the pixel scale, the tiepoints, the transformation.
void CheckGeoTiff(Context& c, std::size_t d, const DirectoryTags& tags);
// Whether the GeoTIFF rules check the tag's count themselves, with the severities of what GDAL does.
bool HasGeoTiffCountRule(DirectoryKind kind, uint16_t tag);
// The Exif IFD's version texts and required tags; the GPS IFD's references and angles.
void CheckExifValues(Context& c, std::size_t d, const DirectoryTags& tags);
// The ICC profile and XMP packet (through the options' embedded-data reader) and the IPTC records.
void CheckEmbeddedData(Context& c, std::size_t d, const DirectoryTags& tags);
// The bytes of the entry's values into out and where they begin; false, with no bytes to check,
// when they do not lie in the file or exceed the check's bound (a check-limit finding).
bool ReadValueBytes(Context& c, std::size_t d, const TagSlot& slot, const char* what, std::vector<uint8_t>& out,
                    uint64_t& at);
// IPTC data read from `at`: a run of IIM datasets.
void CheckIptcRecords(Context& c, std::size_t d, const TagSlot& slot, std::span<const uint8_t> bytes, uint64_t at);
// The tags DNG requires of a page with DNGVersion and of its raw image.
void CheckDng(Context& c, std::size_t d, const DirectoryTags& tags);
// TIFF/EP's fields of the first page and its SubIFDs.
void CheckTiffEp(Context& c, std::size_t d, const DirectoryTags& tags);
// After every directory: the layout of a cloud-optimized GeoTIFF.
void CheckCogLayout(Context& c);
// The options' policy: its rules on the tags of a directory, and on the whole file.
void CheckPolicy(Context& c, std::size_t d, const DirectoryTags& tags);
void CheckPolicyFile(Context& c);

}  // namespace brellix::check
