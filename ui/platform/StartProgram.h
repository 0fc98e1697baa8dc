#pragma once
// Starts a program with arguments given as the bytes the system names files
// by, so that a name that is not valid UTF-8 reaches the program unchanged
// (QProcess would decode and encode it again, and lose such bytes). The
// program runs on its own: it is not waited for, watched or reaped later.

#include <QByteArray>
#include <QList>

namespace brellix::ui {

// Finds a program: a name with a slash as it stands, a bare name on PATH.
// Gives the full path, or an empty one with `error` set to a launch code
// (2: no such file, 3: no such folder, 5: not a program that may be run).
QByteArray FindProgram(const QByteArray& name, unsigned& error);

// Starts the program at `path` (a full path) with `arguments`, in `directory`
// when it is not empty. Returns a launch result: above 32 when the program
// was started, otherwise the code of the reason.
unsigned StartProgram(const QByteArray& path, const QList<QByteArray>& arguments, const QByteArray& directory = {});

// The name as an absolute path, relative names taken from the working folder:
// a name that begins with "-" is then never read as an option.
QByteArray AbsolutePath(const QByteArray& name);

}  // namespace brellix::ui
