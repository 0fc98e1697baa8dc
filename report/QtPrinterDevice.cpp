#include "report/QtPrinterDevice.h"

#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QRawFont>
#include <stdexcept>

namespace brellix::report {
namespace {

constexpr char16_t kEllipsis = u'\u2026';

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QtPrinterDevice::~QtPrinterDevice() {
    if (painter_.isActive()) painter_.end();
}

void QtPrinterDevice::SetJob(const std::string& title, int copies, bool portrait) {
    printer_.setDocName(Text(title));
    printer_.setCopyCount(copies);
    printer_.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

QRect QtPrinterDevice::PrintableArea() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()); }

int QtPrinterDevice::PageWidth() { return PrintableArea().width(); }
int QtPrinterDevice::PageHeight() { return PrintableArea().height(); }
int QtPrinterDevice::PhysicalOffsetX() { return PrintableArea().left(); }
int QtPrinterDevice::PhysicalOffsetY() { return PrintableArea().top(); }

void QtPrinterDevice::BeginDoc() {
    if (!painter_.begin(&printer_)) throw std::runtime_error("The printer could not start the report.");
    page_ = 1;
    painter_.setFont(font_);
    UseRulePen();
}

void QtPrinterDevice::NewPage() {
    if (!printer_.newPage()) throw std::runtime_error("The printer could not start a new page.");
    ++page_;
    UseRulePen();
}

void QtPrinterDevice::UseRulePen() {
    // The painter passes a pen on to the device only when it differs from the
    // one it holds, and a fresh painter holds one equal to this pen: the PDF
    // writer would then draw the first page's rules with a pen of its own.
    painter_.setPen(Qt::NoPen);
    painter_.setPen(QPen(Qt::black, 1));
}

void QtPrinterDevice::EndDoc() {
    if (!painter_.end()) throw std::runtime_error("The printer could not finish the report.");
}

void QtPrinterDevice::Abort() {
    printer_.abort();
    if (painter_.isActive()) painter_.end();
    // A PDF that was begun is removed rather than left half written.
    if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
        QFile::remove(printer_.outputFileName());
}

void QtPrinterDevice::SetFont(const std::string& name, int pointSize, bool bold) {
    font_ = QFont(Text(name));
    font_.setPointSize(pointSize);
    font_.setBold(bold);
    metrics_.reset();
    if (painter_.isActive()) painter_.setFont(font_);
}

const QFontMetrics& QtPrinterDevice::Metrics() {
    if (!metrics_) {
        metrics_.emplace(font_, &printer_);
        // Asked of the font itself: the metrics would also count the fonts
        // the system falls back on, which the report must not pull in.
        hasEllipsis_ = QRawFont::fromFont(font_).supportsCharacter(kEllipsis);
    }
    return *metrics_;
}

QString QtPrinterDevice::Shown(const std::string& text) {
    QString shown = Text(text);
    Metrics();
    if (!hasEllipsis_) shown.replace(QChar(kEllipsis), QStringLiteral("..."));
    return shown;
}

int QtPrinterDevice::TextWidth(const std::string& text) { return Metrics().horizontalAdvance(Shown(text)); }

int QtPrinterDevice::InkWidth(const std::string& text) {
    const QRect ink = Metrics().boundingRect(Shown(text));
    return ink.isEmpty() ? 0 : ink.x() + ink.width();
}

int QtPrinterDevice::TextHeight(const std::string&) { return Metrics().height(); }

void QtPrinterDevice::TextOut(int x, int y, const std::string& text) {
    painter_.drawText(x, y + Metrics().ascent(), Shown(text));
}

void QtPrinterDevice::TextRect(const Rect& rect, int x, int y, const std::string& text) {
    const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    painter_.fillRect(area, Qt::white);
    painter_.save();
    painter_.setClipRect(area);
    TextOut(x, y, text);
    painter_.restore();
}

void QtPrinterDevice::LineTo(int x, int y) {
    // The end point is not drawn: stop one pixel short of it along the line.
    const QPoint end(x, y);
    const QPoint step((x > pen_.x()) - (x < pen_.x()), (y > pen_.y()) - (y < pen_.y()));
    // Pixel (x, y) is the square from (x, y) to (x + 1, y + 1); a line through
    // the centres of its first and last pixels, with the pen's square ends,
    // covers those pixels and no part of their neighbours.
    const QPointF centre(0.5, 0.5);
    if (step != QPoint(0, 0)) painter_.drawLine(QPointF(pen_) + centre, QPointF(end - step) + centre);
    pen_ = end;
}

}  // namespace brellix::report
