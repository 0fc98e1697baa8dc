#pragma once
// What every byte of a file is: the ranges the model of the file claims (the
// header, the directories, the values that lie outside their entries, the
// strips, tiles and JPEG data), and the bytes nothing points to between them.

#include <algorithm>
#include <vector>

#include "tiff/facts/model/ByteRanges.h"
#include "tiff/facts/model/FileStructure.h"

namespace brellix {

// Calls visit(range) for each range of the file, sorted by start: those
// claimed (which may overlap one another, and end where the file does), and
// the unused bytes between them, which overlap nothing. Together they cover
// the file exactly. Nothing is copied, so that a map of a million ranges
// costs no more than the model already holds.
template <typename Visit>
void ForEachMapRange(const FileStructure& structure, Visit&& visit) {
    uint64_t covered = 0;
    for (const ByteRange& r : structure.ranges) {
        if (r.start > covered) visit(PlainRange(covered, r.start, RangeKind::Unused));
        visit(r);
        covered = std::max(covered, r.end);
    }
    if (covered < structure.size) visit(PlainRange(covered, structure.size, RangeKind::Unused));
}

// The same ranges, as a list.
std::vector<ByteRange> MapFile(const FileStructure& structure);

}  // namespace brellix
