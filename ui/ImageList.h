#pragma once
// The 29 pictures of 16 by 16 pixels shared by the toolbar and the menus,
// drawn by the program itself.

#include <QIcon>
#include <QPixmap>
#include <vector>

#include "ui/Pictures.h"

namespace brellix::ui {

class ImageList {
public:
    static constexpr int kCount = kPictureCount;
    static constexpr int kSize = 16;

    ImageList();

    int Count() const { return static_cast<int>(pictures_.size()); }
    const QPixmap& Picture(int index) const { return pictures_.at(static_cast<std::size_t>(index)); }

    // The picture as an icon that shows the same picture when its control is
    // disabled: the greyed pictures are pictures of their own.
    QIcon Icon(int index) const;

private:
    std::vector<QPixmap> pictures_;
};

// A grey, lightened copy of a picture.
QPixmap GreyedPicture(const QPixmap& picture);

}  // namespace brellix::ui
