#pragma once
// The report's device for a PDF file: Qt draws the document into memory, and
// the file is written whole once the last page is done, or not at all.

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <string>

#include "report/AtomicFile.h"
#include "report/QtPageDevice.h"

class QPrinter;

namespace brellix::report {

class PdfFileDevice final : public QtPageDevice {
public:
    // A PDF of the given page layout and resolution (pixels per inch), to be
    // written to path, which must not be the file `keep` names.
    PdfFileDevice(std::string path, std::string keep, const QPageLayout& layout, int resolution,
                  FileCalls& calls = SystemFileCalls());

    // Sets the job on this printer too, as printing on paper would: the
    // printer whose dialog chose the file.
    void ShareJobWith(QPrinter& printer) { printer_ = &printer; }

    void SetJob(const std::string& title, int copies, bool portrait) override;
    // Refuses a target that cannot take the report before any page is drawn.
    void BeginDoc() override;
    void NewPage() override;
    // Writes the file; throws ReportWriteError when it cannot.
    void EndDoc() override;
    void Abort() override;

private:
    QPagedPaintDevice& Pages() override { return writer_; }
    int Resolution() const override { return writer_.resolution(); }

    std::string path_, keep_;
    FileCalls& calls_;
    QPrinter* printer_ = nullptr;
    QBuffer buffer_;
    QPdfWriter writer_{&buffer_};
};

}  // namespace brellix::report
