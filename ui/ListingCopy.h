#pragma once
// The listing as text for the clipboard: the cells of a row as the window
// shows them, separated by tabs, one row a line.

#include <string>
#include <vector>

#include "tiff/listing/ListingRow.h"

namespace brellix::ui {

// The eight cells of the row (empty where it has none), tab-separated, with a line end.
std::string RowText(const ListingRow& row);

// Every row so, in order.
std::string RowsText(const std::vector<ListingRow>& rows);

}  // namespace brellix::ui
