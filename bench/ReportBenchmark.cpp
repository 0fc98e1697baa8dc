// The report: its layout, a long report on the recording device and the same report to PDF.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <cstdio>

#include "bench/ScratchFiles.h"
#include "tiff/listing/ListingView.h"
#include "report/PdfFileDevice.h"
#include "report/TagReport.h"
#include "tests/support/RecordingDevice.h"

namespace {

using namespace brellix;

report::ReportContent Content(int rows) {
    std::vector<ListingRow> listed;
    listed.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        listed.emplace_back(std::to_string(r + 1), std::initializer_list<std::string_view>{
                                                       "123456", "305", "Software           ", "entry text value",
                                                       "Ascii", "17", "654321"});
    return report::MakeReportContent(report::ListColumns(), std::move(listed), "/data/scans/large.tif");
}

std::string Date() { return "22/12/2026"; }

void BM_ComputeReportLayout(benchmark::State& state) {
    const std::vector<int32_t> widths = report::MakeReportContent(report::ListColumns(), {}, "").columnWidths;
    for (auto _ : state)
        benchmark::DoNotOptimize(report::ComputeReportLayout(9583, 13699, 200, 200, widths, 65535, 166));
}
BENCHMARK(BM_ComputeReportLayout);

void BM_ReportOnRecordingDevice(benchmark::State& state) {
    const report::ReportContent content = Content(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        testing::RecordingDevice device;
        device.calls.reserve(content.rows.size() * 9);
        report::PrintTagReport(device, content, Date);
        pages = device.page;
    }
    state.counters["pages"] = pages;
    // Seconds per printed page (shown with an SI prefix: m for milli, u for micro).
    state.counters["s_per_page"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReportOnRecordingDevice)->Arg(32768)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_ReportToPdf(benchmark::State& state) {
    const report::ReportContent content = Content(static_cast<int>(state.range(0)));
    const std::string path = brellix::bench::ScratchFile("report.pdf");
    int pages = 0;
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    for (auto _ : state) {
        report::PdfFileDevice device(path, "", a4, 1200);
        report::PrintTagReport(device, content, Date);
        pages = device.PageNumber();
    }
    std::remove(path.c_str());
    state.counters["pages"] = pages;
    // Seconds per printed page (shown with an SI prefix: m for milli, u for micro).
    state.counters["s_per_page"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReportToPdf)->Arg(32768)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
