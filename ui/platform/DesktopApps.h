#pragma once
// Opening a file in the desktop's own application for it, as GIO finds and
// starts applications: the defaults of the mimeapps.list files, the
// mimeinfo.cache of each applications folder, MIME aliases and subclasses,
// the desktops an entry is meant for (OnlyShowIn, NotShowIn) and D-Bus
// activation.

#include <QByteArray>

namespace brellix::ui {

// Opens the file, given as the bytes of its path, in the desktop's
// application for TIFF files (for a kind of TIFF such as DNG, for that kind
// first): the default application, then every other one that takes the
// type, passing over Brellix itself and the applications that are hidden or
// not meant for this desktop. The first that starts gets the file. Gives
// kLaunchSucceeded, or kLaunchFileNotFound when none could be started.
unsigned OpenInDesktopViewer(const QByteArray& file);

}  // namespace brellix::ui
