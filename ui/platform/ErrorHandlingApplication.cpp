#include "ui/platform/ErrorHandlingApplication.h"

#include <stdexcept>

#include "tiff/listing/DisplayText.h"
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
        // The text may name a file by bytes that are not UTF-8: shown as the status panel shows names.
        ShowMessageBox(QString::fromStdString(PathUtf8(e.what())));
    } catch (...) {
        ShowMessageBox(QStringLiteral("An unexpected error occurred."));
    }
}

}  // namespace brellix::ui
