#include "ui/platform/PrintDialog.h"

#include <QPrintDialog>

namespace brellix::ui {
namespace {

std::function<bool(QPrinter&)>& Hook() {
    static std::function<bool(QPrinter&)> hook;
    return hook;
}

}  // namespace

void PrintDialog::SetExecuteHook(std::function<bool(QPrinter&)> hook) { Hook() = std::move(hook); }

bool PrintDialog::Execute(QPrinter& printer) {
    if (Hook()) return Hook()(printer);
    QPrintDialog dialog(&printer, owner_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace brellix::ui
