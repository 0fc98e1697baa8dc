#pragma once
// Finding a row of the listing by its tag number, label or value. The rows
// are searched where they are held, one reused text for the cell being
// looked at, so that a page of 65,535 entries answers at once.

#include <string_view>
#include <vector>

#include "tiff/listing/ListingRow.h"

namespace brellix::ui {

// The first row after row `after` (from the top when it is -1), going round
// to the top after the last row, whose "Tag nr", "Taginfo" or "Value" cell as
// the window shows it contains `text` (UTF-8, ASCII letters in either case);
// -1 when none does or the text is empty.
int FindRow(const std::vector<ListingRow>& rows, std::string_view text, int after);

}  // namespace brellix::ui
