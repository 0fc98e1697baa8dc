#include "tiff/ListedPlace.h"

namespace brellix {

std::optional<PlaceNow> FindListedPlace(ByteSource& file, const ListedPlace& place) {
    const uint64_t size = file.Size();
    uint8_t head[16];
    const auto header = ReadTiffHeader(head, file.ReadAt(0, head, sizeof head));
    if (!header || !(header->layout == place.layout) || header->firstIfd == 0 || header->firstIfd > size)
        return std::nullopt;
    PlaceNow now;
    now.chain = WalkPageChain(file, header->layout, header->firstIfd, size, kMaxPageCount);
    if (place.page < 1 || now.chain.offsets.size() < static_cast<std::size_t>(place.page) ||
        now.chain.offsets[static_cast<std::size_t>(place.page - 1)] != place.ifdOffset)
        return std::nullopt;
    if (!FollowDirectoryPath(file, header->layout, place.ifdOffset, place.path)) return std::nullopt;
    now.ifd = place.path.empty() ? place.ifdOffset : place.path.back().offset;
    return now;
}

}  // namespace brellix
