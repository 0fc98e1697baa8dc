#include "report/QtPageDevice.h"

#include <QPageLayout>
#include <QPen>
#include <QRawFont>

namespace brellix::report {
namespace {

constexpr char16_t kEllipsis = u'\u2026';

}  // namespace

QtPageDevice::~QtPageDevice() {
    if (painter_.isActive()) painter_.end();
}

QRect QtPageDevice::PrintableArea() { return Pages().pageLayout().paintRectPixels(Resolution()); }

int QtPageDevice::PageWidth() { return PrintableArea().width(); }
int QtPageDevice::PageHeight() { return PrintableArea().height(); }
int QtPageDevice::PhysicalOffsetX() { return PrintableArea().left(); }
int QtPageDevice::PhysicalOffsetY() { return PrintableArea().top(); }

bool QtPageDevice::BeginPainting() {
    if (!painter_.begin(&Pages())) return false;
    page_ = 1;
    painter_.setFont(font_);
    UseRulePen();
    return true;
}

bool QtPageDevice::NextPage() {
    if (!Pages().newPage()) return false;
    ++page_;
    UseRulePen();
    return true;
}

bool QtPageDevice::EndPainting() { return painter_.end(); }

void QtPageDevice::StopPainting() {
    if (painter_.isActive()) painter_.end();
}

void QtPageDevice::UseRulePen() {
    // The painter passes a pen on to the device only when it differs from the
    // one it holds, and a fresh painter holds one equal to this pen: the PDF
    // writer would then draw the first page's rules with a pen of its own.
    painter_.setPen(Qt::NoPen);
    painter_.setPen(QPen(Qt::black, 1));
}

void QtPageDevice::SetFont(const std::string& name, int pointSize, bool bold) {
    font_ = QFont(QString::fromUtf8(name));
    font_.setPointSize(pointSize);
    font_.setBold(bold);
    metrics_.reset();
    if (painter_.isActive()) painter_.setFont(font_);
}

const QFontMetrics& QtPageDevice::Metrics() {
    if (!metrics_) {
        metrics_.emplace(font_, &Pages());
        // Asked of the font itself: the metrics would also count the fonts
        // the system falls back on, which the report must not pull in.
        hasEllipsis_ = QRawFont::fromFont(font_).supportsCharacter(kEllipsis);
    }
    return *metrics_;
}

QString QtPageDevice::Shown(const std::string& text) {
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    Metrics();
    if (!hasEllipsis_) shown.replace(QChar(kEllipsis), QStringLiteral("..."));
    return shown;
}

int QtPageDevice::TextWidth(const std::string& text) { return Metrics().horizontalAdvance(Shown(text)); }

int QtPageDevice::InkWidth(const std::string& text) {
    const QRect ink = Metrics().boundingRect(Shown(text));
    return ink.isEmpty() ? 0 : ink.x() + ink.width();
}

int QtPageDevice::TextHeight(const std::string&) { return Metrics().height(); }

void QtPageDevice::TextOut(int x, int y, const std::string& text) {
    painter_.drawText(x, y + Metrics().ascent(), Shown(text));
}

void QtPageDevice::TextRect(const Rect& rect, int x, int y, const std::string& text) {
    const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    painter_.fillRect(area, Qt::white);
    painter_.save();
    painter_.setClipRect(area);
    TextOut(x, y, text);
    painter_.restore();
}

void QtPageDevice::LineTo(int x, int y) {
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
