// The desktop's applications for TIFF files: desktop entries and the
// mimeapps.list associations of folders of the test's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/ui/QtPrinters.h"
#include "tests/ui/StandIns.h"
#include "ui/platform/DesktopApps.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

QStringList Ids(const std::vector<ui::DesktopApp>& apps) {
    QStringList ids;
    for (const ui::DesktopApp& a : apps) ids << a.id;
    return ids;
}

void Write(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}

}  // namespace

TEST(DesktopApps, ExecLinesBecomeCommandLines) {
    const QByteArray file = "/scans/-b\xFF" "d \"x\".tif";
    const struct {
        const char* exec;
        QList<QByteArray> command;
    } cases[] = {
        {"eog %f", {"eog", file}},
        {"eog %U", {"eog", file}},
        {"viewer --open=%f --title %c", {"viewer", "--open=" + file, "--title", "Viewer"}},
        {"viewer %i %k %f", {"viewer", "--icon", "viewer-icon", "/apps/viewer.desktop", file}},
        {"\"/opt/my viewer/bin/view\" \"--say \\\"hi\\\" \\$HOME\" %f", {"/opt/my viewer/bin/view", "--say \"hi\" $HOME", file}},
        {"viewer 100%% %d %n %f", {"viewer", "100%", file}},  // deprecated codes stand for nothing
        {"viewer", {"viewer", file}},                         // no file code: the file goes last
        {"viewer %f %F", {"viewer", file}},                   // one file, however many codes
        {"viewer \"open", {}},                                // an open quote: no command
        {"%f", {}},                                           // no program
    };
    for (const auto& c : cases) {
        const ui::DesktopApp app{"viewer.desktop", "/apps/viewer.desktop", "Viewer", "viewer-icon", c.exec};
        EXPECT_EQ(ui::CommandLineFor(app, file), c.command) << c.exec;
    }
}

TEST(DesktopApps, DefaultsThenAddedThenTheOthersWithRemovalsAndPrecedence) {
    StandIns desk;
    const QString system = desk.root.path() + "/system";
    qputenv("XDG_DATA_DIRS", system.toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (desk.root.path() + "/etc").toLocal8Bit());
    for (const char* id : {"aview", "bview", "cview", "dview", "hidden", "notry", "sub-eview"})
        desk.AddProgram(id);
    desk.AddDesktopEntry("aview.desktop", "aview %f");
    desk.AddDesktopEntry("bview.desktop", "bview %f", "image/png;");  // not for TIFF, but added by a list
    desk.AddDesktopEntry("cview.desktop", "cview %f");
    desk.AddDesktopEntry("hidden.desktop", "hidden %f", "image/tiff;", "Hidden=true\n");
    desk.AddDesktopEntry("notry.desktop", "notry %f", "image/tiff;", "TryExec=not-installed\n");
    Write(desk.dataHome + "/applications/sub/eview.desktop",
          "[Desktop Entry]\nType=Application\nExec=sub-eview %f\nMimeType=image/tiff;\n");
    // The system's entry of the same ID is hidden by the user's; its own is found.
    Write(system + "/applications/cview.desktop", "[Desktop Entry]\nType=Application\nExec=system-cview %f\nMimeType=image/tiff;\n");
    Write(system + "/applications/dview.desktop", "[Desktop Entry]\nType=Application\nExec=dview %f\nMimeType=image/tiff;\n");
    Write(system + "/applications/link.desktop", "[Desktop Entry]\nType=Link\nURL=x\nMimeType=image/tiff;\n");

    desk.SetAssociations(
        "[Default Applications]\nimage/tiff=missing.desktop;cview.desktop\n"
        "[Added Associations]\nimage/tiff=bview.desktop;\n"
        "[Removed Associations]\nimage/tiff=aview.desktop;\n");
    Write(desk.root.path() + "/etc/mimeapps.list", "[Added Associations]\nimage/tiff=aview.desktop;\n");
    const std::vector<ui::DesktopApp> apps = ui::ApplicationsFor("image/tiff");
    // The default; the added one; then the entries that list the type, the removed one left out.
    EXPECT_EQ(Ids(apps), (QStringList{"cview.desktop", "bview.desktop", "sub-eview.desktop", "dview.desktop"}));
    ASSERT_FALSE(apps.empty());
    EXPECT_EQ(apps[0].exec, "cview %f");
    EXPECT_EQ(apps[0].path, QFile::encodeName(desk.dataHome + "/applications/cview.desktop"));

    // Without a list every entry of the type counts, in the order of its folder.
    QFile::remove(desk.configHome + "/mimeapps.list");
    QFile::remove(desk.root.path() + "/etc/mimeapps.list");
    EXPECT_EQ(Ids(ui::ApplicationsFor("image/tiff")),
              (QStringList{"aview.desktop", "cview.desktop", "sub-eview.desktop", "dview.desktop"}));
    EXPECT_TRUE(ui::ApplicationsFor("image/x-none").empty());
}
