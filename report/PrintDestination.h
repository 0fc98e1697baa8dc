#pragma once
// Where a print job goes once the print dialog is confirmed.

#include <QPrinter>
#include <memory>
#include <string>

#include "report/ReportCanvas.h"

namespace brellix::report {

// The device for the printer as the dialog left it: for a PDF file, a device
// that writes the file whole or not at all and never over the file `keep`
// names; otherwise the printer itself.
std::unique_ptr<ReportDevice> MakePrintDevice(QPrinter& printer, const std::string& keep);

}  // namespace brellix::report
