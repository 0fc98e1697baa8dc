#include "tiff/EntryValue.h"

#include <algorithm>

#include "tiff/ByteSwap.h"

namespace brellix {

uint32_t FieldTypeSize(uint16_t fieldType) {
    switch (fieldType) {
        case 1: case 2: case 6: case 7: return 1;   // BYTE, ASCII, SBYTE, UNDEFINED
        case 3: case 8: return 2;                   // SHORT, SSHORT
        case 5: case 10: case 12: return 8;         // RATIONAL, SRATIONAL, DOUBLE
        default: return 4;                          // LONG, SLONG, FLOAT, unknown codes
    }
}

bool ValueFitsInEntry(uint16_t fieldType, uint32_t count) {
    return static_cast<uint64_t>(FieldTypeSize(fieldType)) * count <= 4;
}

uint32_t InlineValueNumber(const std::array<uint8_t, 4>& field, uint16_t fieldType, uint32_t count, bool bigEndian) {
    std::array<uint8_t, 4> le = field;
    const uint32_t size = FieldTypeSize(fieldType);
    if (bigEndian && size > 1) {
        // Reverse each value's bytes in place; bytes after the last value stay as stored.
        const uint32_t values = std::min<uint32_t>(count, 4 / size);
        for (uint32_t v = 0; v < values; ++v) std::reverse(le.begin() + v * size, le.begin() + (v + 1) * size);
    }
    return Le32(le.data());
}

}  // namespace brellix
