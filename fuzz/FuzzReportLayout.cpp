// The report's layout and page count for any metrics: no hang, no division by
// zero, no overflow; and the page loop on a device that only counts.
#include "fuzz/FuzzInput.h"
#include "tiff/listing/ListingView.h"
#include "report/ReportLayout.h"
#include "report/TagReport.h"

using namespace brellix;

namespace {

class CountingDevice final : public report::ReportDevice {
public:
    CountingDevice(int w, int h, int x, int y, int height) : w_(w), h_(h), x_(x), y_(y), height_(height) {}
    void SetJob(const std::string&, int, bool) override {}
    int PageWidth() override { return w_; }
    int PageHeight() override { return h_; }
    int PhysicalOffsetX() override { return x_; }
    int PhysicalOffsetY() override { return y_; }
    void BeginDoc() override { page = 1; }
    void NewPage() override { ++page; }
    int PageNumber() override { return page; }
    void EndDoc() override {}
    void Abort() override {}
    void SetFont(const std::string&, int, bool) override {}
    int TextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 3; }
    int TextHeight(const std::string&) override { return height_; }
    void TextOut(int, int, const std::string&) override { ++calls; }
    void TextRect(const report::Rect&, int, int, const std::string&) override { ++calls; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    int page = 0;
    long calls = 0;

private:
    int w_, h_, x_, y_, height_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int32_t width = in.Take<int32_t>(), height = in.Take<int32_t>();
    const int32_t offsetX = in.Take<int32_t>(), offsetY = in.Take<int32_t>();
    const int32_t rowHeight = in.Take<int32_t>();
    const int64_t rows = in.Take<int64_t>();
    std::vector<int32_t> widths(in.Take<uint8_t>() % 17);
    for (int32_t& w : widths) w = in.Take<int32_t>();

    try {
        const report::ReportLayout l = report::ComputeReportLayout(width, height, offsetX, offsetY, widths, rows, rowHeight);
        BRELLIX_FUZZ_CHECK(l.Bounds.size() == widths.size() + 1);
        BRELLIX_FUZZ_CHECK(l.PageTotal >= 1);
        if (rows > 0) {
            BRELLIX_FUZZ_CHECK(l.RowsPerPage >= 1);
            BRELLIX_FUZZ_CHECK(static_cast<int64_t>(l.PageTotal) * l.RowsPerPage >= rows);
            BRELLIX_FUZZ_CHECK(static_cast<int64_t>(l.PageTotal - 1) * l.RowsPerPage < rows);
        }
    } catch (const report::ReportLayoutError&) {
        return 0;
    }

    // Draw a short report with the same metrics.
    report::ReportContent content;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        content.columnCaptions.push_back("c");
        content.columnWidths.push_back(widths[c]);
    }
    const int64_t drawn = rows < 0 ? 0 : rows % 300;
    for (int64_t r = 0; r < drawn; ++r) content.rows.emplace_back("1", std::initializer_list<std::string_view>{"a", "b"});
    CountingDevice device(width, height, offsetX, offsetY, rowHeight);
    try {
        report::PrintTagReport(device, content, [] { return std::string("1/1/2026"); });
        BRELLIX_FUZZ_CHECK(device.page >= 1);
    } catch (const report::ReportLayoutError&) {
    }
    return 0;
}
