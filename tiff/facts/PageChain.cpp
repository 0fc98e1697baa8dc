#include "tiff/facts/PageChain.h"

#include <algorithm>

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

bool VisitedOffsets::FirstVisit(uint64_t offset) {
    const auto at = std::lower_bound(offsets_.begin(), offsets_.end(), offset);
    if (at != offsets_.end() && *at == offset) return false;
    offsets_.insert(at, offset);
    return true;
}

PageChain WalkPageChain(ByteSource& file, const TiffLayout& layout, uint64_t first, uint64_t fileSize, int maxPages) {
    PageChain chain;
    VisitedOffsets visited;
    uint64_t position = first;
    while (true) {
        if (static_cast<int>(chain.offsets.size()) >= maxPages) {
            chain.end = ChainEnd::Limit;
            break;
        }
        visited.FirstVisit(position);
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
        if (next == nextField || !visited.FirstVisit(next)) {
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
    const uint64_t size = file.Size();
    uint8_t head[16];
    const auto header = ReadTiffHeader(head, file.ReadAt(0, head, sizeof head));
    if (!header || header->firstIfd == 0 || header->firstIfd > size) return std::nullopt;
    return FileChain{*header, size, WalkPageChain(file, header->layout, header->firstIfd, size, kMaxPageCount)};
}

}  // namespace brellix
