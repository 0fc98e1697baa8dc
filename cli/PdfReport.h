#pragma once
// The printed report of a listed page, written to a PDF file with no dialog.

#include <string>
#include <vector>

#include "tiff/ListingRow.h"

namespace brellix::cli {

// Writes the report of `rows` to an A4 portrait PDF at path; throws
// std::runtime_error (a layout refusal or a printer failure) on failure.
void WritePdfReport(const std::string& path, const std::string& fileName, const std::vector<ListingRow>& rows);

}  // namespace brellix::cli
