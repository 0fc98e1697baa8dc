#include "ui/ImageToolButton.h"

#include "ui/ImageList.h"

namespace brellix::ui {

ImageToolButton::ImageToolButton(const QString& name, const QString& hint, int imageIndex, const ImageList& images,
                                 QWidget* parent)
    : QToolButton(parent), images_(images) {
    setObjectName(name);
    setToolTip(hint);
    setAutoRaise(true);
    setIconSize(QSize(ImageList::kSize, ImageList::kSize));
    SetImageIndex(imageIndex);
}

void ImageToolButton::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    setIcon(images_.Icon(index));
}

}  // namespace brellix::ui
