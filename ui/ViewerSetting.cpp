#include "ui/ViewerSetting.h"

#include <QFile>

#include "ui/platform/OpenDialog.h"
#include "ui/platform/SettingsStore.h"

namespace brellix::ui {
namespace {

// The viewer location's place in the settings store.
const char* const kViewerKey = "\\software\\Orvane\\brellix\\viewer";
const char* const kViewerValue = "viewer location";

}  // namespace

QString LoadViewerLocation() {
    SettingsStore store(QString::fromLatin1(kViewerKey));
    QString viewer;
    if (store.OpenKey()) viewer = store.ReadString(QString::fromLatin1(kViewerValue)).value_or(QString());
    return viewer.isEmpty() ? QString::fromLatin1(kDefaultViewer) : viewer;
}

void StoreViewerLocation(const QString& viewer) {
    SettingsStore store(QString::fromLatin1(kViewerKey));
    if (store.OpenKey()) store.WriteString(QString::fromLatin1(kViewerValue), viewer);
}

void ForgetViewerLocation() { SettingsStore(QString::fromLatin1(kViewerKey)).DeleteKey(); }

std::optional<QString> ChooseViewer(OpenDialog& dialog) {
    const OpenDialog kept = dialog;
    dialog.Title = QStringLiteral("Select external viewer for brellix reader");
    dialog.Filter = QStringLiteral("Executables (*.exe)|*.exe|All files (*.*)|*.*");
    dialog.DefaultExt.clear();  // a program's name is taken as typed
    std::optional<QString> chosen;
    if (dialog.Execute()) chosen = QFile::decodeName(dialog.FileName);
    dialog = kept;
    return chosen;
}

}  // namespace brellix::ui
