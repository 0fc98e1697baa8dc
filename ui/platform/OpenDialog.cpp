#include "ui/platform/OpenDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace brellix::ui {
namespace {

std::function<bool(OpenDialog&)>& Hook() {
    static std::function<bool(OpenDialog&)> hook;
    return hook;
}

}  // namespace

void OpenDialog::SetExecuteHook(std::function<bool(OpenDialog&)> hook) { Hook() = std::move(hook); }

QStringList OpenDialog::NameFilters() const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, also those without a dot in their name.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

bool OpenDialog::Execute() {
    if (Hook()) return Hook()(*this);
    QFileDialog dialog(owner_, Title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The descriptions carry their own patterns; the Qt patterns stay hidden.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(NameFilters());
    QString suffix = DefaultExt;
    if (suffix.startsWith(QStringLiteral("*."))) suffix = suffix.mid(2);
    dialog.setDefaultSuffix(suffix);
    if (!FileName.isEmpty()) {
        const QFileInfo current(FileName);
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = dialog.selectedFiles().first();
    return true;
}

}  // namespace brellix::ui
