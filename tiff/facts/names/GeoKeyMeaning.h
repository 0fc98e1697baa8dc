#pragma once
// What the GeoKey directory (tag 34735) means: a table of its keys with their
// names and values, from the SHORT list itself, GeoDoubleParams or
// GeoAsciiParams, coded values by name.

#include <cstdint>
#include <string>

#include "tiff/facts/names/ValueMeaning.h"
#include "tiff/facts/read/EntryValues.h"

namespace brellix::meaning {

// One line for the directory's header, then one a key; a key whose value lies
// outside its parameters says where it would be.
std::string GeoKeyDirectory(const EntryValueList& v, DirectoryValues& others);

}  // namespace brellix::meaning
