#include "tiff/facts/read/PageChain.h"

#include <algorithm>

#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix {

const char* ChainEndName(ChainEnd end) {
    switch (end) {
        case ChainEnd::End: return "end";
        case ChainEnd::Loop: return "loop";
        case ChainEnd::Limit: return "limit";
        case ChainEnd::Outside: return "outside";
        case ChainEnd::Unreadable: return "unreadable";
    }
    return "end";
}

bool VisitedOffsets::Contains(uint64_t offset) const {
    // Beyond every ascending offset and with none out of order: a step forward, as most are.
    if (others_.empty() && (ascending_.empty() || offset > ascending_.back())) return false;
    return std::binary_search(ascending_.begin(), ascending_.end(), offset) || others_.count(offset) != 0;
}

bool VisitedOffsets::FirstVisit(uint64_t offset) {
    if (others_.empty() && (ascending_.empty() || offset > ascending_.back())) {
        ascending_.push_back(offset);
        return true;
    }
    if (Contains(offset)) return false;
    others_.insert(offset);
    return true;
}

bool PageChain::HasPage(uint64_t offset) const { return visited.Contains(offset); }

PageChain WalkPageChain(ByteSource& file, const TiffLayout& layout, uint64_t first, uint64_t fileSize,
                        int32_t maxPages) {
    PageChain chain;
    uint64_t position = first;
    while (true) {
        if (chain.offsets.size() >= static_cast<std::size_t>(maxPages)) {
            chain.end = ChainEnd::Limit;
            break;
        }
        chain.visited.FirstVisit(position);
        chain.offsets.push_back(position);
        uint8_t field[8];
        if (file.ReadAt(position, field, layout.CountSize()) != layout.CountSize()) {
            chain.end = ChainEnd::Unreadable;
            break;
        }
        const uint64_t nextField = layout.NextFieldPosition(position, layout.ReadCount(field));
        if (file.ReadAt(nextField, field, layout.OffsetSize()) != layout.OffsetSize()) {
            chain.end = ChainEnd::Unreadable;
            break;
        }
        const uint64_t next = layout.ReadOffset(field);
        if (next == 0) {
            chain.end = ChainEnd::End;
            break;
        }
        // Back to an IFD of the chain, or onto the very field that points on.
        if (next == nextField || chain.visited.Contains(next)) {
            chain.end = ChainEnd::Loop;
            break;
        }
        if (next > fileSize) {
            chain.end = ChainEnd::Outside;
            break;
        }
        position = next;
    }
    return chain;
}

std::optional<FileChain> ReadFileChain(ByteSource& file) {
    const HeaderReading header = ReadHeader(file);
    if (header.diagnosis.fault != HeaderFault::None) return std::nullopt;
    const uint64_t size = file.Size();
    return FileChain{{*header.layout, header.firstIfd}, size, WalkPageChain(file, *header.layout, header.firstIfd, size)};
}

}  // namespace brellix
