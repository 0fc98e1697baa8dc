#pragma once
// Why the first bytes of a file are no TIFF header, in words that name the
// bytes: "bytes 0-1 are 'PK', not 'II' or 'MM'".

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

enum class HeaderFault : uint8_t {
    None,              // a TIFF or BigTIFF header with a first IFD inside the file
    Empty,             // no bytes at all
    Short,             // fewer bytes than a header
    Mark,              // bytes 0-1 are neither "II" nor "MM"
    Version,           // the version is neither 42 nor 43
    BigTiffFields,     // a BigTIFF header whose offset size is not 8 or whose reserved field is not 0
    FirstIfdZero,      // the first IFD offset is 0
    FirstIfdOutside,   // the first IFD offset lies beyond the end of the file
};

struct HeaderDiagnosis {
    HeaderFault fault = HeaderFault::None;
    std::string reason;     // empty for None
    uint64_t position = 0;  // the first byte at fault
};

// What a refused file is, in words the lister, the window and the library
// share: "a TIFF file cut short: …" for a sound header whose first IFD lies
// beyond the end (the rest of the file is missing), "not a TIFF file: …"
// otherwise; and the lister's JSON error code for it, "cut-short" or "not-tiff".
std::string RefusalText(const HeaderDiagnosis& why);
const char* RefusalCode(const HeaderDiagnosis& why);

// The first bytes of a file as read once: what they are, and what they say.
struct HeaderReading {
    std::array<uint8_t, 16> bytes{};  // the first 16 bytes, or as many as the file has
    std::size_t got = 0;
    // The layout when the mark and the version are those of a TIFF or BigTIFF
    // header and the whole header is in the file; its first IFD offset with it.
    std::optional<TiffLayout> layout;
    uint64_t firstIfd = 0;
    HeaderDiagnosis diagnosis;  // None when the file is TIFF and its first IFD lies inside it
};

// Reads and judges the header: the one place where a file's first bytes are taken apart.
HeaderReading ReadHeader(ByteSource& file);

// The diagnosis alone.
HeaderDiagnosis DiagnoseHeader(ByteSource& file);

// A number with its thousands grouped by commas: "9,000,000".
std::string GroupedNumber(uint64_t value);

}  // namespace brellix
