#include "ui/PictureDock.h"

#include <QFile>

#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/FileByteSource.h"

namespace brellix::ui {
namespace {

// Decodes page `page` of the file at `path`: its offset from the file's
// chain, then its picture at most width x height.
Picture DecodePage(const std::string& path, int page, int width, int height, const std::atomic<bool>* stop) {
    Picture failed;
    try {
        FileByteSource file(path);
        const auto structure = ReadFileStructure(file);
        if (!structure) {
            failed.whyNot = "the file is not a TIFF file";
            return failed;
        }
        int pages = 0;
        for (const DirectoryFacts& d : structure->directories)
            if (d.kind == DirectoryKind::Page && ++pages == page) return DecodePicture(file, d.offset, width, height, stop);
        failed.whyNot = "the file has no page " + std::to_string(page);
    } catch (const std::exception& e) {
        failed.whyNot = e.what();
    }
    return failed;
}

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

PictureDock::PictureDock(QWidget* parent) : QDockWidget(tr("Picture"), parent), view_(new PictureView(this)) {
    setObjectName("pictureDock");
    setWidget(view_);
    connect(view_, &PictureView::blockClicked, this, &PictureDock::blockClicked);
}

PictureDock::~PictureDock() { Stop(); }

void PictureDock::Stop() {
    if (stop_) stop_->store(true);
    if (worker_.joinable()) worker_.join();
}

void PictureDock::ShowPage(const QString& path, int page) {
    Start(tr("Decoding page %1…").arg(page),
          [file = std::string(QFile::encodeName(path).constData()), page](int width, int height, const std::atomic<bool>* stop) {
              return DecodePage(file, page, width, height, stop);
          });
}

void PictureDock::ShowImage(const QString& path, quint64 ifd) {
    Start(tr("Decoding the image at %1…").arg(ifd),
          [file = std::string(QFile::encodeName(path).constData()), ifd](int width, int height, const std::atomic<bool>* stop) {
              return DecodeImageAt(file, ifd, width, height, stop);
          });
}

void PictureDock::Start(const QString& message,
                        std::function<Picture(int width, int height, const std::atomic<bool>* stop)> decode) {
    Stop();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const quint64 request = ++request_;
    view_->SetMessage(message);
    // The picture is made for the view's pixels, at least a small square.
    const qreal ratio = devicePixelRatioF();
    const int width = std::max(256, int(view_->width() * ratio)), height = std::max(256, int(view_->height() * ratio));
    worker_ = std::thread([this, request, decode = std::move(decode), width, height, stop = stop_] {
        Picture picture = decode(width, height, stop.get());
        // Queued to the dock's thread; dropped with the dock when it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, request, picture = std::move(picture)]() mutable { Shown(request, std::move(picture)); },
            Qt::QueuedConnection);
    });
}

void PictureDock::Shown(quint64 request, Picture picture) {
    if (request != request_) return;
    if (picture.stopped && picture.whyNot.empty()) return;  // a newer request follows
    view_->SetPicture(std::move(picture));
    emit pictureShown();
}

}  // namespace brellix::ui
