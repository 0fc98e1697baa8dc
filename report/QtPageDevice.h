#pragma once
// The report's canvas over a Qt paged device (a printer or a PDF writer):
// fonts, measurements, texts and rules. Subclasses run the job and its pages.

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPoint>
#include <optional>

#include "report/ReportCanvas.h"

namespace brellix::report {

class QtPageDevice : public ReportDevice {
public:
    ~QtPageDevice() override;

    int PageWidth() override;
    int PageHeight() override;
    int PhysicalOffsetX() override;
    int PhysicalOffsetY() override;
    int PageNumber() override { return page_; }

    void SetFont(const std::string& name, int pointSize, bool bold) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    int InkWidth(const std::string& text) override;
    void TextOut(int x, int y, const std::string& text) override;
    void TextRect(const Rect& rect, int x, int y, const std::string& text) override;
    void MoveTo(int x, int y) override { pen_ = QPoint(x, y); }
    void LineTo(int x, int y) override;

protected:
    // The device painted on, and its resolution in pixels per inch.
    virtual QPagedPaintDevice& Pages() = 0;
    virtual int Resolution() const = 0;

    // Page 1 begins with painting; false when the device refuses.
    bool BeginPainting();
    bool NextPage();
    bool EndPainting();
    // Ends painting if it is under way, as when a job is dropped.
    void StopPainting();

private:
    QRect PrintableArea();
    // The current font's metrics on the device, made once per font.
    const QFontMetrics& Metrics();
    // The text as drawn in the current font.
    QString Shown(const std::string& text);
    void UseRulePen();

    QPainter painter_;
    QFont font_;
    std::optional<QFontMetrics> metrics_;
    bool hasEllipsis_ = true;
    QPoint pen_;
    int page_ = 0;
};

}  // namespace brellix::report
