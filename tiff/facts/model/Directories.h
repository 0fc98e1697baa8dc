#pragma once
// Entries that point to more IFDs than the page chain holds: SubIFDs, the
// Exif, GPS and Interoperability IFDs, and any entry of type IFD or IFD8;
// and the path from a page to one of those directories.

#include <cstdint>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// True when a field of that type can hold directory offsets: LONG and IFD,
// and in BigTIFF LONG8 and IFD8.
bool IsOffsetType(uint16_t fieldType, const TiffLayout& layout);

// True when the entry's values are offsets of directories.
bool PointsToDirectories(const TiffEntry& entry, const TiffLayout& layout);

// The offsets the pointer entry holds, in order (at most the first 64 KiB of them).
std::vector<uint64_t> DirectoryOffsets(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry,
                                       uint64_t entryPosition);

// What the listing calls the directory that offset `index` of the entry points to:
// "Exif IFD", "GPS IFD", "Interoperability IFD", "SubIFD" (with its number from 1
// when the entry holds several), "IFD of tag N".
std::string DirectoryName(uint16_t tag, uint64_t index, uint64_t offsets);

// One step from an IFD to a directory: the pointer entry (by its position in
// its IFD and its tag), which of its offsets, and the offset of the directory
// reached. A SubIFD may have IFDs chained after it by their next-IFD offsets
// (TIFF Technical Note 1): `chain` counts those next offsets followed from the
// one the entry holds, 0 for that directory itself.
struct DirectoryStep {
    uint64_t entryPosition = 0;
    uint16_t tag = 0;
    uint64_t index = 0;
    uint64_t offsets = 1;  // how many the entry holds, for its name
    uint64_t offset = 0;
    uint32_t chain = 0;
    bool operator==(const DirectoryStep&) const = default;
};

// The name of the directory a step leads to: DirectoryName of its entry's
// offset, followed by ", next N" for the N-th IFD chained after it.
std::string DirectoryName(const DirectoryStep& step);
using DirectoryPath = std::vector<DirectoryStep>;

// True when, starting at the IFD at `ifd`, each step's entry is still one of
// its IFD's entries with the same tag, pointing at the same offset (and, for a
// chained IFD, the same next offsets leading to it).
bool FollowDirectoryPath(ByteSource& file, const TiffLayout& layout, uint64_t ifd, const DirectoryPath& path);

}  // namespace brellix
