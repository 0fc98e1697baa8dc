#pragma once
// The decoded values of an entry as the lister writes them: a JSON array, or
// a short text for the table's last column.

#include <string>

#include "tiff/facts/read/EntryValues.h"

namespace brellix::cli {

// Appends `"values": [...]` (numbers, [numerator, denominator] pairs, strings,
// "NaN", "Infinity" and "-Infinity" for reals JSON cannot hold), or `"values": null, "error": "..."`, and
// `"truncated": true` when the values were cut.
void AppendJsonValues(std::string& out, const EntryValueList& values);

// The first 16 values joined by ", ", then "… N more" when there are more:
// rationals as n/d, strings quoted with their control bytes visible, an error
// in parentheses.
std::string ValuesColumnText(const EntryValueList& values, uint64_t count);

}  // namespace brellix::cli
