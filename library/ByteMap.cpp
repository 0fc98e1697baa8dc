#include "brellix/ByteMap.h"

#include "brellix/File.h"
#include "library/Internals.h"
#include "library/SameEnums.h"
#include "tiff/facts/map/ByteMap.h"

namespace brellix::api {
namespace {

using detail::MapData;
using detail::MapItem;

const brellix::ByteRange* ClaimedRange(const MapData& map, std::size_t index) {
    const MapItem& item = map.items[index];
    return item.range == MapItem::kUnused ? nullptr : &map.file->structure.ranges[item.range];
}

}  // namespace

const char* name(RangeKind kind) noexcept { return RangeKindName(detail::As<brellix::RangeKind>(kind)); }

ByteRange::ByteRange(std::shared_ptr<const MapData> data, std::size_t index) : data_(std::move(data)), index_(index) {}

uint64_t ByteRange::start() const { return data_->items[index_].start; }

uint64_t ByteRange::end() const { return data_->items[index_].end; }

RangeKind ByteRange::kind() const {
    const brellix::ByteRange* r = ClaimedRange(*data_, index_);
    return r ? detail::As<RangeKind>(r->kind) : RangeKind::Unused;
}

std::optional<uint64_t> ByteRange::ifd() const {
    const brellix::ByteRange* r = ClaimedRange(*data_, index_);
    return r ? r->ifd : std::nullopt;
}

std::optional<uint16_t> ByteRange::tag() const {
    const brellix::ByteRange* r = ClaimedRange(*data_, index_);
    return r ? r->tag : std::nullopt;
}

uint64_t ByteRange::claims() const {
    const brellix::ByteRange* r = ClaimedRange(*data_, index_);
    return r ? r->claims : 0;
}

uint64_t ByteRange::first() const {
    const brellix::ByteRange* r = ClaimedRange(*data_, index_);
    return r ? r->first : 0;
}

uint32_t ByteRange::blocks() const {
    const brellix::ByteRange* r = ClaimedRange(*data_, index_);
    return r ? r->blocks : 0;
}

ByteMap::ByteMap(std::shared_ptr<const MapData> data) : data_(std::move(data)) {}

const std::string& ByteMap::file() const { return data_->file->source->name; }

uint64_t ByteMap::size() const { return data_->file->structure.size; }

bool ByteMap::complete() const { return !data_->file->structure.rangesCut; }

std::size_t ByteMap::rangeCount() const { return data_->items.size(); }

ByteRange ByteMap::range(std::size_t index) const {
    if (index >= rangeCount())
        throw std::out_of_range("range " + std::to_string(index) + " of " + std::to_string(rangeCount()));
    return detail::Access::Make<ByteRange>(data_, index);
}

std::vector<ByteRange> ByteMap::ranges() const {
    std::vector<ByteRange> all;
    all.reserve(rangeCount());
    for (std::size_t i = 0; i < rangeCount(); ++i) all.push_back(detail::Access::Make<ByteRange>(data_, i));
    return all;
}

ByteMap File::map() const {
    auto map = std::make_shared<MapData>();
    map->file = data_;
    {
        std::lock_guard<std::mutex> hold(data_->source->lock);
        const brellix::FileStructure& structure = data_->WithRanges();
        detail::RefuseShrunk(*data_->source, "its map is left out");
        map->items.reserve(structure.ranges.size() * 2 + 1);
        ForEachMapRange(structure, [&](const brellix::ByteRange& r) {
            // Claimed ranges are the structure's own; the unused bytes between them are made for the visit.
            const bool claimed = r.kind != brellix::RangeKind::Unused;
            const auto index = claimed ? static_cast<uint32_t>(&r - structure.ranges.data()) : MapItem::kUnused;
            map->items.push_back(MapItem{r.start, r.end, index});
        });
    }
    return detail::Access::Make<ByteMap>(std::move(map));
}

}  // namespace brellix::api
