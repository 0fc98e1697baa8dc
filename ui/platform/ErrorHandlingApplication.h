#pragma once
// The application object with its default error handler: an error that a
// command raises and does not catch is shown in a message box, and the
// program goes on with the state it had reached.

#include <QApplication>
#include <exception>

namespace brellix::ui {

class ErrorHandlingApplication : public QApplication {
public:
    ErrorHandlingApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the text of the error in the default error handler's message box.
void HandleException(const std::exception_ptr& error);

// Runs a command and hands an error it raises to the default error handler
// there and then, so that no exception travels through Qt's own frames.
template <typename Command>
void RunCommand(Command&& command) {
    try {
        command();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

}  // namespace brellix::ui
