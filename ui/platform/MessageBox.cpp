#include "ui/platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QShowEvent>
#include <QWindow>
#include <vector>

namespace brellix::ui {
namespace {

std::function<void(const QString&)>& Sink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

// A message box centred over its owner's window, its frame included; Qt
// would guess a frame of its own and place the box above the centre.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // the box has its final size from here on
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner || event->spontaneous()) return;
        // The box's frame is known only once it is shown; the owner's stands for it until then.
        QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (frame.isNull() && owner->windowHandle()) frame = owner->windowHandle()->frameMargins();
        QRect box(QPoint(0, 0), size().grownBy(frame));
        box.moveCenter(owner->frameGeometry().center());
        move(box.topLeft());  // a window's position is its frame's
    }
};

MessageChoiceSink& ChoiceSink() {
    static MessageChoiceSink sink;
    return sink;
}

QPointer<QWidget>& MainOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

QWidget* OwnerFor(QWidget* owner) {
    return owner ? owner : QApplication::activeWindow() ? QApplication::activeWindow() : MainOwner().data();
}

}  // namespace

void SetMainMessageOwner(QWidget* window) { MainOwner() = window; }

void ShowMessageBox(const QString& text, QWidget* owner) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    CentredMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, OwnerFor(owner));
    box.exec();
}

void SetMessageBoxSink(std::function<void(const QString&)> sink) { Sink() = std::move(sink); }

QString AskMessageBox(const QString& text, const QString& detail, const QStringList& choices, QWidget* owner) {
    if (ChoiceSink()) return ChoiceSink()(text, detail, choices);
    if (Sink()) {
        Sink()(text);
        return {};
    }
    CentredMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, OwnerFor(owner));
    box.setDetailedText(detail);
    std::vector<QAbstractButton*> buttons;
    for (const QString& choice : choices) buttons.push_back(box.addButton(choice, QMessageBox::ActionRole));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    for (std::size_t k = 0; k < buttons.size(); ++k)
        if (box.clickedButton() == buttons[k]) return choices[static_cast<qsizetype>(k)];
    return {};
}

void SetMessageChoiceSink(MessageChoiceSink sink) { ChoiceSink() = std::move(sink); }

}  // namespace brellix::ui
