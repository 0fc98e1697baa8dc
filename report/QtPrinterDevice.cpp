#include "report/QtPrinterDevice.h"

#include <QPageLayout>
#include <stdexcept>

namespace brellix::report {

void SetPrinterJob(QPrinter& printer, const std::string& title, int copies, bool portrait) {
    printer.setDocName(QString::fromUtf8(title));
    printer.setCopyCount(copies);
    printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void QtPrinterDevice::SetJob(const std::string& title, int copies, bool portrait) {
    SetPrinterJob(printer_, title, copies, portrait);
}

void QtPrinterDevice::BeginDoc() {
    if (!BeginPainting()) throw std::runtime_error("The printer could not start the report.");
}

void QtPrinterDevice::NewPage() {
    if (!NextPage()) throw std::runtime_error("The printer could not start a new page.");
}

void QtPrinterDevice::EndDoc() {
    if (!EndPainting()) throw std::runtime_error("The printer could not finish the report.");
}

void QtPrinterDevice::Abort() {
    printer_.abort();
    StopPainting();
}

}  // namespace brellix::report
