#pragma once
// Makes the model's byte ranges once its directories are read: the header,
// each directory, every value outside its entry, the strips, tiles and JPEG
// data; the same bytes claimed again are one range with the count of their
// claims, and the ranges over each other are found by one rule.

#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/ByteSource.h"

namespace brellix {

// Fills structure.ranges (sorted by start, then end, then kind) and
// structure.overlaps, within the bound on ranges.
void BuildRanges(ByteSource& file, FileStructure& structure, const ModelBounds& bounds);

// The overlaps among ranges sorted as BuildRanges sorts them: each range
// against the one before it that reaches furthest, at most kMaxOverlaps of them.
std::vector<RangeOverlap> FindOverlaps(const std::vector<ByteRange>& ranges, bool& cut);

}  // namespace brellix
