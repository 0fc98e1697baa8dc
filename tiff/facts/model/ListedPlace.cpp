#include "tiff/facts/model/ListedPlace.h"

namespace brellix {

std::optional<PlaceNow> FindListedPlace(ByteSource& file, const ListedPlace& place) {
    auto now = ReadFileChain(file);
    if (!now || !(now->header.layout == place.layout)) return std::nullopt;
    const std::vector<uint64_t>& pages = now->chain.offsets;
    if (place.page < 1 || pages.size() < static_cast<std::size_t>(place.page) ||
        pages[static_cast<std::size_t>(place.page - 1)] != place.ifdOffset)
        return std::nullopt;
    if (!FollowDirectoryPath(file, place.layout, place.ifdOffset, place.path)) return std::nullopt;
    return PlaceNow{place.path.empty() ? place.ifdOffset : place.path.back().offset, std::move(now->chain)};
}

}  // namespace brellix
