#pragma once
// Writes small TIFF files in memory, in either byte order: the sample file,
// test fixtures, benchmark inputs and fuzz seeds are all made with it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brellix::build {

// One IFD entry as it should be written. Values are given as numbers and
// written in the file's byte order; `raw` bypasses that for hostile fixtures.
struct TiffField {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::vector<uint32_t> elements;  // one per byte, short or long; two per rational
    bool raw = false;                // when set, `rawField` is the value field as stored
    uint8_t rawField[4] = {0, 0, 0, 0};
    std::vector<std::size_t> pointsTo;  // directories (of AddDirectory) whose offsets are the values
};

TiffField Ascii(uint16_t tag, const std::string& text);  // adds the terminating NUL
TiffField Bytes(uint16_t tag, uint16_t type, const std::vector<uint8_t>& bytes);
TiffField Short(uint16_t tag, std::vector<uint32_t> values);
TiffField Long(uint16_t tag, std::vector<uint32_t> values);
TiffField Rational(uint16_t tag, std::vector<std::pair<uint32_t, uint32_t>> values);
// An entry whose 4-byte value field holds exactly the given bytes.
TiffField RawEntry(uint16_t tag, uint16_t type, uint32_t count, const uint8_t field[4]);
// DOUBLE values, written in the file's byte order.
TiffField Doubles(uint16_t tag, std::vector<double> values);
// An entry (LONG, or IFD with type 13) whose values are the offsets of
// directories added with AddDirectory.
TiffField Pointer(uint16_t tag, std::vector<std::size_t> directories, uint16_t type = 4);

class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian = false) : bigEndian_(bigEndian) {}

    // Places bytes right after the header (in the order added); returns their offset.
    uint32_t AddBlob(std::vector<uint8_t> bytes);

    // Adds a page: its IFD follows the blobs and earlier pages, its values after it.
    void AddPage(std::vector<TiffField> fields);

    // Adds a directory that entries point to (see Pointer), written after the
    // pages; `next`, when given, is the directory its next offset leads to.
    // Returns its number for Pointer.
    std::size_t AddDirectory(std::vector<TiffField> fields, std::optional<std::size_t> next = std::nullopt);

    std::vector<uint8_t> Build();

    // Offsets of the IFDs written by the last Build, page 1 first.
    const std::vector<uint32_t>& IfdOffsets() const { return ifdOffsets_; }

private:
    // Where a directory's offset is to be written once it is known.
    struct Patch {
        std::size_t at;
        std::size_t directory;
    };
    // Writes an IFD at the end of `out` with its values after it; returns its offset.
    std::size_t WriteIfd(std::vector<uint8_t>& out, const std::vector<TiffField>& fields, std::vector<Patch>& patches) const;
    void Put16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) const;
    void Put32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) const;
    std::vector<uint8_t> Encode(const TiffField& field) const;

    bool bigEndian_;
    std::vector<std::vector<uint8_t>> blobs_;
    std::vector<std::vector<TiffField>> pages_;
    struct Directory {
        std::vector<TiffField> fields;
        std::optional<std::size_t> next;
    };
    std::vector<Directory> directories_;
    std::vector<uint32_t> ifdOffsets_;
};

// Stores 16- and 32-bit numbers into a byte buffer in a given byte order.
void Store16(std::vector<uint8_t>& out, std::size_t at, uint32_t v, bool bigEndian);
void Store32(std::vector<uint8_t>& out, std::size_t at, uint32_t v, bool bigEndian);

// A small valid multi-page TIFF with grey images and ASCII, RATIONAL and SHORT
// entries on every page.
std::vector<uint8_t> SampleTiff(bool bigEndian = false);

// A page (with an XMP packet) that points to directories of every kind: SubIFDs (the first with
// another chained after it), an Exif IFD with an Interoperability IFD, a GPS
// IFD, and GeoTIFF keys with their double and text parameters.
std::vector<uint8_t> DirectoriesTiff(bool bigEndian = false);

// A page of `entries` entries mixing out-of-line ASCII, RATIONAL and SHORT values.
std::vector<uint8_t> LargePageTiff(uint32_t entries, bool bigEndian = false);

}  // namespace brellix::build
