#include "report/ReportLayout.h"

#include <cfenv>
#include <cmath>

namespace brellix::report {
namespace {

// Positions are kept within +-2^30 device pixels (far beyond any printer), so
// that the sum or difference of two of them never leaves 32 bits.
constexpr long double kLimit = 1073741824.0L;

// Every derived value is evaluated in extended precision and rounded from it,
// never through a double: 1.5 * XUnit is exact, 0.1 * XUnit rounds once.
int32_t Fit32(long double value, const char* what) {
    if (!(value >= -kLimit && value <= kLimit))
        throw ReportLayoutError(std::string("The report cannot be laid out: ") + what + " is out of range.");
    return static_cast<int32_t>(value);
}

int32_t Round32(long double value, const char* what) {
    if (!std::isfinite(value)) throw ReportLayoutError(std::string("The report cannot be laid out: ") + what + " is out of range.");
    return Fit32(static_cast<long double>(RoundHalfEven(value > 1e18L ? 1e18L : (value < -1e18L ? -1e18L : value))), what);
}

}  // namespace

int64_t RoundHalfEven(long double value) {
    const long double floor = std::floor(value);
    const long double diff = value - floor;
    int64_t result = static_cast<int64_t>(floor);
    if (diff > 0.5L || (diff == 0.5L && (result % 2 != 0))) ++result;
    return result;
}

ReportLayout ComputeReportLayout(int32_t pageWidth, int32_t pageHeight, int32_t physicalOffsetX,
                                 int32_t physicalOffsetY, const std::vector<int32_t>& columnWidths, int64_t rowCount,
                                 int32_t rowHeight) {
    int64_t sum = 0;
    for (int32_t w : columnWidths) {
        if (w < 0) throw ReportLayoutError("The report cannot be laid out: a column has a negative width.");
        sum += w;
    }
    if (sum <= 0) throw ReportLayoutError("The report cannot be laid out: the columns of the list have no width.");
    if (rowHeight < 1) throw ReportLayoutError("The report cannot be laid out: the printer gives the text no height.");
    if (rowCount < 0) throw ReportLayoutError("The report cannot be laid out: the row count is negative.");

    ReportLayout l;
    const int64_t paperWidth = static_cast<int64_t>(pageWidth) + 2 * static_cast<int64_t>(physicalOffsetX);
    const int64_t paperHeight = static_cast<int64_t>(pageHeight) + 2 * static_cast<int64_t>(physicalOffsetY);
    l.XUnit = static_cast<double>(static_cast<long double>(paperWidth) / 21.0L);
    l.YUnit = static_cast<double>(static_cast<long double>(paperHeight) / 28.215L);
    const long double xu = l.XUnit, yu = l.YUnit;

    const int32_t left = Round32(1.5L * xu, "the left margin");
    const long double inner = static_cast<long double>(pageWidth) - 2.0L * left;
    l.Bounds.reserve(columnWidths.size() + 1);
    l.Bounds.push_back(left);
    long double bound = left;
    for (int32_t w : columnWidths) {
        const long double share = static_cast<long double>(w) / static_cast<long double>(sum);
        bound += static_cast<long double>(RoundHalfEven(share * inner));
        l.Bounds.push_back(Fit32(bound, "a column boundary"));
    }
    l.RightEdge = Fit32(static_cast<long double>(pageWidth) - left, "the right edge");
    l.TableTop = Round32(2.5L * yu, "the table's top");
    l.RowHeight = rowHeight;
    l.RowsPerPage = Round32((static_cast<long double>(pageHeight) - 5.0L * yu) / static_cast<long double>(rowHeight),
                            "the rows per page");
    if (rowCount > 0 && l.RowsPerPage < 1)
        throw ReportLayoutError("The report cannot be laid out: not one row fits on the printer's page.");
    const int64_t perPage = l.RowsPerPage < 1 ? 1 : l.RowsPerPage;
    const int64_t pages = rowCount <= perPage ? 1 : (rowCount - 1) / perPage + 1;
    l.PageTotal = Fit32(static_cast<long double>(pages), "the page total");
    l.MarginX = Round32(0.1L * xu, "the horizontal margin");
    l.MarginY = Round32(0.1L * yu, "the vertical margin");
    l.RuleY = Fit32(static_cast<long double>(l.TableTop) + rowHeight - RoundHalfEven(0.05L * yu), "the caption rule");
    l.HeaderY = Round32(0.5L * yu, "the header line");
    l.TitleY = Round32(yu, "the title");
    l.LeftX = Round32(xu, "the left text position");
    l.CreditY = Round32(1.8L * yu, "the credit line");
    l.TitleShift = Round32(0.75L * xu, "the title's shift");
    // Every row of a page must lie in the 32-bit range as well.
    Fit32(static_cast<long double>(l.TableTop) + static_cast<long double>(rowHeight) * (perPage + 2.0L), "the table's bottom");
    return l;
}

}  // namespace brellix::report
