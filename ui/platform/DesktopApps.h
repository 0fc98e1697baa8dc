#pragma once
// The desktop's applications for a kind of file, found as freedesktop.org
// desktops keep them: desktop entries in the "applications"
// folders of the XDG data folders, and the defaults, added and removed
// associations of the mimeapps.list files.

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace brellix::ui {

struct DesktopApp {
    QString id;          // the desktop file ID, such as "org.gnome.eog.desktop"
    QByteArray path;     // the desktop entry's file
    QString name;        // Name
    QString icon;        // Icon
    QString exec;        // Exec, its string escapes undone
};

// The applications that open files of `mimeType`: the defaults first, then
// the added associations, then every other entry that lists the type, in the
// order of precedence of their folders. Entries that are hidden, are no
// application, have no Exec line or whose TryExec program is missing are left out.
std::vector<DesktopApp> ApplicationsFor(const QString& mimeType);

// The command line of an application's Exec line for one file: the program
// first. The file goes where the line has %f, %F, %u or %U, as the path
// itself; at the end when it has none. Empty when the line cannot be read.
QList<QByteArray> CommandLineFor(const DesktopApp& app, const QByteArray& file);

}  // namespace brellix::ui
