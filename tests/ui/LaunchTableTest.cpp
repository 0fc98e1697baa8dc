// The launches of the window as the desktop sees them: the real window on
// real files, logging stand-in programs alone on PATH and desktop folders of
// the test's own, no launch hook. The desktop's own viewer, which GIO finds,
// is tested in processes of their own (DesktopViewerTest.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "config/BuildConfig.h"

#include "tests/ui/ProbeRun.h"
#include "tests/ui/QtPrinters.h"
#include "tests/ui/StandIns.h"
#include "tools/TiffBuilder.h"
#include "ui/ImageToolButton.h"
#include "ui/Launches.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/ViewerSetting.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/OpenDialog.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

const QByteArray kNotUtf8 = "b\xE4" "d \xFF.tif";  // Latin-1 bytes, no UTF-8 sequence
const char* const kNoViewer = "The file or viewer was not found. Set external viewer first";

// One run of the window: a folder with TIFF files, the stand-ins, and the messages shown.
struct Desk {
    Desk() {
        folder = QFile::encodeName(programs.root.path()) + "/scans";
        QDir().mkpath(QFile::decodeName(folder));
        for (const QByteArray& name : {QByteArray("sample.tif"), QByteArray("-x.tif"), kNotUtf8}) {
            const std::vector<uint8_t> bytes = build::SampleTiff(false);
            FILE* f = std::fopen((folder + '/' + name).constData(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        ui::SetMessageBoxSink([this](const QString& text) { messages << text; });
    }
    ~Desk() {
        ui::SetMessageBoxSink({});
        ui::OpenDialog::SetShowHook({});
        // By their bytes: Qt's own folder removal passes over names that are not UTF-8.
        for (const QByteArray& name : {QByteArray("sample.tif"), QByteArray("-x.tif"), kNotUtf8})
            ::unlink((folder + '/' + name).constData());
        ::rmdir(folder.constData());
    }

    ui::TfrmMain& Start(const QByteArray& argument) {
        program = std::make_unique<ui::Program>(std::vector<std::string>{argument.toStdString()});
        return *program->frmMain;
    }

    StandIns programs;
    QByteArray folder;
    QStringList messages;
    std::unique_ptr<ui::Program> program;
};

// Plays the user of the viewer dialog: the function works the real dialog.
void AnswerDialog(std::function<void(ui::FileChooser&)> user) {
    ui::OpenDialog::SetShowHook([user](ui::FileChooser& dialog) {
        user(dialog);
        if (dialog.isVisible()) dialog.reject();  // the user's part failed: the test reads on
    });
}

struct Launch {
    const char* name;
    // Sets up the desk and starts the window; gives the window.
    std::function<ui::TfrmMain&(Desk&)> start;
    std::function<void(ui::TfrmMain&)> act;
    QByteArray expectedProgram;  // the stand-in that must run; empty: none may
    std::function<QList<QByteArray>(Desk&)> expectedArguments;
    QStringList expectedMessages;
    QByteArray neverRun;  // a stand-in that must not run
};

void ClickView(ui::TfrmMain& w) { QTest::mouseClick(w.tbLauchImageViewer, Qt::LeftButton); }

// The viewer is set through its dialog, then the file is viewed.
void SetViewerThenView(ui::TfrmMain& w) {
    w.SetExternalViewer1->trigger();
    ClickView(w);
}

ui::TfrmMain& WithStoredViewer(Desk& d, const QByteArray& argument) {
    ui::StoreViewerLocation(QFile::decodeName(d.programs.AddProgram("viewer")));
    return d.Start(argument);
}

const Launch kLaunches[] = {
    {"a typed program, no suffix added",
     [](Desk& d) -> ui::TfrmMain& {
         const QByteArray viewer = d.programs.AddProgram("eog");
         AnswerDialog([viewer](ui::FileChooser& dialog) {
             dialog.NameEdit->setText(QFile::decodeName(viewer));
             QTest::mouseClick(dialog.OpenButton, Qt::LeftButton);
         });
         return d.Start(d.folder + "/sample.tif");
     },
     SetViewerThenView,
     "eog", [](Desk& d) { return QList<QByteArray>{d.folder + "/sample.tif"}; }, {}, {}},
    {"a program chosen from the executables of its folder",
     [](Desk& d) -> ui::TfrmMain& {
         d.programs.AddProgram("chosen");
         d.programs.AddProgram("notes.txt", false);
         const QString bin = d.programs.bin;
         AnswerDialog([bin](ui::FileChooser& dialog) {
             dialog.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
             dialog.FolderEdit->setFocus();
             dialog.FolderEdit->setText(bin);
             QTest::keyClick(dialog.FolderEdit, Qt::Key_Return);
             QStringList listed;
             QTreeWidgetItem* chosen = nullptr;
             for (int i = 0; i < dialog.Entries->topLevelItemCount(); ++i) {
                 QTreeWidgetItem* item = dialog.Entries->topLevelItem(i);
                 listed << item->text(0);
                 if (item->text(0) == "chosen") chosen = item;
             }
             EXPECT_EQ(listed, QStringList{"chosen"});  // the executables: not the text file
             if (!chosen) return;
             QCoreApplication::processEvents();  // the list lays out its new items
             const QRect at = dialog.Entries->visualItemRect(chosen);
             ASSERT_FALSE(at.isEmpty());
             // A double click: its first click, then the second.
             QTest::mouseClick(dialog.Entries->viewport(), Qt::LeftButton, {}, at.center());
             QTest::mouseDClick(dialog.Entries->viewport(), Qt::LeftButton, {}, at.center());
         });
         return d.Start(d.folder + "/sample.tif");
     },
     SetViewerThenView,
     "chosen", [](Desk& d) { return QList<QByteArray>{d.folder + "/sample.tif"}; }, {}, {}},
    {"a name that is not UTF-8, from the first argument",
     [](Desk& d) -> ui::TfrmMain& { return WithStoredViewer(d, d.folder + '/' + kNotUtf8); }, ClickView, "viewer",
     [](Desk& d) { return QList<QByteArray>{d.folder + '/' + kNotUtf8}; }, {}, {}},
    {"a name beginning with a dash, made absolute",
     [](Desk& d) -> ui::TfrmMain& {
         QDir::setCurrent(QFile::decodeName(d.folder));
         return WithStoredViewer(d, "-x.tif");
     },
     ClickView, "viewer", [](Desk& d) { return QList<QByteArray>{d.folder + "/-x.tif"}; }, {}, {}},
    {"the mail text is never a program's name",
     [](Desk& d) -> ui::TfrmMain& {
         d.programs.AddProgram("mailto:" BRELLIX_SUPPORT_MAIL_ADDRESS "?subject= Brellix reader Ver " BRELLIX_VERSION "&Body=");
         return d.Start(d.folder + "/sample.tif");
     },
     [](ui::TfrmMain& w) { QTest::mouseClick(w.tbEMail, Qt::LeftButton); }, {}, nullptr,
     {ui::NoMailProgramMessage()}, "mailto:" BRELLIX_SUPPORT_MAIL_ADDRESS "?subject= Brellix reader Ver " BRELLIX_VERSION "&Body="},
    {"no browser for the homepage",
     [](Desk& d) -> ui::TfrmMain& { return d.Start(d.folder + "/sample.tif"); },
     [](ui::TfrmMain& w) { w.InternetPage1->trigger(); }, {}, nullptr, {ui::NoBrowserMessage()}, {}},
};

}  // namespace

// The offscreen platform has no opener for addresses, as a desktop without
// one; the launches of addresses that succeed are checked under X (AddressesUnderX).
TEST(LaunchTable, EachLaunchReachesItsProgramOrSaysWhyNot) {
    const QString home = QDir::currentPath();
    for (const Launch& c : kLaunches) {
        SCOPED_TRACE(c.name);
        Desk desk;
        ui::TfrmMain& w = c.start(desk);
        c.act(w);
        if (!c.expectedProgram.isEmpty()) {
            EXPECT_EQ(desk.programs.Logged(c.expectedProgram), c.expectedArguments(desk));
        }
        if (!c.neverRun.isEmpty()) {
            // Long enough for a stand-in started by mistake to log, slow as the sanitizers make it.
            EXPECT_EQ(desk.programs.Logged(c.neverRun, 3000), QList<QByteArray>{"(did not run)"});
        }
        EXPECT_EQ(desk.messages, c.expectedMessages);
        QDir::setCurrent(home);
    }
}

TEST(LaunchTable, ATypedProgramIsStoredAsTyped) {
    Desk desk;
    const QByteArray viewer = desk.programs.AddProgram("eog");
    AnswerDialog([viewer](ui::FileChooser& dialog) {
        dialog.NameEdit->setText(QFile::decodeName(viewer));
        QTest::mouseClick(dialog.OpenButton, Qt::LeftButton);
    });
    ui::TfrmMain& w = desk.Start(desk.folder + "/sample.tif");
    w.SetExternalViewer1->trigger();
    EXPECT_EQ(w.ViewerLocation, QFile::decodeName(viewer));
    EXPECT_EQ(ui::LoadViewerLocation(), QFile::decodeName(viewer));
    // The open dialog has its suffix and filter back.
    EXPECT_EQ(w.OpenDialog1.DefaultExt, "*.tif");
    EXPECT_EQ(w.OpenDialog1.Filter, ui::kOpenFilter);
    EXPECT_EQ(w.OpenDialog1.FileName, desk.folder + "/sample.tif");
}

namespace {

// An X server of the test's own, on a display it chooses itself.
class XServer {
public:
    explicit XServer(const QString& program) {
        server_.setProgram(program);
        server_.setArguments({"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        server_.start();
        for (int waited = 0; waited < 10000 && !server_.canReadLine(); waited += 50) server_.waitForReadyRead(50);
        display_ = ":" + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~XServer() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    QString Display() const { return display_.size() > 1 ? display_ : QString(); }

private:
    QProcess server_;
    QString display_;
};

// Runs the probe for one command under the X server; gives the messages it showed.
QStringList RunProbe(const QString& display, const char* command) {
    QProcessEnvironment x;
    x.insert("DISPLAY", display);
    x.insert("QT_QPA_PLATFORM", "xcb");
    return RunLaunchProbe({command}, x);
}

}  // namespace

// Under a real X server the desktop's opener takes the addresses: the mail
// text percent-encoded as one argument, the homepage as it is.
TEST(LaunchTable, AddressesUnderX) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    XServer server(xvfb);
    ASSERT_FALSE(server.Display().isEmpty());
    StandIns programs;
    EXPECT_EQ(RunProbe(server.Display(), "mail"), QStringList{ui::NoMailProgramMessage()});
    EXPECT_EQ(RunProbe(server.Display(), "homepage"), QStringList{ui::NoBrowserMessage()});
    programs.AddProgram("xdg-open");
    EXPECT_EQ(RunProbe(server.Display(), "mail"), QStringList{});
    EXPECT_EQ(programs.Logged("xdg-open"), QList<QByteArray>{ui::SupportMailText()});
    EXPECT_EQ(RunProbe(server.Display(), "homepage"), QStringList{});
    EXPECT_EQ(programs.Logged("xdg-open"), QList<QByteArray>{BRELLIX_HOMEPAGE_ADDRESS});
}
