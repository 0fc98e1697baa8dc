#pragma once
// The structure check: reads a whole file once (header, page chain, SubIFDs
// and their chains, Exif, GPS and Interoperability IFDs, every entry and value
// and the ranges of the image data, never the pixels) and reports every
// fault found, in the order of the file's structure.

#include <cstdint>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/check/CheckOptions.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/model/FileStructure.h"

namespace brellix {

// Bounds against hostile files. The walk itself is bounded as the listing's
// is (kMaxChainPages pages, kMaxDirectoriesPerPage directories under a page,
// kMaxListedEntries entries an IFD, kMaxValueBytes of one value decoded).
// A finding of the same code is listed at most kRepeatsListed times in one
// directory, the rest summed up in one more finding of that code.
inline constexpr int kRepeatsListed = 5;
// ...and at most kMaxFindingsPerCode times in the file, summaries included,
// the rest summed up in one last finding of the code.
inline constexpr std::size_t kMaxFindingsPerCode = 1000;
// Strips and tiles whose offsets and byte counts are checked, all images of the file together.
inline constexpr uint64_t kMaxBlocksChecked = 1u << 26;

// Every finding, never stopping at the first. A file that is not TIFF gives
// one error (header-bad, bigtiff-header-bad, no-ifd or ifd-beyond-eof).
// The result holds at most FindingCodes().size() * (kMaxFindingsPerCode + 1)
// findings. Read errors of the source end the check where they occur.
std::vector<Finding> CheckFile(ByteSource& file);
// The same over the structure already read from the file by ReadFileStructure,
// which is then not read again.
std::vector<Finding> CheckFile(ByteSource& file, const FileStructure& structure);

// The check under the options, with the count of every finding and the
// profiles the file meets; over the structure when one is given (read from
// the file otherwise).
CheckResult RunCheck(ByteSource& file, const CheckOptions& options, const FileStructure* structure = nullptr);

// The options' severities by code over findings made elsewhere (the data
// check's), as the check sets its own: a code left out is dropped.
void ApplySeverities(const CheckOptions& options, std::vector<Finding>& findings);

}  // namespace brellix
