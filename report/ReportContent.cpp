#include "report/ReportContent.h"

#include "tiff/listing/DisplayText.h"
#include "tiff/listing/ListingView.h"

namespace brellix::report {

namespace {

// The list's column widths in the window, in pixels; the report keeps their proportions.
constexpr int32_t kColumnWidths[kColumnCount] = {30, 60, 60, 150, 205, 100, 50, 60};

}  // namespace

std::vector<ReportColumn> ListColumns() {
    std::vector<ReportColumn> columns;
    for (int c = 0; c < kColumnCount; ++c) columns.push_back({kColumnCaptions[c], kColumnWidths[c]});
    return columns;
}

ReportContent MakeReportContent(const std::vector<ReportColumn>& columns, std::vector<ListingRow> rows,
                                std::string_view path) {
    ReportContent content;
    for (const ReportColumn& column : columns) {
        content.columnCaptions.push_back(column.caption);
        content.columnWidths.push_back(column.width);
    }
    content.rows = std::move(rows);
    AppendPathDisplay(content.fileName, path);
    return content;
}

}  // namespace brellix::report
