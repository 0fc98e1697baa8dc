#include "report/PrintDestination.h"

#include <QFile>

#include "report/PdfFileDevice.h"
#include "report/QtPrinterDevice.h"

namespace brellix::report {

std::unique_ptr<ReportDevice> MakePrintDevice(QPrinter& printer, const std::string& keep) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return std::make_unique<QtPrinterDevice>(printer);
    auto pdf = std::make_unique<PdfFileDevice>(QFile::encodeName(printer.outputFileName()).toStdString(), keep,
                                               printer.pageLayout(), printer.resolution());
    pdf->ShareJobWith(printer);
    return pdf;
}

}  // namespace brellix::report
