#include "ui/PictureDock.h"

#include <algorithm>

#include "tiff/facts/read/FileByteSource.h"

namespace brellix::ui {
namespace {

// Decodes the image of the directory at `ifd` of the file at `path`.
Picture DecodeImageAt(const std::string& path, uint64_t ifd, int width, int height, const std::atomic<bool>* stop) {
    try {
        FileByteSource file(path);
        return DecodePicture(file, ifd, width, height, stop);
    } catch (const std::exception& e) {
        Picture failed;
        failed.whyNot = e.what();
        return failed;
    }
}

}  // namespace

PictureDock::PictureDock(QWidget* parent)
    : QDockWidget(tr("Picture"), parent), view_(new PictureView(this)), resized_(new QTimer(this)) {
    setObjectName("pictureDock");
    setWidget(view_);
    resized_->setSingleShot(true);
    resized_->setInterval(250);
    connect(resized_, &QTimer::timeout, this, &PictureDock::DecodeForNewSize);
    connect(view_, &PictureView::blockClicked, this, &PictureDock::blockClicked);
}

PictureDock::~PictureDock() { Stop(); }

void PictureDock::Stop() {
    if (stop_) stop_->store(true);
    if (worker_.joinable()) worker_.join();
}

void PictureDock::ShowImage(const std::string& path, quint64 ifd) {
    Start(tr("Decoding the image at %1…").arg(ifd), [path, ifd](int width, int height, const std::atomic<bool>* stop) {
        return DecodeImageAt(path, ifd, width, height, stop);
    });
}

QSize PictureDock::WantedSize() const {
    const qreal ratio = devicePixelRatioF();
    return {std::max(256, int(view_->width() * ratio)), std::max(256, int(view_->height() * ratio))};
}

void PictureDock::Start(const QString& message, Decode decode, bool keepPicture) {
    Stop();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const quint64 request = ++request_;
    message_ = message;
    decode_ = decode;
    if (!keepPicture) view_->SetMessage(message);
    // The picture is made for the view's pixels.
    const QSize size = WantedSize();
    worker_ = std::thread([this, request, decode = std::move(decode), size, stop = stop_] {
        Picture picture = decode(size.width(), size.height(), stop.get());
        // Queued to the dock's thread; dropped with the dock when it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, request, picture = std::move(picture)]() mutable { Shown(request, std::move(picture)); },
            Qt::QueuedConnection);
    });
}

void PictureDock::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    if (decode_) resized_->start();
}

void PictureDock::DecodeForNewSize() {
    const Picture& shown = view_->Shown();
    if (!decode_ || !shown.whyNot.empty() || shown.rgba.empty() || shown.scale >= 1) return;
    // Scaled down to fit the view as it was: decoded again once it would be a quarter larger.
    const QSize wanted = WantedSize();
    const double scale = std::min({1.0, double(wanted.width()) / shown.imageWidth, double(wanted.height()) / shown.imageLength});
    if (scale > shown.scale * 1.25) Start(message_, decode_, true);
}

void PictureDock::Shown(quint64 request, Picture picture) {
    if (request != request_) return;
    if (picture.stopped && picture.whyNot.empty()) return;  // a newer request follows
    view_->SetPicture(std::move(picture));
    emit pictureShown();
}

}  // namespace brellix::ui
