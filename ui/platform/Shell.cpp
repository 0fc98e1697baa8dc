#include "ui/platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace brellix::ui {
namespace {

std::function<unsigned(const ShellLaunch&)>& Hook() {
    static std::function<unsigned(const ShellLaunch&)> hook;
    return hook;
}

// Calculators of the Linux desktops, in the order they are looked for.
const char* const kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"};

bool IsAddress(const QString& file) {
    const QUrl url(file, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile() &&
           (file.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive) || file.contains(QStringLiteral("://")));
}

// The parameter text as one argument: the quotes the launch wraps around a
// file name are taken off, and nothing in it is read by a shell.
QStringList Arguments(const ShellLaunch& launch) {
    if (!launch.hasParameters || launch.parameters.isEmpty()) return {};
    QString argument = launch.parameters;
    if (argument.size() >= 2 && argument.startsWith(QLatin1Char('"')) && argument.endsWith(QLatin1Char('"')))
        argument = argument.mid(1, argument.size() - 2);
    return {argument};
}

// Finds the program a launch names; on failure sets the launch's error code.
QString ResolveProgram(const QString& file, unsigned& error) {
    if (!file.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(file);
        if (found.isEmpty()) error = kLaunchFileNotFound;
        return found;
    }
    const QFileInfo info(file);
    if (!info.exists()) {
        error = QFileInfo(info.absolutePath()).isDir() ? kLaunchFileNotFound : kLaunchPathNotFound;
        return {};
    }
    if (info.isDir() || !info.isExecutable()) {
        error = kLaunchAccessDenied;
        return {};
    }
    return info.absoluteFilePath();
}

unsigned StartDetached(const QString& program, const QStringList& arguments, const QString& directory) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty()) process.setWorkingDirectory(directory);
    process.setStandardInputFile(QProcess::nullDevice());
    // The file was found and may be run: a failure to start means it is no program.
    return process.startDetached() ? kLaunchSucceeded : kLaunchBadFormat;
}

}  // namespace

void SetShellHook(std::function<unsigned(const ShellLaunch&)> hook) { Hook() = std::move(hook); }

unsigned ShellExecute(const ShellLaunch& launch) {
    if (Hook()) return Hook()(launch);
    if (IsAddress(launch.file)) {
        QDesktopServices::openUrl(QUrl(launch.file, QUrl::TolerantMode));
        return kLaunchSucceeded;
    }
    const QString directory = launch.hasDirectory ? launch.directory : QString();
    if (directory.size() > 0 && !QFileInfo(directory).isDir()) return kLaunchPathNotFound;

    // The Windows programs the commands name stand for the desktop's own.
    if (launch.file.compare(QStringLiteral("calc.EXE"), Qt::CaseInsensitive) == 0) {
        for (const char* name : kCalculators) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!found.isEmpty()) return StartDetached(found, {}, directory);
        }
        return kLaunchFileNotFound;
    }
    if (launch.file.compare(QStringLiteral("Kodakimg.exe"), Qt::CaseInsensitive) == 0) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) return kLaunchFileNotFound;
        return StartDetached(opener, Arguments(launch), directory);
    }

    unsigned error = kLaunchSucceeded;
    const QString program = ResolveProgram(launch.file, error);
    if (program.isEmpty()) return error;
    return StartDetached(program, Arguments(launch), directory);
}

}  // namespace brellix::ui
