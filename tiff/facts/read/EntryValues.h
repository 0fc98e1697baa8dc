#pragma once
// Every value of an IFD entry, decoded by its field type: what the listing's
// single "Value" cell cannot show (arrays, all rationals, floats, every string).

#include <cstdint>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// The most bytes of an entry's values that are decoded: 64 KiB.
inline constexpr uint64_t kMaxValueBytes = 64 * 1024;

enum class ValueKind : uint8_t {
    Unsigned,        // BYTE, UNDEFINED, SHORT, LONG, IFD, LONG8, IFD8
    Signed,          // SBYTE, SSHORT, SLONG, SLONG8
    Rational,        // RATIONAL: numerator and denominator, unsigned
    SignedRational,  // SRATIONAL
    Real,            // FLOAT, DOUBLE
    Text,            // ASCII
    None,            // the values could not be decoded: see error
};

struct EntryValueList {
    ValueKind kind = ValueKind::None;
    // Unsigned and Signed: one number each (Signed as its two's complement);
    // Rational and SignedRational: numerator and denominator in turn; Real:
    // the bits of a double.
    std::vector<uint64_t> numbers;
    std::vector<std::string> strings;  // Text: the NUL-separated strings
    uint64_t valuePosition = 0;        // where the values are: in the entry, or at its offset
    std::vector<uint8_t> bytes;        // the values' bytes as stored, at most kMaxValueBytes
    bool truncated = false;            // more values than kMaxValueBytes hold
    const char* error = nullptr;       // "outside the file", "unknown type"; set with kind None

    double Real(std::size_t i) const;
    int64_t SignedNumber(std::size_t i) const { return static_cast<int64_t>(numbers[i]); }
};

// Reads and decodes the values of the entry found at `entryPosition`. The
// list is reused: what it held is replaced.
void ReadEntryValues(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry, uint64_t entryPosition,
                     EntryValueList& out);

// Whether the entry's type holds unsigned integers: BYTE, SHORT, LONG and IFD,
// and in BigTIFF LONG8 and IFD8.
bool HoldsUnsignedNumbers(uint16_t type, const TiffLayout& layout);

// Values [first, first + n) of an entry of unsigned integers, such as strip
// offsets or byte counts, into `out` (replacing what it held), read through
// `scratch`; false when the type holds no such numbers or those values do
// not all lie in the file.
bool ReadUnsignedValues(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry, uint64_t first, uint64_t n,
                        std::vector<uint8_t>& scratch, std::vector<uint64_t>& out);

// Whether the entry's type holds integers, signed or not: those of
// HoldsUnsignedNumbers, and SBYTE, SSHORT, SLONG and in BigTIFF SLONG8.
bool HoldsIntegers(uint16_t type, const TiffLayout& layout);

// Values [first, first + n) of an entry of any integer type, as readers take
// them whatever the type (an SSHORT 3 is 3), into `out`; false when the type
// holds no integers or those values do not all lie in the file.
bool ReadIntegerValues(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry, uint64_t first, uint64_t n,
                       std::vector<uint8_t>& scratch, std::vector<int64_t>& out);

}  // namespace brellix
