#include "ui/BevelPanel.h"

#include <QPainter>

namespace brellix::ui {
namespace {

// Draws one bevel on the rectangle's edge: a raised one light at the top and
// left and dark at the bottom and right, a lowered one the other way round.
void DrawBevel(QPainter& painter, const QRect& r, BevelPanel::Bevel bevel, const QPalette& palette) {
    if (bevel == BevelPanel::Bevel::None) return;
    const bool raised = bevel == BevelPanel::Bevel::Raised;
    const QColor topLeft = palette.color(raised ? QPalette::Light : QPalette::Dark);
    const QColor bottomRight = palette.color(raised ? QPalette::Dark : QPalette::Light);
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

int Width(BevelPanel::Bevel bevel) { return bevel == BevelPanel::Bevel::None ? 0 : 1; }

}  // namespace

BevelPanel::BevelPanel(const QString& name, const QRect& geometry, Bevel outer, Bevel inner, QWidget* parent)
    : QFrame(parent), outer_(outer), inner_(inner) {
    setObjectName(name);
    setGeometry(geometry);
    const int border = Width(outer) + Width(inner);
    setContentsMargins(border, border, border, border);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    DrawBevel(painter, outer, outer_, palette());
    const int inset = Width(outer_);
    DrawBevel(painter, outer.adjusted(inset, inset, -inset, -inset), inner_, palette());
}

}  // namespace brellix::ui
