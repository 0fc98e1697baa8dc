#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace brellix::ui {
namespace {

std::function<unsigned(const ShellLaunch&)>& Hook() {
    static std::function<unsigned(const ShellLaunch&)> hook;
    return hook;
}

}  // namespace

void SetShellHook(std::function<unsigned(const ShellLaunch&)> hook) { Hook() = std::move(hook); }

unsigned ShellExecute(const ShellLaunch& launch) {
    if (Hook()) return Hook()(launch);
    QDesktopServices::openUrl(QUrl(launch.file));
    return kLaunchSucceeded;
}

}  // namespace brellix::ui
