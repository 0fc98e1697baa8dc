#include "ui/CaptionBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace brellix::ui {

CaptionBar::CaptionBar(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("CaptionBar"));
    setFixedHeight(Height());
    setCursor(Qt::ArrowCursor);
}

int CaptionBar::Height() { return 20; }

QString CaptionBar::Text() const { return window()->windowTitle(); }

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, Text());
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The window manager moves the window when it can; otherwise the bar does.
    if (window()->windowHandle() && window()->windowHandle()->startSystemMove()) return;
    grab_ = event->globalPosition().toPoint() - window()->pos();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) window()->move(event->globalPosition().toPoint() - grab_);
}

}  // namespace brellix::ui
