#include "tiff/facts/map/ByteMap.h"

namespace brellix {

std::vector<ByteRange> MapFile(const FileStructure& structure) {
    std::vector<ByteRange> all;
    all.reserve(structure.ranges.size() * 2 + 1);
    ForEachMapRange(structure, [&all](const ByteRange& r) { all.push_back(r); });
    return all;
}

}  // namespace brellix
