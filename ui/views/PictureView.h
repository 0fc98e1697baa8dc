#pragma once
// The decoded picture of a page, scaled to the widget with its aspect kept,
// the strips or tiles that failed outlined in red. A page that cannot be
// shown says why instead. A click names the strip or tile under it.

#include <QImage>
#include <QString>
#include <QWidget>

#include "tiff/decode/Picture.h"

namespace brellix::ui {

class PictureView : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    // Shows the picture, or, when it holds none, why.
    void SetPicture(Picture picture);
    // Shows words alone: "Decoding page 2…".
    void SetMessage(const QString& message);

    const Picture& Shown() const { return picture_; }
    // The words shown instead of a picture; empty while a picture is shown.
    QString Message() const { return message_; }
    // Where the picture is drawn within the widget; empty when none is.
    QRect PictureRect() const;
    // The strip or tile under the widget's point, or -1.
    qint64 BlockAtPoint(QPoint point) const;

    static QColor FailureColour() { return QColor(220, 0, 0); }
    QSize sizeHint() const override { return {320, 320}; }

signals:
    void blockClicked(qint64 index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // A rectangle of the picture's pixels in the widget's.
    QRect ToWidget(int x, int y, int width, int height) const;

    Picture picture_;
    QImage image_;
    QString message_;
};

}  // namespace brellix::ui
