#pragma once
// The printed report of a listed page, written to a PDF file with no dialog.

#include <string>
#include <vector>

#include "tiff/listing/ListingRow.h"

namespace brellix::cli {

// Writes the report of `rows`, listed from the file at `fileName`, to an A4
// portrait PDF at path: the whole file or, on failure, nothing (the path
// keeps what it held). Refuses a path that is the listed file or a folder.
// Throws std::runtime_error (a layout refusal or a write failure) whose
// message names the reason, and the path when it concerns the path.
void WritePdfReport(const std::string& path, const std::string& fileName, const std::vector<ListingRow>& rows);

}  // namespace brellix::cli
