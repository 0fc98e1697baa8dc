#pragma once
// The report's device over a Qt printer: a system printer or a PDF file.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QPrinter>
#include <optional>

#include "report/ReportCanvas.h"

namespace brellix::report {

class QtPrinterDevice final : public ReportDevice {
public:
    explicit QtPrinterDevice(QPrinter& printer) : printer_(printer) {}
    ~QtPrinterDevice() override;

    void SetJob(const std::string& title, int copies, bool portrait) override;
    int PageWidth() override;
    int PageHeight() override;
    int PhysicalOffsetX() override;
    int PhysicalOffsetY() override;
    void BeginDoc() override;
    void NewPage() override;
    int PageNumber() override { return page_; }
    void EndDoc() override;
    void Abort() override;

    void SetFont(const std::string& name, int pointSize, bool bold) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int InkWidth(const std::string& text) override;
    void TextOut(int x, int y, const std::string& text) override;
    void TextRect(const Rect& rect, int x, int y, const std::string& text) override;
    void MoveTo(int x, int y) override { pen_ = QPoint(x, y); }
    void LineTo(int x, int y) override;

private:
    QRect PrintableArea() const;
    // The current font's metrics on the printer, made once per font.
    const QFontMetrics& Metrics();
    // The text as drawn in the current font.
    QString Shown(const std::string& text);
    void UseRulePen();

    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    std::optional<QFontMetrics> metrics_;
    bool hasEllipsis_ = true;
    QPoint pen_;
    int page_ = 0;
};

}  // namespace brellix::report
