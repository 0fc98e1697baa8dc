#include "cli/PdfReport.h"

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <cstdio>
#include <memory>

#include "report/PdfFileDevice.h"
#include "report/ReportDate.h"
#include "report/TagReport.h"

namespace brellix::cli {
namespace {

// The page of a high-resolution Qt printer printing to PDF: A4 portrait,
// 10-point margins, 1200 pixels per inch.
constexpr int kPdfResolution = 1200;
constexpr qreal kPdfMarginPoints = 10;

// Qt's own notes on its set-up (a missing runtime folder, a painter that could
// not begin) are no concern of a user of the lister, whose errors name their
// cause: only a fatal message, the last word before Qt ends the process, is shown.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "brellix-dump: %s\n", message.toLocal8Bit().constData());
}

// Qt's messages are kept quiet for as long as the PDF writer runs.
class QuietQt {
public:
    QuietQt() : previous_(qInstallMessageHandler(KeepQtQuiet)) {}
    ~QuietQt() { qInstallMessageHandler(previous_); }
    QuietQt(const QuietQt&) = delete;
    QuietQt& operator=(const QuietQt&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace

void WritePdfReport(const std::string& path, const std::string& fileName, const std::vector<ListingRow>& rows) {
    const QuietQt quiet;
    // Fonts need a GUI application; no display is needed for a PDF.
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "brellix-dump";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                         QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints),
                         QPageLayout::Point);
    report::PdfFileDevice device(path, fileName, a4, kPdfResolution);
    report::PrintTagReport(device, report::MakeReportContent(report::ListColumns(), rows, fileName),
                           report::ShortDateText);
}

}  // namespace brellix::cli
