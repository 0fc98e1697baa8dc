#include "ui/ImageToolButton.h"

#include <QAction>
#include <QActionEvent>

#include "ui/ImageList.h"

namespace brellix::ui {

ImageToolButton::ImageToolButton(const QString& name, const QString& hint, int imageIndex, const ImageList& images,
                                 QWidget* parent)
    : QToolButton(parent), images_(images), hint_(hint) {
    setObjectName(name);
    setToolTip(hint);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);  // the keyboard stays in the list
    setIconSize(QSize(ImageList::kSize, ImageList::kSize));
    SetImageIndex(imageIndex);
}

void ImageToolButton::SetAction(QAction* action) {
    setDefaultAction(action);
    ShowOwnLook();  // the action brings its menu picture and caption
}

void ImageToolButton::ShowOwnLook() {
    setIcon(images_.Icon(imageIndex_));
    setToolTip(hint_);
}

void ImageToolButton::actionEvent(QActionEvent* event) {
    QToolButton::actionEvent(event);
    if (event->type() == QEvent::ActionChanged && event->action() == defaultAction()) ShowOwnLook();
}

void ImageToolButton::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    setIcon(images_.Icon(index));
}

void ImageToolButton::SetState(bool enabled, int imageIndex) {
    if (QAction* action = defaultAction()) action->setEnabled(enabled);
    else setEnabled(enabled);
    SetImageIndex(imageIndex);
}

void ImageToolButton::SetDown(bool down) {
    if (QAction* action = defaultAction()) action->setChecked(down);
    else setChecked(down);
}

}  // namespace brellix::ui
