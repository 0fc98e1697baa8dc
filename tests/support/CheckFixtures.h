#pragma once
// Small images for the structure check's tests and fuzz seeds: each is valid
// as built, so that a test plants one fault in it.

#include <algorithm>
#include <functional>

#include "tests/support/TiffBytes.h"
#include "tiff/facts/read/ByteOrder.h"

namespace brellix::testing {

using Fields = std::vector<build::TiffField>;

// A built file with the offsets of its blobs and IFDs.
struct Built {
    Bytes bytes;
    std::vector<uint32_t> blobs;
    std::vector<uint32_t> ifds;
    bool bigEndian = false;

    // The position of the first entry of `tag` in IFD `ifd` (by its index), or 0.
    uint32_t Entry(std::size_t ifd, uint16_t tag) const {
        const uint32_t at = ifds[ifd];
        const uint16_t n = Read16(bytes.data() + at, bigEndian);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t entry = at + 2 + 12 * k;
            if (Read16(bytes.data() + entry, bigEndian) == tag) return entry;
        }
        return 0;
    }
    // Sets the next-IFD offset of IFD `ifd`.
    void SetNext(std::size_t ifd, uint32_t next) {
        const uint32_t at = ifds[ifd];
        build::Store32(bytes, at + 2 + 12 * Read16(bytes.data() + at, bigEndian), next, bigEndian);
    }
};

// Builds the blobs, then the pages `pages` makes from the blobs' offsets and
// the IFDs' offsets (all 0 on a first pass, to learn them). With `chained`
// set, only the first that many IFDs are pages; the others hang outside the
// chain, for pointers to reach.
inline Built BuildFile(bool bigEndian, std::vector<Bytes> blobs,
                       const std::function<std::vector<Fields>(const Built&)>& pages, std::size_t chained = 0) {
    Built built;
    built.bigEndian = bigEndian;
    for (int pass = 0; pass < 2; ++pass) {
        build::TiffBuilder b(bigEndian);
        built.blobs.clear();
        for (const Bytes& blob : blobs) built.blobs.push_back(b.AddBlob(blob));
        if (built.ifds.empty()) built.ifds.assign(16, 0);
        for (Fields& fields : pages(built)) b.AddPage(std::move(fields));
        built.bytes = b.Build();
        built.ifds = b.IfdOffsets();
    }
    if (chained > 0 && chained < built.ifds.size()) built.SetNext(chained - 1, 0);
    return built;
}

// An entry whose value field holds `value` in the file's byte order.
inline build::TiffField RawField(uint16_t tag, uint16_t type, uint32_t count, uint32_t value, bool bigEndian) {
    Bytes field(4);
    build::Store32(field, 0, value, bigEndian);
    return build::RawEntry(tag, type, count, field.data());
}

// The fields with `extra` put in tag order, each replacing a field of its tag.
inline Fields With(Fields f, const Fields& extra) {
    for (const build::TiffField& e : extra) {
        const auto at = std::find_if(f.begin(), f.end(), [&](const build::TiffField& x) { return x.tag >= e.tag; });
        if (at != f.end() && at->tag == e.tag) *at = e;
        else f.insert(at, e);
    }
    return f;
}

// The fields of an 8 × 4 image of 8-bit grey in one strip at `strip`, with
// every field TIFF 6.0 requires of it, and `extra`.
inline Fields GreyImage(uint32_t strip, const Fields& extra = {}) {
    return With({build::Short(256, {8}), build::Short(257, {4}), build::Short(258, {8}), build::Short(259, {1}),
                 build::Short(262, {1}), build::Long(273, {strip}), build::Short(277, {1}), build::Short(278, {4}),
                 build::Long(279, {32}), build::Rational(282, {{72, 1}}), build::Rational(283, {{72, 1}}),
                 build::Short(296, {2})},
                extra);
}

// Leaves out the fields of these tags.
inline Fields Without(Fields f, std::initializer_list<uint16_t> tags) {
    std::erase_if(f, [&](const build::TiffField& x) { return std::find(tags.begin(), tags.end(), x.tag) != tags.end(); });
    return f;
}

// A file of one grey page (its strip the first blob), with changes to its fields.
inline Built GreyFile(bool bigEndian, Fields extra = {}, std::vector<Bytes> moreBlobs = {}) {
    std::vector<Bytes> blobs{Bytes(32, 0x80)};
    blobs.insert(blobs.end(), moreBlobs.begin(), moreBlobs.end());
    return BuildFile(bigEndian, blobs, [&](const Built& b) { return std::vector<Fields>{GreyImage(b.blobs[0], extra)}; });
}

// A 32 × 16 image of 8-bit grey in two 16 × 16 tiles, the first blob.
inline Fields TiledImage(uint32_t tiles, const Fields& extra = {}) {
    const Fields tiled = With(Without(GreyImage(0), {273, 278, 279}),
                              {build::Short(256, {32}), build::Short(257, {16}), build::Short(322, {16}),
                               build::Short(323, {16}), build::Long(324, {tiles, tiles + 256}), build::Long(325, {256, 256})});
    return With(tiled, extra);
}

inline Built TiledFile(bool bigEndian, Fields extra = {}) {
    return BuildFile(bigEndian, {Bytes(512, 0x40)},
                     [&](const Built& b) { return std::vector<Fields>{TiledImage(b.blobs[0], extra)}; });
}

// A grey page whose Exif IFD holds the given fields (ExifVersion unless left out).
inline Built ExifFile(bool bigEndian, Fields exif = {build::Bytes(36864, 7, {'0', '2', '3', '2'})}) {
    return BuildFile(
        bigEndian, {Bytes(32, 0x80)},
        [&](const Built& b) {
            return std::vector<Fields>{GreyImage(b.blobs[0], {build::Long(34665, {b.ifds[1]})}), exif};
        },
        1);
}

// A file whose image data follows its IFDs, as a cloud-optimized layout has
// it: `pages` makes the pages' fields from where the data begins (the end of
// the IFDs and their values), and `data` bytes of 0x40 are put there. The
// blobs, when given, lie between the header and the first IFD.
inline Built DataAfterIfds(bool bigEndian, const std::function<std::vector<Fields>(uint32_t dataStart)>& pages,
                           std::size_t data, std::vector<Bytes> blobs = {}) {
    Built first = BuildFile(bigEndian, blobs, [&](const Built&) { return pages(0); });
    const auto start = static_cast<uint32_t>(first.bytes.size());
    Built built = BuildFile(bigEndian, blobs, [&](const Built&) { return pages(start); });
    built.bytes.resize(start + data, 0x40);
    return built;
}

}  // namespace brellix::testing
