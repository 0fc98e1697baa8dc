#pragma once
// The groups of rules the structure check runs, each in a file of its own
// under check/rules/, over the context of one file.

#include <cstddef>
#include <cstdint>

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

// TIFF/EP's fields of the first page and its SubIFDs.
void CheckTiffEp(Context& c, std::size_t d, const DirectoryTags& tags);
// After every directory: the layout of a cloud-optimized GeoTIFF.
void CheckCogLayout(Context& c);
// The options' policy: its rules on the tags of a directory, and on the whole file.
void CheckPolicy(Context& c, std::size_t d, const DirectoryTags& tags);
void CheckPolicyFile(Context& c);

}  // namespace brellix::check
