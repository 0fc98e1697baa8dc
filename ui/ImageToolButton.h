#pragma once
// A flat toolbar button whose picture is a numbered picture of an image list.
// It may carry the action of its command, shared with a menu item; the
// button keeps its own picture and hint all the same.

#include <QToolButton>

namespace brellix::ui {

class ImageList;

class ImageToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int imageIndex READ ImageIndex WRITE SetImageIndex)

public:
    ImageToolButton(const QString& name, const QString& hint, int imageIndex, const ImageList& images,
                    QWidget* parent = nullptr);

    // Makes the action the button's command: a click triggers it and the
    // button is enabled and pressed as the action is.
    void SetAction(QAction* action);

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

    // Enables or disables the button (through its action) and gives it the matching picture.
    void SetState(bool enabled, int imageIndex);

    // The pressed look of the display-mode buttons.
    bool Down() const { return isChecked(); }
    void SetDown(bool down);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    // The button's own picture and hint, over what its action brings.
    void ShowOwnLook();

    const ImageList& images_;
    QString hint_;
    int imageIndex_ = -1;
};

}  // namespace brellix::ui
