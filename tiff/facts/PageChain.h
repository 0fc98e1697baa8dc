#pragma once
// The chain of IFDs of a file, one IFD a page, walked from the first IFD
// through each IFD's next-IFD offset.

#include <cstdint>
#include <optional>
#include <vector>

#include "tiff/facts/ByteSource.h"
#include "tiff/facts/TiffLayout.h"

namespace brellix {

// Why a chain of IFDs ended.
enum class ChainEnd : uint8_t {
    End,         // a next offset of 0
    Loop,        // a next offset already in the chain, or pointing at its own field
    Limit,       // the table of pages is full
    Outside,     // a next offset beyond the end of the file
    Unreadable,  // an entry count or a next offset reaching past the end of the file
};

// The name of a chain's end in the lister's JSON: "end", "loop", "limit", "outside", "unreadable".
const char* ChainEndName(ChainEnd end);

// The offsets of the IFDs seen so far, and the one question asked of them.
class VisitedOffsets {
public:
    // True when the offset was not seen before; it is seen from now on.
    bool FirstVisit(uint64_t offset);
    std::size_t Size() const { return offsets_.size(); }

private:
    std::vector<uint64_t> offsets_;  // kept sorted
};

// The most pages a chain has: the table of pages holds 255.
inline constexpr int kMaxPageCount = 255;

struct PageChain {
    std::vector<uint64_t> offsets;  // page 1 first
    ChainEnd end = ChainEnd::End;
};

// Walks the chain from `first` (which must be within the file): every IFD
// recorded is a page, at most maxPages of them. An IFD whose entry count or
// next offset cannot be read is recorded and ends the chain.
PageChain WalkPageChain(ByteSource& file, const TiffLayout& layout, uint64_t first, uint64_t fileSize, int maxPages);

// A TIFF file as it is now: its header, its size and its chain of pages.
struct FileChain {
    TiffHeader header;
    uint64_t size = 0;
    PageChain chain;
};

// Reads the header and walks the chain (at most kMaxPageCount pages); nothing
// when the file is not TIFF or its first IFD offset is 0 or beyond its end.
std::optional<FileChain> ReadFileChain(ByteSource& file);

}  // namespace brellix
