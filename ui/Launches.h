#pragma once
// The launches of the view, calculator, e-mail and homepage commands.

#include <QByteArray>
#include <QString>

class QWidget;

namespace brellix::ui {

// Opens the file in the viewer: the file's absolute path in double quotes as
// the parameters, no owner, an empty directory, the default show command. A
// failure of the launch error table is raised with its view message.
void ViewFile(const QString& viewer, const QByteArray& fileName);

// Starts the calculator; a failure is raised with its calculator message.
void StartCalculator();

// The support message's address: "mailto:", the support address and the
// subject " Brellix reader Ver " and the version, percent-encoded, with an empty body.
QByteArray SupportMailText();

// Opens a message to the support address; when no program takes it, says so over `owner`.
void EmailSupport(QWidget* owner);

// Opens the homepage in the browser; when no program takes it, says so.
void OpenHomepage();

// The messages shown when the desktop has no program for an address.
QString NoMailProgramMessage();
QString NoBrowserMessage();

}  // namespace brellix::ui
