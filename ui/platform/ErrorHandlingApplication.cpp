#include "ui/platform/ErrorHandlingApplication.h"

#include <stdexcept>

#include "ui/platform/MessageBox.h"

namespace brellix::ui {

ErrorHandlingApplication::ErrorHandlingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ErrorHandlingApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Never let an error cross the event loop.
        HandleException(std::current_exception());
        return true;
    }
}

void HandleException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowMessageBox(QStringLiteral("An unexpected error occurred."));
    }
}

}  // namespace brellix::ui
