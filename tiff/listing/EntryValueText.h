#pragma once
// The decoded values of an entry as a person reads them, one at a time: the
// entry window and the lister's values column write them alike.

#include <cstddef>
#include <string>

#include "tiff/facts/read/EntryValues.h"

namespace brellix {

// How many values the list holds: its numbers, its rationals (pairs of
// numbers) or its strings; 0 when the values could not be decoded.
std::size_t ValueCount(const EntryValueList& values);

// Number k of the list (for rationals, numerators and denominators in turn)
// in decimal, signed when the kind is.
void AppendListNumber(std::string& out, const EntryValueList& values, std::size_t k);

// A real in its shortest exact decimal form, or "NaN", "Infinity", "-Infinity".
void AppendRealText(std::string& out, double value);

// Value i: a number, a rational as "n/d", a real as AppendRealText writes it,
// a string in double quotes with its control bytes shown as "\xNN".
void AppendValueText(std::string& out, const EntryValueList& values, std::size_t i);

}  // namespace brellix
