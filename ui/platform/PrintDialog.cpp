#include "PrintDialog.h"

#include <QPrintDialog>

namespace brellix::ui {
namespace {

std::function<bool(QPrinter&)>& Hook() {
    static std::function<bool(QPrinter&)> hook;
    return hook;
}

}  // namespace

void PrintDialog::SetExecuteHook(std::function<bool(QPrinter&)> hook) { Hook() = std::move(hook); }

bool PrintDialog::Execute() {
    if (Hook()) return Hook()(printer_);
    QPrintDialog dialog(&printer_, owner_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace brellix::ui
