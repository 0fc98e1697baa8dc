#pragma once
// The field type codes of an IFD entry: the twelve of TIFF 6.0, the IFD type
// of the Exif and TIFF/EP directories, and the 64-bit types of BigTIFF.

#include <cstdint>

namespace brellix {

enum FieldType : uint16_t {
    kTypeByte = 1,
    kTypeAscii = 2,
    kTypeShort = 3,
    kTypeLong = 4,
    kTypeRational = 5,
    kTypeSByte = 6,
    kTypeUndefined = 7,
    kTypeSShort = 8,
    kTypeSLong = 9,
    kTypeSRational = 10,
    kTypeFloat = 11,
    kTypeDouble = 12,
    kTypeIfd = 13,
    kTypeLong8 = 16,
    kTypeSLong8 = 17,
    kTypeIfd8 = 18,
};

// Bytes one value of a type takes (1, 2, 4 or 8); 0 for codes no standard defines.
constexpr uint32_t FieldTypeSize(uint16_t fieldType) {
    switch (fieldType) {
        case kTypeByte: case kTypeAscii: case kTypeSByte: case kTypeUndefined: return 1;
        case kTypeShort: case kTypeSShort: return 2;
        case kTypeLong: case kTypeSLong: case kTypeFloat: case kTypeIfd: return 4;
        case kTypeRational: case kTypeSRational: case kTypeDouble: case kTypeLong8: case kTypeSLong8: case kTypeIfd8: return 8;
        default: return 0;
    }
}

}  // namespace brellix
