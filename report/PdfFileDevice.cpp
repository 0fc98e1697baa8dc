#include "report/PdfFileDevice.h"

#include <stdexcept>
#include <string_view>

#include "report/QtPrinterDevice.h"

namespace brellix::report {

PdfFileDevice::PdfFileDevice(std::string path, std::string keep, const QPageLayout& layout, int resolution,
                             FileCalls& calls)
    : path_(std::move(path)), keep_(std::move(keep)), calls_(calls) {
    writer_.setPageLayout(layout);
    writer_.setResolution(resolution);
}

void PdfFileDevice::SetJob(const std::string& title, int copies, bool portrait) {
    if (printer_) SetPrinterJob(*printer_, title, copies, portrait);
    writer_.setTitle(QString::fromUtf8(title));
    writer_.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void PdfFileDevice::BeginDoc() {
    CheckReportTarget(path_, keep_);
    // The writer draws nothing into a device that is not open.
    if (!buffer_.open(QIODevice::WriteOnly | QIODevice::Truncate) || !BeginPainting())
        throw std::runtime_error("The PDF writer could not start the report.");
}

void PdfFileDevice::NewPage() {
    if (!NextPage()) throw std::runtime_error("The PDF writer could not start a new page.");
}

void PdfFileDevice::EndDoc() {
    if (!EndPainting()) throw std::runtime_error("The PDF writer could not finish the report.");
    const QByteArray& pdf = buffer_.data();
    WriteFileAtomically(path_, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), keep_, calls_);
}

void PdfFileDevice::Abort() {
    StopPainting();
    buffer_.close();
    buffer_.setData(QByteArray());  // nothing of the document is kept or written
}

}  // namespace brellix::report
