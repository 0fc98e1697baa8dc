#include "ui/Launches.h"

#include <QUrl>
#include <stdexcept>

#include "config/BuildConfig.h"
#include "ui/Addresses.h"
#include "ui/LaunchErrors.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/Shell.h"
#include "ui/platform/StartProgram.h"

namespace brellix::ui {
namespace {

// The launch of the view and calculator commands: no owner, an empty
// directory, the default show command; a failure in the launch error table
// is raised with its message.
void LaunchOrRaise(const QByteArray& program, const QByteArray& parameters, LaunchCommand command) {
    ShellLaunch launch;
    launch.verb = QStringLiteral("open");
    launch.file = program;
    launch.parameters = parameters;
    launch.hasParameters = !parameters.isEmpty();
    launch.hasDirectory = true;
    launch.showCommand = kShowDefault;
    if (const auto message = LaunchErrorMessage(ShellExecute(launch), command))
        throw std::runtime_error(message->toStdString());
}

// Opens an address through the desktop; false when no program takes it.
bool OpenAddress(const QByteArray& address) {
    ShellLaunch launch;
    launch.hasOwner = true;
    launch.verb = QStringLiteral("open");
    launch.file = address;
    launch.showCommand = kShowNormal;
    return ShellExecute(launch) > 32;
}

}  // namespace

void ViewFile(const QString& viewer, const QByteArray& fileName) {
    if (fileName.isEmpty()) return;
    // Absolute, so that a name beginning with "-" is never taken for an option.
    LaunchOrRaise(viewer.toUtf8(), '"' + AbsolutePath(fileName) + '"', LaunchCommand::View);
}

void StartCalculator() { LaunchOrRaise("calc.EXE", {}, LaunchCommand::Calculator); }

QByteArray SupportMailText() {
    const QByteArray subject = QUrl::toPercentEncoding(QStringLiteral(" Brellix reader Ver " BRELLIX_VERSION));
    return "mailto:" + QUrl::toPercentEncoding(SupportMailAddress(), "@") + "?subject=" + subject + "&Body=";
}

QString NoMailProgramMessage() {
    return QStringLiteral("No e-mail program is set up on this system to write to ") + SupportMailAddress() +
           QLatin1Char('.');
}

QString NoBrowserMessage() {
    return QStringLiteral("No web browser is set up on this system to open ") + HomepageAddress() + QLatin1Char('.');
}

void EmailSupport(QWidget* owner) {
    if (!OpenAddress(SupportMailText())) ShowMessageBox(NoMailProgramMessage(), owner);
}

void OpenHomepage() {
    if (!OpenAddress(HomepageAddress().toUtf8())) ShowMessageBox(NoBrowserMessage());
}

}  // namespace brellix::ui
