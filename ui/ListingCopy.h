#pragma once
// The listing as text for the clipboard: the cells of a row as the window
// shows them, separated by tabs, one row a line. A label is given without the
// spaces it is padded with in the list; a value is given whole, as the file
// holds it, also its spaces.

#include <string>
#include <vector>

#include "tiff/listing/ListingRow.h"

namespace brellix::ui {

// The rows numbered in `which`, in that order: each row's eight cells (empty
// where it has none), tab-separated, with a line end.
std::string RowsText(const std::vector<ListingRow>& rows, const std::vector<int>& which);

// Every row so, in order.
std::string RowsText(const std::vector<ListingRow>& rows);

}  // namespace brellix::ui
