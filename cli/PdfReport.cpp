#include "cli/PdfReport.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
#include <memory>

#include "report/QtPrinterDevice.h"
#include "report/ReportDate.h"
#include "report/TagReport.h"

namespace brellix::cli {

void WritePdfReport(const std::string& path, const std::string& fileName, const std::vector<ListingRow>& rows) {
    // Fonts need a GUI application; no display is needed for a PDF.
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "brellix-dump";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(path));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);

    report::QtPrinterDevice device(printer);
    report::PrintTagReport(device, report::MakeReportContent(report::ListColumns(), rows, fileName),
                           report::ShortDateText);
}

}  // namespace brellix::cli
