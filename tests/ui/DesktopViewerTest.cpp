// The view command with no viewer chosen: the desktop's application for TIFF
// files, found by GIO in desktop folders of the test's own. Applications are
// installed as packages install them, as desktop entries and the
// mimeinfo.cache that update-desktop-database writes, with no mimeapps.list
// anywhere. GIO reads those folders once a process, so each case runs the
// real window in a process of its own (the launch probe) and checks which
// stand-in program it started, with which arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "tests/ui/ProbeRun.h"
#include "tests/ui/QtPrinters.h"
#include "tests/ui/StandIns.h"
#include "tools/TiffBuilder.h"

using namespace brellix::testing;

namespace {

const char* const kNoViewer = "The file or viewer was not found. Set external viewer first";
const QByteArray kNotUtf8 = "b\xE4" "d \xFF";  // Latin-1 bytes, no UTF-8 sequence

// The MIME types the cases need: DNG, a kind of TIFF, and an older name of TIFF.
void AddTiffTypes(StandIns& desk, bool alias = true) {
    desk.AddMimeTypes("50:image/tiff:*.tif\n50:image/x-adobe-dng:*.dng\n", alias ? "image/x-tiff image/tiff\n" : "",
                      "image/x-adobe-dng image/tiff\n");
}

struct ViewerCase {
    const char* name;
    std::function<void(StandIns&)> install;  // the applications and types of the desktop
    QByteArray file;                         // the name of the file viewed, in a folder whose name is not UTF-8
    const char* desktop;                     // XDG_CURRENT_DESKTOP
    QByteArray started;                      // the stand-in that must start; empty: none may
    QList<QByteArray> leading;               // its arguments before the file's path
    QList<QByteArray> neverRun;              // stand-ins that must not start
};

const ViewerCase kCases[] = {
    {"the only application for TIFF files, known from mimeinfo.cache alone",
     [](StandIns& d) {
         d.AddDesktopEntry("tiffview.desktop", "tiffview --open %f");
         d.AddDesktopEntry("pngview.desktop", "pngview %f", "image/png;");
     },
     "scan.tif", "", "tiffview", {"--open"}, {"pngview"}},
    {"an application for an older name of the type",
     [](StandIns& d) {
         AddTiffTypes(d);
         d.AddDesktopEntry("oldview.desktop", "oldview %F", "image/x-tiff;");
     },
     "scan.tif", "", "oldview", {}, {}},
    {"... is none without the MIME database's alias",
     [](StandIns& d) {
         AddTiffTypes(d, false);
         d.AddDesktopEntry("oldview.desktop", "oldview %F", "image/x-tiff;");
     },
     "scan.tif", "", {}, {}, {"oldview"}},
    {"a DNG file: its own application before the one for TIFF",
     [](StandIns& d) {
         AddTiffTypes(d);
         d.AddDesktopEntry("tiffview.desktop", "tiffview %f");
         d.AddDesktopEntry("dngview.desktop", "dngview %f", "image/x-adobe-dng;");
     },
     "raw.dng", "", "dngview", {}, {"tiffview"}},
    {"a DNG file with an application for TIFF alone: DNG is a kind of TIFF",
     [](StandIns& d) {
         AddTiffTypes(d);
         d.AddDesktopEntry("tiffview.desktop", "tiffview %f");
     },
     "raw.dng", "", "tiffview", {}, {}},
    {"an application only for another desktop",
     [](StandIns& d) { d.AddDesktopEntry("elsewhere.desktop", "elsewhere %f", "image/tiff;", "OnlyShowIn=Other;\n"); },
     "scan.tif", "Test", {}, {}, {"elsewhere"}},
    {"... on that desktop",
     [](StandIns& d) { d.AddDesktopEntry("elsewhere.desktop", "elsewhere %f", "image/tiff;", "OnlyShowIn=Other;\n"); },
     "scan.tif", "Other", "elsewhere", {}, {}},
    {"an application not for this desktop",
     [](StandIns& d) { d.AddDesktopEntry("nothere.desktop", "nothere %f", "image/tiff;", "NotShowIn=Test;\n"); },
     "scan.tif", "Test", {}, {}, {"nothere"}},
    {"... on the other desktops",
     [](StandIns& d) { d.AddDesktopEntry("nothere.desktop", "nothere %f", "image/tiff;", "NotShowIn=Test;\n"); },
     "scan.tif", "Other:Test2", "nothere", {}, {}},
    {"this program's own entry, and another",
     [](StandIns& d) {
         d.AddDesktopEntry("brellix.desktop", "brellix %f");
         d.AddDesktopEntry("otherview.desktop", "otherview %U");
     },
     "scan.tif", "", "otherview", {}, {"brellix"}},
    {"this program's own entry alone", [](StandIns& d) { d.AddDesktopEntry("brellix.desktop", "brellix %f"); },
     "scan.tif", "", {}, {}, {"brellix", "xdg-open"}},
    {"an entry of another name that starts this very program",
     [](StandIns& d) { d.AddDesktopEntry("copy.desktop", QStringLiteral(BRELLIX_LAUNCH_PROBE " %f")); },
     "scan.tif", "", {}, {}, {}},
    {"a hidden entry, and one whose program is not installed, before one that starts",
     [](StandIns& d) {
         d.AddDesktopEntry("hidden.desktop", "hidden %f", "image/tiff;", "Hidden=true\n");
         d.AddDesktopEntry("gone.desktop", "gone-viewer %f");
         d.AddDesktopEntry("zview.desktop", "zview %f");
     },
     "scan.tif", "", "zview", {}, {"hidden"}},
    {"the default the user chose in mimeapps.list, among several",
     [](StandIns& d) {
         d.AddDesktopEntry("tiffview.desktop", "tiffview %f");
         d.AddDesktopEntry("zview.desktop", "zview %f");
         d.SetAssociations("[Default Applications]\nimage/tiff=zview.desktop\n");
     },
     "scan.tif", "", "zview", {}, {"tiffview"}},
    {"this program as the user's default: the next application",
     [](StandIns& d) {
         d.AddDesktopEntry("brellix.desktop", "brellix %f");
         d.AddDesktopEntry("otherview.desktop", "otherview %U");
         d.SetAssociations("[Default Applications]\nimage/tiff=brellix.desktop\n");
     },
     "scan.tif", "", "otherview", {}, {"brellix"}},
    {"an association the user removed",
     [](StandIns& d) {
         d.AddDesktopEntry("tiffview.desktop", "tiffview %f");
         d.AddDesktopEntry("zview.desktop", "zview %f");
         d.SetAssociations("[Removed Associations]\nimage/tiff=tiffview.desktop\n");
     },
     "scan.tif", "", "zview", {}, {"tiffview"}},
    {"no application at all", [](StandIns&) {}, "scan.tif", "", {}, {}, {"xdg-open"}},
};

}  // namespace

// How long after its launch a stand-in that started by mistake has to log,
// slow as it may be under the sanitizers.
constexpr qint64 kNeverRunWaitMs = 3000;

TEST(DesktopViewer, TheDesktopsApplicationGetsTheFileOrTheMessageSaysThereIsNone) {
    std::vector<std::unique_ptr<StandIns>> desks;  // each case's, kept for the look at what never ran
    QElapsedTimer sinceLastLaunch;
    for (const ViewerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        StandIns& desk = *desks.emplace_back(std::make_unique<StandIns>());
        // Every program an entry names is a stand-in, but "gone-viewer".
        for (const char* name : {"tiffview", "pngview", "oldview", "dngview", "elsewhere", "nothere",
                                 "brellix", "otherview", "hidden", "zview", "xdg-open"})
            desk.AddProgram(name);
        c.install(desk);
        ASSERT_TRUE(desk.IndexApplications());
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);

        const QByteArray folder = QFile::encodeName(desk.root.path()) + '/' + kNotUtf8;
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        const QByteArray file = folder + '/' + c.file;
        const std::vector<uint8_t> tiff = brellix::build::SampleTiff(false);
        FILE* f = std::fopen(file.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(tiff.data(), 1, tiff.size(), f);
        std::fclose(f);
        QProcessEnvironment noBus;  // no session bus: applications are started, never activated
        noBus.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + desk.root.path() + "/no-bus");
        const QStringList shown = RunLaunchProbe({"view", QString::fromLatin1(file.toPercentEncoding("/"))}, noBus);
        sinceLastLaunch.start();

        if (c.started.isEmpty()) {
            EXPECT_EQ(shown, QStringList{kNoViewer});
        } else {
            EXPECT_EQ(shown, QStringList{});
            EXPECT_EQ(desk.Logged(c.started), c.leading + QList<QByteArray>{file});
        }
        // By their bytes: the folder's removal passes over names that are not UTF-8.
        ::unlink(file.constData());
        ::rmdir(folder.constData());
        desk.RestoreEnvironment();
    }
    // The stand-ins that must not start, once every case's launch is that long
    // behind: one wait for all the cases rather than one a case.
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, kNeverRunWaitMs - sinceLastLaunch.elapsed())));
    for (std::size_t i = 0; i < desks.size(); ++i) {
        SCOPED_TRACE(kCases[i].name);
        for (const QByteArray& other : kCases[i].neverRun)
            EXPECT_EQ(desks[i]->Logged(other, 0), QList<QByteArray>{"(did not run)"}) << other.constData();
    }
}
