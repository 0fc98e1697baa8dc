#pragma once
// What every byte of a file is: the ranges its structure claims (the header,
// the directories, the values outside their entries, the strips, tiles and
// JPEG data) and the unused bytes between them, which together cover the
// file exactly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brellix/Export.h"

namespace brellix::api {

namespace detail {
struct MapData;
struct Access;
}  // namespace detail

enum class RangeKind : uint8_t { Header, Ifd, Value, Strip, Tile, Unused, Jpeg };

// "header", "ifd", "value", "strip", "tile", "unused", "jpeg".
BRELLIX_API const char* name(RangeKind kind) noexcept;

class BRELLIX_API ByteRange {
public:
    uint64_t start() const;
    uint64_t end() const;  // one past the last byte
    RangeKind kind() const;
    // The offset of the directory that claims the bytes (the first, when
    // several do), and the tag of its entry that does; nothing for the header
    // and unused bytes.
    std::optional<uint64_t> ifd() const;
    std::optional<uint16_t> tag() const;
    // How many claims each byte has: 2 or more where the very same bytes are
    // claimed again as the same kind; 0 for unused bytes.
    uint64_t claims() const;
    // Strips and tiles: the index of the range's first block, from 0, and how
    // many blocks lying end to end it holds; 0 for other kinds.
    uint64_t first() const;
    uint32_t blocks() const;

private:
    ByteRange(std::shared_ptr<const detail::MapData> data, std::size_t index);
    std::shared_ptr<const detail::MapData> data_;
    std::size_t index_ = 0;
    friend struct detail::Access;
};

class BRELLIX_API ByteMap {
public:
    // The source's name ("file") and size.
    const std::string& file() const;
    uint64_t size() const;
    // False when the file claims more ranges than the map keeps (a bound
    // against hostile files): the ranges after the bound are unused bytes.
    bool complete() const;
    // The ranges sorted by start; claimed ones may overlap one another,
    // unused ones overlap nothing.
    std::size_t rangeCount() const;
    ByteRange range(std::size_t index) const;
    std::vector<ByteRange> ranges() const;

private:
    explicit ByteMap(std::shared_ptr<const detail::MapData> data);
    std::shared_ptr<const detail::MapData> data_;
    friend struct detail::Access;
};

}  // namespace brellix::api
