// The PDF device: a report reaches its file whole, or the file is left as it was.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <functional>

#include "report/PdfFileDevice.h"
#include "report/PrintDestination.h"
#include "report/TagReport.h"
#include "tests/support/FaultyFileCalls.h"

using namespace brellix;
using namespace brellix::report;
using namespace brellix::testing;

namespace {

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point);

// Two pages of rows.
ReportContent TwoPages() {
    std::vector<ListingRow> rows;
    for (int r = 0; r < 70; ++r) rows.emplace_back(std::to_string(r), std::initializer_list<std::string_view>{"8", "256"});
    return MakeReportContent(ListColumns(), std::move(rows), "/in.tif");
}

std::string Today() { return "22/12/2026"; }

}  // namespace

TEST(PdfFileDevice, AFailedWriteLeavesThePreviousFile) {
    const struct {
        const char* name;
        std::function<void(FaultyFileCalls&)> fault;
        std::string reason;
    } cases[] = {
        {"no fault", [](FaultyFileCalls&) {}, ""},
        {"a full disk", [](FaultyFileCalls& f) { f.writeLimit = 4096, f.failingWrite = 2, f.writeError = ENOSPC; },
         "No space left on device"},
        {"a failing sync", [](FaultyFileCalls& f) { f.fsyncError = EIO; }, "Input/output error"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const std::string path = folder / "report.pdf";
        WriteWhole(path, "the previous report");
        FaultyFileCalls calls;
        c.fault(calls);
        PdfFileDevice device(path, "/in.tif", kA4, 1200, calls);
        std::string message;
        try {
            PrintTagReport(device, TwoPages(), Today);
        } catch (const ReportWriteError& e) {
            message = e.what();
        }
        const std::string left = ReadWhole(path);
        if (c.reason.empty()) {
            EXPECT_EQ(message, "") << c.name;
            EXPECT_EQ(left.rfind("%PDF-1.4", 0), 0u) << c.name;
            EXPECT_EQ(left.substr(left.size() - 6), "%%EOF\n") << c.name;
            EXPECT_EQ(device.PageNumber(), 2) << c.name;
        } else {
            EXPECT_EQ(message, "The report could not be written to " + path + ": " + c.reason + ".") << c.name;
            EXPECT_EQ(left, "the previous report") << c.name;
        }
        EXPECT_EQ(folder.Names(), std::set<std::string>{"report.pdf"}) << c.name;
    }
}

TEST(PdfFileDevice, APrinterPrintingToAFileKeepsItsPageAndJob) {
    ScratchFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder / "report.pdf"));
    printer.setPageOrientation(QPageLayout::Landscape);  // as a dialog may leave it
    const std::unique_ptr<ReportDevice> device = MakePrintDevice(printer, "/in.tif");
    ASSERT_NE(dynamic_cast<PdfFileDevice*>(device.get()), nullptr);
    PrintTagReport(*device, TwoPages(), Today);
    EXPECT_EQ(printer.docName(), "Brellix Print");
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    EXPECT_EQ(QRect(device->PhysicalOffsetX(), device->PhysicalOffsetY(), device->PageWidth(), device->PageHeight()), area);
    EXPECT_EQ(area, QRect(167, 167, 9583, 13699));  // A4 less 10-point margins at 1200 pixels an inch
    EXPECT_EQ(ReadWhole(folder / "report.pdf").rfind("%PDF-1.4", 0), 0u);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
