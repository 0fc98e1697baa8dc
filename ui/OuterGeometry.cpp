#include "ui/OuterGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace brellix::ui {

OuterGeometry::OuterGeometry(QWidget* window, const QRect& outer) : QObject(window), window_(window), outer_(outer) {
    window_->installEventFilter(this);
    Apply();
}

OuterGeometry::OuterGeometry(QWidget* window, const QSize& outer)
    : QObject(window), window_(window), outer_(QPoint(0, 0), outer), centred_(true) {
    window_->installEventFilter(this);
    Apply();
}

QRect OuterGeometry::Outer() const {
    if (!centred_) return outer_;
    const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    QRect outer = outer_;
    if (screen) outer.moveCenter(screen->availableGeometry().center());
    return outer;
}

QMargins OuterGeometry::Frame() const {
    return window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
}

void OuterGeometry::Apply() {
    const QMargins frame = Frame();
    applied_ = frame;
    const QRect outer = Outer();
    window_->resize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
    window_->move(outer.topLeft());  // a window's position is its frame's
}

bool OuterGeometry::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        Apply();
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // Once the window manager has framed the window its frame is known.
        if (applied_.isNull() && !Frame().isNull()) Apply();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brellix::ui
