#pragma once
// Which rows the ASCII editor takes: those whose "Type" cell says ASCII.

#include <string>
#include <string_view>

#include "tiff/listing/ListingRow.h"

namespace brellix {

// The "Type" cell trimmed of blanks and control characters and upper-cased.
std::string NormalisedTypeCell(std::string_view type);

// True when the row is an ASCII tag row, by its "Type" cell.
bool IsAsciiRow(const ListingRow& row);

}  // namespace brellix
