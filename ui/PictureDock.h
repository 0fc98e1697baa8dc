#pragma once
// The Picture dock: the page's image, decoded on a thread of the dock's own
// so that the window stays responsive; a newer request stops the decoding
// under way. A click on the picture names the strip or tile under it.

#include <QDockWidget>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "ui/views/PictureView.h"

namespace brellix::ui {

class PictureDock : public QDockWidget {
    Q_OBJECT

public:
    explicit PictureDock(QWidget* parent = nullptr);
    ~PictureDock() override;

    // Decodes the image of the directory at IFD offset `ifd` of the file at
    // `path` (the system's bytes of its name): a page, or a sub-directory that
    // holds an image of its own.
    void ShowImage(const std::string& path, quint64 ifd);
    // Stops the decoding under way, if any, and waits for its thread.
    void Stop();

    PictureView* View() const { return view_; }

signals:
    // The strip or tile clicked, from 0 as the page's offsets list them.
    void blockClicked(qint64 index);
    // A picture, or the reason there is none, is shown.
    void pictureShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using Decode = std::function<Picture(int width, int height, const std::atomic<bool>* stop)>;
    // Decodes on the dock's thread what `decode` makes for the view's pixels;
    // the picture shown stays until the new one comes when `keepPicture`.
    void Start(const QString& message, Decode decode, bool keepPicture = false);
    void Shown(quint64 request, Picture picture);
    // The view's size in pixels, at least a small square.
    QSize WantedSize() const;
    // Decodes the image again when the view has grown well past a picture scaled down for it.
    void DecodeForNewSize();

    PictureView* view_;
    QTimer* resized_;  // a resize settles before the image is decoded again
    QString message_;  // of the latest request
    Decode decode_;
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> stop_;
    quint64 request_ = 0;  // the latest request; older results are dropped
};

}  // namespace brellix::ui
