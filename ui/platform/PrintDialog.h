#pragma once
// The system's print dialog over the program's printer.

#include <functional>

class QPrinter;
class QWidget;

namespace brellix::ui {

class PrintDialog {
public:
    explicit PrintDialog(QWidget* owner) : owner_(owner) {}

    // True when the user confirms; the chosen printer and settings are then the printer's.
    bool Execute(QPrinter& printer);

    // Lets tests answer the dialog: the function may set up the printer and returns whether it confirmed.
    static void SetExecuteHook(std::function<bool(QPrinter&)> hook);

private:
    QWidget* owner_;
};

}  // namespace brellix::ui
