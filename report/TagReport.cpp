#include "report/TagReport.h"

#include <algorithm>
#include <limits>

#include "config/BuildConfig.h"
#include "report/CellFit.h"
#include "tiff/listing/DisplayText.h"

namespace brellix::report {
namespace {

// Text widths come from the device and may be anything: positions made from
// them are worked out in 64 bits and kept within the device's int range.
int Clamp32(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

class PageDrawer {
public:
    PageDrawer(ReportDevice& device, const ReportContent& content, const ReportLayout& layout,
               const std::function<std::string()>& dateText)
        : d_(device), c_(content), l_(layout), date_(dateText) {}

    void Furniture();
    void Row(std::size_t r, int k);

private:
    int columns() const { return static_cast<int>(l_.Bounds.size()) - 1; }

    ReportDevice& d_;
    const ReportContent& c_;
    const ReportLayout& l_;
    const std::function<std::string()>& date_;
};

void PageDrawer::Furniture() {
    const int p = d_.PageNumber();
    const int n = columns();
    const int64_t rows = static_cast<int64_t>(c_.rows.size());

    // 1. Vertical rules at the inner boundaries, down to the page's last row (one row further on the last page).
    int64_t yEnd;
    if (p < l_.PageTotal) {
        yEnd = l_.TableTop + static_cast<int64_t>(l_.RowHeight) * (l_.RowsPerPage + 1);
    } else {
        const int64_t onPage = rows - static_cast<int64_t>(p - 1) * l_.RowsPerPage;
        yEnd = l_.TableTop + static_cast<int64_t>(l_.RowHeight) * (onPage + 2);
    }
    for (int c = 1; c < n; ++c) {
        d_.MoveTo(l_.Bounds[c], l_.TableTop);
        d_.LineTo(l_.Bounds[c], static_cast<int>(yEnd));
    }

    // 2. Column captions, centred in their columns.
    d_.SetFont(kReportFont, 10, true);
    for (int c = 0; c < n; ++c) {
        const std::string& caption = c < static_cast<int>(c_.columnCaptions.size()) ? c_.columnCaptions[c] : std::string();
        const Rect rect{l_.Bounds[c] + l_.MarginX, l_.TableTop - l_.MarginY, l_.Bounds[c + 1] - l_.MarginX,
                        l_.TableTop + l_.RowHeight - l_.MarginY};
        const int64_t x = int64_t{l_.Bounds[c]} + (int64_t{l_.Bounds[c + 1]} - l_.Bounds[c]) / 2 - d_.TextWidth(caption) / 2;
        d_.TextRect(rect, Clamp32(x), rect.top, caption);
    }

    // 3. The rule under the captions.
    d_.MoveTo(l_.Bounds[0] - l_.MarginX, l_.RuleY);
    d_.LineTo(l_.Bounds[n] + l_.MarginX, l_.RuleY);

    // 4. The header line, measured regular and drawn bold.
    const std::string header = HeaderLine(c_.fileName, date_(), p, l_.PageTotal);
    d_.SetFont(kReportFont, 8, false);
    const int width = d_.TextWidth(header);
    const int64_t headerX = int64_t{l_.RightEdge} - 2 * (int64_t{width} / 2);
    d_.SetFont(kReportFont, 8, true);
    d_.TextOut(Clamp32(headerX), l_.HeaderY, header);

    // 5. The title: at the left when the header line leaves room, otherwise centred.
    d_.SetFont(kReportFont, 18, true);
    const int64_t titleWidth = d_.TextWidth(kReportTitle);
    const int64_t pageWidth = d_.PageWidth();
    if (headerX >= (titleWidth + pageWidth) / 2 + l_.TitleShift) d_.TextOut(l_.LeftX, l_.TitleY, kReportTitle);
    else d_.TextOut(Clamp32((pageWidth - titleWidth) / 2), l_.TitleY, kReportTitle);

    // 6. The credit line.
    d_.SetFont(kReportFont, 10, true);
    d_.TextOut(l_.LeftX, l_.CreditY, ReportCreditText());

    // 7. Back to the body font.
    d_.SetFont(kReportFont, 10, false);
}

void PageDrawer::Row(std::size_t r, int k) {
    const ListingRow& row = c_.rows[r];
    // Within the 32-bit range: the layout checked the table's bottom.
    const int top = static_cast<int>(int64_t{l_.TableTop} + int64_t{k} * l_.RowHeight);
    const int bottom = static_cast<int>(int64_t{top} + l_.RowHeight);
    for (int c = 0; c < columns(); ++c) {
        const Rect rect{l_.Bounds[c] + l_.MarginX, top, l_.Bounds[c + 1] - l_.MarginX, bottom};
        d_.TextRect(rect, rect.left, top, FitCellText(d_, RowCellDisplay(row, c), rect.right - rect.left));
    }
}

}  // namespace

std::string ReportCreditText() { return std::string("Report made with Brellix reader ") + BRELLIX_VERSION; }

std::string HeaderLine(const std::string& fileName, const std::string& date, int page, int pageTotal) {
    return "File: " + fileName + "      Date: " + date + "  Page: " + std::to_string(page) + " / " +
           std::to_string(pageTotal);
}

void PrintTagReport(ReportDevice& device, const ReportContent& content, const std::function<std::string()>& dateText) {
    device.SetJob(kReportDocumentName, 1, true);
    const int pageWidth = device.PageWidth();
    const int pageHeight = device.PageHeight();
    const int offsetY = device.PhysicalOffsetY();
    const int offsetX = device.PhysicalOffsetX();
    device.SetFont(kReportFont, 10, false);
    const int rowHeight = device.TextHeight("dummy");
    const ReportLayout layout = ComputeReportLayout(pageWidth, pageHeight, offsetX, offsetY, content.columnWidths,
                                                    static_cast<int64_t>(content.rows.size()), rowHeight);

    device.BeginDoc();
    try {
        PageDrawer draw(device, content, layout, dateText);
        int k = 0;
        for (std::size_t r = 0; r < content.rows.size(); ++r) {
            if (k == 0 || k > layout.RowsPerPage) {
                if (k > layout.RowsPerPage) device.NewPage();
                draw.Furniture();
                k = 1;
            }
            draw.Row(r, k);
            ++k;
        }
        device.EndDoc();
    } catch (...) {
        device.Abort();  // no half report is sent
        throw;
    }
}

}  // namespace brellix::report
