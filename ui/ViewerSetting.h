#pragma once
// The external viewer's location: its value in the settings store, its
// default, and the choice of a viewer in the borrowed open dialog.

#include <QString>
#include <optional>

#include "ui/platform/Shell.h"

namespace brellix::ui {

class OpenDialog;

// The viewer used while none is stored: it stands for the desktop's own
// viewer of TIFF files.
inline constexpr const char* kDefaultViewer = kDesktopViewerName;

// The stored viewer, or the default when there is none (creating the key when missing).
QString LoadViewerLocation();

// Stores the viewer; nothing is reported when it cannot be stored.
void StoreViewerLocation(const QString& viewer);

// Deletes the stored viewer, key and all; nothing is reported.
void ForgetViewerLocation();

// Runs the dialog for a program: its own title and filter, no default
// extension, the name field showing the current file; gives the dialog back
// its title, filter, extension and file name. The confirmed name, or nothing.
std::optional<QString> ChooseViewer(OpenDialog& dialog);

}  // namespace brellix::ui
