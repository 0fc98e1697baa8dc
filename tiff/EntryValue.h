#pragma once
// Where an entry's values live and what number its value field stands for.

#include <array>
#include <cstdint>

namespace brellix {

// Bytes one value of a field type takes: 1, 2, 4 or 8; unknown codes count as 4.
uint32_t FieldTypeSize(uint16_t fieldType);

// True when Count values of the type fit in the entry's 4-byte value field,
// so that the field holds the values themselves rather than their offset.
bool ValueFitsInEntry(uint16_t fieldType, uint32_t count);

// The number the value field of a fitting entry stands for: each value decoded
// in the file's byte order, composed as a little-endian reading of the field
// would compose it. A file and its byte-swapped twin thus give the same number;
// for a little-endian file it is the field read as one 32-bit number.
uint32_t InlineValueNumber(const std::array<uint8_t, 4>& field, uint16_t fieldType, uint32_t count, bool bigEndian);

}  // namespace brellix
