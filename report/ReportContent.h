#pragma once
// What the report prints: a copy of the list taken when the job starts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tiff/listing/ListingRow.h"

namespace brellix::report {

struct ReportContent {
    std::vector<std::string> columnCaptions;
    std::vector<int32_t> columnWidths;
    std::vector<ListingRow> rows;
    std::string fileName;  // shown in the header line, as UTF-8
};

// One column of the list: its caption and its width on the screen.
struct ReportColumn {
    std::string caption;
    int32_t width = 0;
};

// The list's columns as the window first shows them.
std::vector<ReportColumn> ListColumns();

// The content for the list's columns and rows; `path` is the listed file,
// named in the header line as the window names it.
ReportContent MakeReportContent(const std::vector<ReportColumn>& columns, std::vector<ListingRow> rows,
                                std::string_view path);

}  // namespace brellix::report
