#include "ui/platform/Shell.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QUrl>

#include "ui/platform/DesktopApps.h"
#include "ui/platform/StartProgram.h"

namespace brellix::ui {
namespace {

std::function<unsigned(const ShellLaunch&)>& Hook() {
    static std::function<unsigned(const ShellLaunch&)> hook;
    return hook;
}

// Calculators of the Linux desktops, in the order they are looked for.
const char* const kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"};

// A scheme of two or more letters (one letter would be a Windows drive),
// then ":" and, but for mail, "//".
bool IsAddress(const QByteArray& file) {
    const qsizetype colon = file.indexOf(':');
    if (colon < 2) return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const char c = file[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
    }
    return file.left(colon).compare("mailto", Qt::CaseInsensitive) == 0 || file.mid(colon + 1).startsWith("//");
}

// The parameter text as one argument: the quotes the launch wraps around a
// file name are taken off, and nothing in it is read by a shell.
QList<QByteArray> Arguments(const ShellLaunch& launch) {
    if (!launch.hasParameters || launch.parameters.isEmpty()) return {};
    QByteArray argument = launch.parameters;
    if (argument.size() >= 2 && argument.startsWith('"') && argument.endsWith('"'))
        argument = argument.mid(1, argument.size() - 2);
    return {argument};
}

}  // namespace

void SetShellHook(std::function<unsigned(const ShellLaunch&)> hook) { Hook() = std::move(hook); }

unsigned ShellExecute(const ShellLaunch& launch) {
    if (Hook()) return Hook()(launch);
    if (IsAddress(launch.file))
        return QDesktopServices::openUrl(QUrl::fromEncoded(launch.file, QUrl::TolerantMode)) ? kLaunchSucceeded
                                                                                              : kLaunchNoAssociation;
    const QByteArray directory = launch.hasDirectory ? launch.directory : QByteArray();
    struct stat folder {};
    if (!directory.isEmpty() && !(::stat(directory.constData(), &folder) == 0 && S_ISDIR(folder.st_mode)))
        return kLaunchPathNotFound;

    // The Windows programs the commands name stand for the desktop's own.
    if (launch.file.compare("calc.EXE", Qt::CaseInsensitive) == 0) {
        for (const char* name : kCalculators) {
            unsigned error = kLaunchSucceeded;
            const QByteArray found = FindProgram(name, error);
            if (!found.isEmpty()) return StartProgram(found, {}, directory);
        }
        return kLaunchFileNotFound;
    }
    // The desktop's application starts in the folder its own entry names.
    if (launch.file.compare(kDesktopViewerName, Qt::CaseInsensitive) == 0) {
        const QList<QByteArray> arguments = Arguments(launch);
        return arguments.isEmpty() ? kLaunchFileNotFound : OpenInDesktopViewer(arguments.first());
    }

    unsigned error = kLaunchSucceeded;
    const QByteArray program = FindProgram(launch.file, error);
    if (program.isEmpty()) return error;
    return StartProgram(program, Arguments(launch), directory);
}

}  // namespace brellix::ui
