// Reads a file's model and holds its map and its byte owner to their
// promises: the map covers the file exactly, in order; every claimed range
// lies in the file and names a directory of the model; every overlap is two
// ranges truly over each other; the bounds hold; and a byte's owner is a
// directory of the model, its entry one of that directory's entries.
#include "fuzz/FuzzInput.h"
#include "tiff/facts/map/ByteMap.h"
#include "tiff/facts/map/ByteOwner.h"
#include "tiff/facts/model/FileStructure.h"

using namespace brellix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    MemoryByteSource file(data, size);
    constexpr ModelBounds bounds{1u << 12, 1u << 10};  // small, so that the fuzzer reaches them
    const auto model = ReadFileStructure(file, bounds);
    if (!model) return 0;
    BRELLIX_FUZZ_CHECK(model->ranges.size() <= bounds.ranges);
    BRELLIX_FUZZ_CHECK(model->overlaps.size() <= kMaxOverlaps);
    for (const ByteRange& r : model->ranges) {
        BRELLIX_FUZZ_CHECK(r.start < r.end && r.end <= size && r.claims >= 1);
        BRELLIX_FUZZ_CHECK(r.kind == RangeKind::Header ||
                           (r.directory >= 0 && static_cast<std::size_t>(r.directory) < model->directories.size()));
    }
    for (const RangeOverlap& o : model->overlaps) {
        const ByteRange& a = model->ranges.at(o.earlier);
        const ByteRange& b = model->ranges.at(o.later);
        BRELLIX_FUZZ_CHECK(o.earlier < o.later && a.start <= b.start && b.start < a.end);
    }
    const std::vector<ByteRange> map = MapFile(*model);
    uint64_t covered = 0;
    for (std::size_t i = 0; i < map.size(); ++i) {
        BRELLIX_FUZZ_CHECK(i == 0 || map[i - 1].start <= map[i].start);
        if (map[i].kind == RangeKind::Unused) BRELLIX_FUZZ_CHECK(map[i].start == covered);
        BRELLIX_FUZZ_CHECK(map[i].start <= covered);  // nothing left between the ranges
        covered = std::max(covered, map[i].end);
    }
    BRELLIX_FUZZ_CHECK(covered == size);
    const TiffLayout& layout = model->header.layout;
    for (uint64_t at = 0; at < size; at += 1 + size / 64) {
        const auto owner = OwnerOfByte(*model, at);
        if (!owner) continue;
        BRELLIX_FUZZ_CHECK(owner->directory < model->directories.size());
        if (!owner->entryPosition) continue;
        const DirectoryFacts& d = model->directories[owner->directory];
        const uint64_t first = layout.EntryPosition(d.offset, 0);
        BRELLIX_FUZZ_CHECK(*owner->entryPosition >= first && (*owner->entryPosition - first) % layout.EntrySize() == 0);
        BRELLIX_FUZZ_CHECK((*owner->entryPosition - first) / layout.EntrySize() < d.availableCount);
    }
    return 0;
}
