#include "ui/platform/OpenDialog.h"

#include <QComboBox>
#include <QTimer>

namespace brellix::ui {
namespace {

std::function<bool(OpenDialog&)>& Hook() {
    static std::function<bool(OpenDialog&)> hook;
    return hook;
}

std::function<void(FileChooser&)>& ShowHook() {
    static std::function<void(FileChooser&)> hook;
    return hook;
}

}  // namespace

void OpenDialog::SetExecuteHook(std::function<bool(OpenDialog&)> hook) { Hook() = std::move(hook); }
void OpenDialog::SetShowHook(std::function<void(FileChooser&)> hook) { ShowHook() = std::move(hook); }

std::vector<FileFilter> OpenDialog::Filters() const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    std::vector<FileFilter> filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back(FileFilter{parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
    return filters;
}

bool OpenDialog::Execute() {
    if (Hook()) return Hook()(*this);
    QString suffix = DefaultExt;
    if (suffix.startsWith(QStringLiteral("*."))) suffix = suffix.mid(2);
    FileChooser dialog(owner_, Title, Filters(), suffix);
    if (FilterIndex >= 0 && FilterIndex < dialog.TypeBox->count()) dialog.TypeBox->setCurrentIndex(FilterIndex);
    dialog.Start(FileName);
    if (ShowHook()) QTimer::singleShot(0, &dialog, [&dialog] { ShowHook()(dialog); });
    if (dialog.exec() != QDialog::Accepted) return false;
    FileName = dialog.Chosen();
    FilterIndex = dialog.TypeBox->currentIndex();
    return true;
}

}  // namespace brellix::ui
