#pragma once
// Gives a window an outer size and position, its frame included, as the
// window manager draws it: the frame's width is known only once the window is
// shown, so the client size is made again when the frame first appears.

#include <QObject>
#include <QRect>

class QWidget;

namespace brellix::ui {

class OuterGeometry : public QObject {
    Q_OBJECT

public:
    // `outer` is the frame's rectangle on the screen. It is applied now, and
    // again when the window is first shown and when its frame first becomes
    // known; afterwards the user may move and resize the window.
    OuterGeometry(QWidget* window, const QRect& outer);

    // The same for a frame of `outer` size centred on the screen's work area.
    OuterGeometry(QWidget* window, const QSize& outer);

    // Applies the geometry with the frame as it is known now.
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect Outer() const;
    // The window's frame as the window manager has drawn it so far.
    QMargins Frame() const;

    QWidget* window_;
    QRect outer_;
    bool centred_ = false;
    QMargins applied_;
    bool shown_ = false;
};

}  // namespace brellix::ui
