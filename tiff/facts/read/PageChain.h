#pragma once
// The chain of IFDs of a file, one IFD a page, walked from the first IFD
// through each IFD's next-IFD offset.

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// Why a chain of IFDs ended.
enum class ChainEnd : uint8_t {
    End,         // a next offset of 0
    Loop,        // a next offset already in the chain, or pointing at its own field
    Limit,       // kMaxChainPages pages were read and the chain goes on
    Outside,     // a next offset beyond the end of the file
    Unreadable,  // an entry count or a next offset reaching past the end of the file
};

// The name of a chain's end in the lister's JSON: "end", "loop", "limit", "outside", "unreadable".
const char* ChainEndName(ChainEnd end);

// The offsets of the IFDs seen so far, and the one question asked of them:
// have we been here. Offsets that come in ascending order, as most writers
// place their IFDs, cost one slot of a sorted array each; the others go to a
// hash set.
class VisitedOffsets {
public:
    // True when the offset was not seen before; it is seen from now on.
    bool FirstVisit(uint64_t offset);
    bool Contains(uint64_t offset) const;
    std::size_t Size() const { return ascending_.size() + others_.size(); }

private:
    std::vector<uint64_t> ascending_;
    std::unordered_set<uint64_t> others_;
};

// The most pages a chain is read to: a bound against hostile files only, far
// above the thousands of pages of fax archives, document scans and
// microscopy stacks. A chain that goes on beyond it ends with ChainEnd::Limit.
inline constexpr int32_t kMaxChainPages = 10'000'000;

struct PageChain {
    std::vector<uint64_t> offsets;  // page 1 first
    ChainEnd end = ChainEnd::End;
    VisitedOffsets visited;         // the offsets, for the question whether an IFD is a page

    // True when `offset` is the IFD of one of the pages.
    bool HasPage(uint64_t offset) const;
};

// Walks the chain from `first` (which must be within the file): every IFD
// recorded is a page, at most maxPages of them. An IFD whose entry count or
// next offset cannot be read is recorded and ends the chain.
PageChain WalkPageChain(ByteSource& file, const TiffLayout& layout, uint64_t first, uint64_t fileSize,
                        int32_t maxPages = kMaxChainPages);

// A TIFF file as it is now: its header, its size and its chain of pages.
struct FileChain {
    TiffHeader header;
    uint64_t size = 0;
    PageChain chain;
};

// Reads the header and walks the chain; nothing when the file is not TIFF or
// its first IFD offset is 0 or beyond its end.
std::optional<FileChain> ReadFileChain(ByteSource& file);

}  // namespace brellix
