#pragma once
// The report's device over a system printer.

#include <QPrinter>

#include "report/QtPageDevice.h"

namespace brellix::report {

// The job's document name, copies and orientation, set on the printer.
void SetPrinterJob(QPrinter& printer, const std::string& title, int copies, bool portrait);

class QtPrinterDevice final : public QtPageDevice {
public:
    explicit QtPrinterDevice(QPrinter& printer) : printer_(printer) {}

    void SetJob(const std::string& title, int copies, bool portrait) override;
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;

private:
    QPagedPaintDevice& Pages() override { return printer_; }
    int Resolution() const override { return printer_.resolution(); }

    QPrinter& printer_;
};

}  // namespace brellix::report
