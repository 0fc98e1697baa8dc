#include "tiff/facts/read/EntryValues.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/FieldType.h"

namespace brellix {
namespace {

ValueKind KindOf(uint16_t fieldType) {
    switch (fieldType) {
        case kTypeSByte: case kTypeSShort: case kTypeSLong: case kTypeSLong8: return ValueKind::Signed;
        case kTypeRational: return ValueKind::Rational;
        case kTypeSRational: return ValueKind::SignedRational;
        case kTypeFloat: case kTypeDouble: return ValueKind::Real;
        case kTypeAscii: return ValueKind::Text;
        default: return ValueKind::Unsigned;
    }
}

// One number of `size` bytes in the file's order, sign-extended when signed.
uint64_t ReadNumber(const uint8_t* p, uint32_t size, bool bigEndian, bool isSigned) {
    switch (size) {
        case 1: return isSigned ? static_cast<uint64_t>(static_cast<int8_t>(p[0])) : p[0];
        case 2: {
            const uint16_t v = Read16(p, bigEndian);
            return isSigned ? static_cast<uint64_t>(static_cast<int16_t>(v)) : v;
        }
        case 4: {
            const uint32_t v = Read32(p, bigEndian);
            return isSigned ? static_cast<uint64_t>(static_cast<int32_t>(v)) : v;
        }
        default: return Read64(p, bigEndian);
    }
}

void SplitStrings(const std::vector<uint8_t>& bytes, std::vector<std::string>& strings) {
    std::size_t end = bytes.size();
    if (end > 0 && bytes[end - 1] == 0) --end;  // the terminating NUL ends the last string
    if (bytes.empty()) return;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= end; ++i) {
        if (i == end || bytes[i] == 0) {
            strings.emplace_back(reinterpret_cast<const char*>(bytes.data()) + start, i - start);
            start = i + 1;
        }
    }
}

}  // namespace

double EntryValueList::Real(std::size_t i) const { return std::bit_cast<double>(numbers[i]); }

void ReadEntryValues(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry, uint64_t entryPosition,
                     EntryValueList& out) {
    out.kind = ValueKind::None;
    out.numbers.clear();
    out.strings.clear();
    out.bytes.clear();
    out.truncated = false;
    out.error = nullptr;
    const bool inside = ValueFitsInEntry(entry, layout);
    out.valuePosition = ValuePosition(entry, entryPosition, layout);

    const uint32_t size = DecodedValueSize(entry.FieldType, layout);
    if (size == 0) {
        out.error = "unknown type";
        return;
    }
    // Whole values only, and no more of them than kMaxValueBytes hold.
    const uint64_t maxCount = kMaxValueBytes / size;
    const uint64_t count = entry.Count < maxCount ? entry.Count : maxCount;
    out.truncated = count < entry.Count;
    const std::size_t length = static_cast<std::size_t>(count * size);
    if (inside) {
        out.bytes.assign(entry.ValueField.begin(), entry.ValueField.begin() + static_cast<std::ptrdiff_t>(length));
    } else {
        // All the values must lie in the file, also those beyond the part decoded.
        const uint64_t fileSize = file.Size();
        const bool fits = entry.Count <= (UINT64_MAX / size) && out.valuePosition <= fileSize &&
                          entry.Count * size <= fileSize - out.valuePosition;
        out.bytes.resize(length);
        if (!fits || file.ReadAt(out.valuePosition, out.bytes.data(), length) != length) {
            out.bytes.clear();
            out.truncated = false;
            out.error = "outside the file";
            return;
        }
    }

    out.kind = KindOf(entry.FieldType);
    if (out.kind == ValueKind::Text) {
        SplitStrings(out.bytes, out.strings);
        return;
    }
    const bool isSigned = out.kind == ValueKind::Signed || out.kind == ValueKind::SignedRational;
    const bool pairs = out.kind == ValueKind::Rational || out.kind == ValueKind::SignedRational;
    const uint32_t part = pairs ? 4 : size;
    out.numbers.reserve(length / part);
    for (std::size_t at = 0; at + part <= length; at += part) {
        const uint8_t* p = out.bytes.data() + at;
        if (entry.FieldType == kTypeFloat) {
            out.numbers.push_back(std::bit_cast<uint64_t>(static_cast<double>(std::bit_cast<float>(Read32(p, layout.bigEndian)))));
        } else {
            out.numbers.push_back(ReadNumber(p, part, layout.bigEndian, isSigned));
        }
    }
}

bool HoldsUnsignedNumbers(uint16_t type, const TiffLayout& layout) {
    return type == kTypeByte || type == kTypeShort || type == kTypeLong || type == kTypeIfd ||
           (layout.IsBig() && (type == kTypeLong8 || type == kTypeIfd8));
}

namespace {

// The bytes of values [first, first + n) of the entry into `scratch`; false
// when they do not all lie in the file. `size` is the bytes of one value.
bool ValueBytes(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry, uint64_t first, uint64_t n,
                uint64_t size, std::vector<uint8_t>& scratch) {
    if (ValueFitsInEntry(entry, layout)) {
        scratch.assign(entry.ValueField.begin() + static_cast<std::ptrdiff_t>(first * size),
                       entry.ValueField.begin() + static_cast<std::ptrdiff_t>((first + n) * size));
        return true;
    }
    // Within the file, counted so that no product can overflow.
    const uint64_t fileSize = file.Size();
    if (entry.ValueOffset > fileSize) return false;
    const uint64_t room = (fileSize - entry.ValueOffset) / size;
    if (first > room || n > room - first) return false;
    scratch.resize(static_cast<std::size_t>(n * size));
    return file.ReadAt(entry.ValueOffset + first * size, scratch.data(), scratch.size()) == scratch.size();
}

}  // namespace

bool ReadUnsignedValues(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry, uint64_t first, uint64_t n,
                        std::vector<uint8_t>& scratch, std::vector<uint64_t>& out) {
    out.clear();
    if (!HoldsUnsignedNumbers(entry.FieldType, layout) || first > entry.Count || n > entry.Count - first) return false;
    if (n == 0) return true;
    const uint64_t size = DecodedValueSize(entry.FieldType, layout);
    if (!ValueBytes(file, layout, entry, first, n, size, scratch)) return false;
    out.reserve(static_cast<std::size_t>(n));
    const bool big = layout.bigEndian;
    for (std::size_t at = 0; at < scratch.size(); at += size) {
        const uint8_t* p = scratch.data() + at;
        out.push_back(size == 1 ? p[0] : size == 2 ? Read16(p, big) : size == 4 ? Read32(p, big) : Read64(p, big));
    }
    return true;
}

bool HoldsIntegers(uint16_t type, const TiffLayout& layout) {
    return HoldsUnsignedNumbers(type, layout) || type == kTypeSByte || type == kTypeSShort || type == kTypeSLong ||
           (layout.IsBig() && type == kTypeSLong8);
}

bool ReadIntegerValues(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry, uint64_t first, uint64_t n,
                       std::vector<uint8_t>& scratch, std::vector<int64_t>& out) {
    out.clear();
    if (!HoldsIntegers(entry.FieldType, layout) || first > entry.Count || n > entry.Count - first) return false;
    if (n == 0) return true;
    const uint32_t size = DecodedValueSize(entry.FieldType, layout);
    if (!ValueBytes(file, layout, entry, first, n, size, scratch)) return false;
    const bool isSigned = KindOf(entry.FieldType) == ValueKind::Signed;
    out.reserve(static_cast<std::size_t>(n));
    for (std::size_t at = 0; at < scratch.size(); at += size)
        out.push_back(static_cast<int64_t>(ReadNumber(scratch.data() + at, size, layout.bigEndian, isSigned)));
    return true;
}

}  // namespace brellix
