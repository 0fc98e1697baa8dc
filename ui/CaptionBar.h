#pragma once
// A window's title bar drawn by the program itself, for a dialog that must
// show its caption but no title-bar buttons on any window manager: dragging
// it moves the window.

#include <QWidget>

namespace brellix::ui {

class CaptionBar : public QWidget {
    Q_OBJECT

public:
    explicit CaptionBar(QWidget* window);

    QString Text() const;
    static int Height();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint grab_;  // where the window was grabbed, when the system cannot move it itself
};

}  // namespace brellix::ui
