#include "ui/views/PictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace brellix::ui {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(64, 64);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void PictureView::SetPicture(Picture picture) {
    picture_ = std::move(picture);
    image_ = QImage();
    message_.clear();
    if (!picture_.whyNot.empty()) {
        message_ = tr("This page cannot be shown: %1").arg(QString::fromStdString(picture_.whyNot));
    } else if (!picture_.rgba.empty()) {
        image_ = QImage(picture_.rgba.data(), picture_.width, picture_.height, picture_.width * 4,
                        QImage::Format_RGBA8888)
                     .copy();
    }
    update();
}

void PictureView::SetMessage(const QString& message) {
    picture_ = Picture{};
    image_ = QImage();
    message_ = message;
    update();
}

QRect PictureView::PictureRect() const {
    if (image_.isNull()) return {};
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QRect PictureView::ToWidget(int x, int y, int w, int h) const {
    const QRect area = PictureRect();
    const double sx = double(area.width()) / image_.width(), sy = double(area.height()) / image_.height();
    const int left = area.x() + int(x * sx), top = area.y() + int(y * sy);
    const int right = area.x() + int((x + w) * sx), bottom = area.y() + int((y + h) * sy);
    return QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
}

qint64 PictureView::BlockAtPoint(QPoint point) const {
    const QRect area = PictureRect();
    if (!area.contains(point)) return -1;
    const int x = int(double(point.x() - area.x()) * image_.width() / area.width());
    const int y = int(double(point.y() - area.y()) * image_.height() / area.height());
    return BlockAt(picture_, x, y);
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }
    painter.drawImage(PictureRect(), image_);
    QPen pen(FailureColour());
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const PictureBlock& b : picture_.failed)
        painter.drawRect(ToWidget(b.x, b.y, b.width, b.height).adjusted(1, 1, -1, -1));
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    const qint64 block = BlockAtPoint(event->position().toPoint());
    if (block >= 0) emit blockClicked(block);
    QWidget::mousePressEvent(event);
}

}  // namespace brellix::ui
