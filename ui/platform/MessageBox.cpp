#include "ui/platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace brellix::ui {
namespace {

std::function<void(const QString&)>& Sink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

QPointer<QWidget>& MainOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

}  // namespace

void SetMainMessageOwner(QWidget* window) { MainOwner() = window; }

void ShowMessageBox(const QString& text, QWidget* owner) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                    owner ? owner : QApplication::activeWindow() ? QApplication::activeWindow() : MainOwner().data());
    box.exec();
}

void SetMessageBoxSink(std::function<void(const QString&)> sink) { Sink() = std::move(sink); }

}  // namespace brellix::ui
