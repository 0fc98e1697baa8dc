#pragma once
// The page geometry of the tag report: where the columns, rules and texts of
// every printed page lie, from the printer's metrics, the column widths, the
// number of rows and the height of one line of body text.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace brellix::report {

struct ReportLayout {
    double XUnit = 0;                // horizontal unit: a 21st of the paper's width
    double YUnit = 0;                // vertical unit: a 28.215th of the paper's height
    std::vector<int32_t> Bounds;     // x of the column boundaries, n + 1 of them
    int32_t RightEdge = 0;           // the header line is right-aligned against it
    int32_t TableTop = 0;            // y where the vertical rules begin
    int32_t RowHeight = 0;           // height of every row, the caption row included
    int32_t RowsPerPage = 0;         // rows on every page but the last
    int32_t PageTotal = 0;           // number of printed pages
    int32_t MarginX = 0;             // inset of text rectangles; overhang of the caption rule
    int32_t MarginY = 0;             // how far the caption row sits above TableTop
    int32_t RuleY = 0;               // y of the rule under the captions
    int32_t HeaderY = 0;             // y of the header line
    int32_t TitleY = 0;              // y of the title
    int32_t LeftX = 0;               // x of the credit line, and of the title when not centred
    int32_t CreditY = 0;             // y of the credit line
    int32_t TitleShift = 0;          // Round(0.75 * XUnit), for the title placement rule
};

// The layout cannot be made: the message says why. Raised before a job begins.
class ReportLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Round to nearest, ties to even, of an extended-precision value.
int64_t RoundHalfEven(long double value);

// The layout for the given metrics (device pixels), column widths (any unit:
// only their ratios count), row count and row height. Throws
// ReportLayoutError when the widths sum to 0 or less, the row height is below
// 1, rows would not fit (fewer than one row a page), or a position leaves the
// 32-bit range.
ReportLayout ComputeReportLayout(int32_t pageWidth, int32_t pageHeight, int32_t physicalOffsetX,
                                 int32_t physicalOffsetY, const std::vector<int32_t>& columnWidths, int64_t rowCount,
                                 int32_t rowHeight);

}  // namespace brellix::report
