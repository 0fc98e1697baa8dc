#pragma once
// A flat toolbar button whose picture is a numbered picture of an image list.

#include <QToolButton>

namespace brellix::ui {

class ImageList;

class ImageToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int imageIndex READ ImageIndex WRITE SetImageIndex)

public:
    ImageToolButton(const QString& name, const QString& hint, int imageIndex, const ImageList& images,
                    QWidget* parent = nullptr);

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

    // Enables or disables the button and gives it the matching picture.
    void SetState(bool enabled, int imageIndex) {
        setEnabled(enabled);
        SetImageIndex(imageIndex);
    }

    // The pressed look of the display-mode buttons.
    bool Down() const { return isChecked(); }
    void SetDown(bool down) { setChecked(down); }

private:
    const ImageList& images_;
    int imageIndex_ = -1;
};

}  // namespace brellix::ui
