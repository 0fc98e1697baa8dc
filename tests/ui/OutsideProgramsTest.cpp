// The viewer, calculator, mail, homepage and About commands, and the shell launch behind them.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "config/BuildConfig.h"
#include "tests/ui/StandIns.h"
#include "tests/ui/WindowFixture.h"
#include "ui/CaptionBar.h"
#include "ui/frmabout.h"
#include "ui/platform/SettingsStore.h"
#include "ui/platform/Shell.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// The mail text, percent-encoded: strict parsing takes it whole.
const char* const kMailText = "mailto:" BRELLIX_SUPPORT_MAIL_ADDRESS "?subject=%20Brellix%20reader%20Ver%20" BRELLIX_VERSION "&Body=";

class OutsidePrograms : public WindowTest {
protected:
    OutsidePrograms() {
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ui::SetShellHook([this](const ui::ShellLaunch& launch) {
            launches.push_back(launch);
            return result;
        });
    }
    ~OutsidePrograms() override {
        ui::SetShellHook({});
        ui::TformAbout::SetShowHook({});
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    QString Stored() {
        QSettings ini(ui::SettingsStore::StoreFile(), QSettings::IniFormat);
        return ini.value(QStringLiteral("software/Orvane/brellix/viewer/viewer location")).toString();
    }

    QTemporaryDir config;
    QByteArray savedConfig;
    std::vector<ui::ShellLaunch> launches;
    unsigned result = 42;
};

}  // namespace

TEST_F(OutsidePrograms, TheViewerDefaultsWithoutAStoredOne) {
    EXPECT_EQ(Start().ViewerLocation, "Kodakimg.exe");
    EXPECT_TRUE(QDir(config.path() + "/brellix").exists());  // the key is made at start

    {
        QSettings ini(ui::SettingsStore::StoreFile(), QSettings::IniFormat);
        ini.setValue("software/Orvane/brellix/viewer/viewer location", QString());
    }
    EXPECT_EQ(Start().ViewerLocation, "Kodakimg.exe");

    {
        QSettings ini(ui::SettingsStore::StoreFile(), QSettings::IniFormat);
        ini.setValue("software/Orvane/brellix/viewer/viewer location", QStringList{"a", "b"});  // not text
    }
    EXPECT_EQ(Start().ViewerLocation, "Kodakimg.exe");

    // A store that cannot be read: its file is a folder.
    QFile::remove(ui::SettingsStore::StoreFile());
    QDir().mkpath(ui::SettingsStore::StoreFile());
    EXPECT_EQ(Start().ViewerLocation, "Kodakimg.exe");
}

TEST_F(OutsidePrograms, SetResetAndRestart) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    QStringList filters;
    ui::OpenDialog::SetExecuteHook([&](ui::OpenDialog& dialog) {
        dialogTitles << dialog.Title;
        filters << dialog.Filter;
        EXPECT_EQ(dialog.FileName, "/sample.tif");  // the name field shows the current file
        if (dialogAnswer.isNull()) return false;
        dialog.FileName = QFile::encodeName(dialogAnswer);
        return true;
    });

    w.SetExternalViewer1->trigger();  // cancelled
    EXPECT_EQ(w.ViewerLocation, "Kodakimg.exe");
    EXPECT_TRUE(Stored().isEmpty());

    dialogAnswer = "/opt/viewers/my viewer";
    w.SetExternalViewer1->trigger();
    EXPECT_EQ(w.ViewerLocation, "/opt/viewers/my viewer");
    EXPECT_EQ(Stored(), "/opt/viewers/my viewer");
    EXPECT_EQ(dialogTitles, (QStringList{"Select external viewer for brellix reader", "Select external viewer for brellix reader"}));
    EXPECT_EQ(filters.last(), "Executables (*.exe)|*.exe|All files (*.*)|*.*");
    // The dialog is given back as it was found.
    EXPECT_EQ(w.OpenDialog1.Title, "Select tif file");
    EXPECT_EQ(w.OpenDialog1.Filter, ui::kOpenFilter);
    EXPECT_EQ(w.OpenDialog1.FileName, "/sample.tif");

    QTest::mouseClick(w.tbLauchImageViewer, Qt::LeftButton);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].file, "/opt/viewers/my viewer");
    EXPECT_EQ(launches[0].parameters, "\"/sample.tif\"");

    EXPECT_EQ(Start().ViewerLocation, "/opt/viewers/my viewer");  // kept across a restart
    program->frmMain->Resetexternalviewertodefault1->trigger();
    EXPECT_EQ(program->frmMain->ViewerLocation, "/opt/viewers/my viewer");  // still in use
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(Start().ViewerLocation, "Kodakimg.exe");
}

TEST_F(OutsidePrograms, ViewImageHandsTheNameOverWhole) {
    ui::TfrmMain& none = Start();
    none.viewimage1->trigger();
    EXPECT_TRUE(launches.empty());

    files.Add("/my scans/page one.tif", build::SampleTiff(false));
    ui::TfrmMain& w = Start({"/my scans/page one.tif"});
    QTest::mouseClick(w.tbLauchImageViewer, Qt::LeftButton);
    ASSERT_EQ(launches.size(), 1u);
    const ui::ShellLaunch& l = launches[0];
    EXPECT_FALSE(l.hasOwner);
    EXPECT_EQ(l.verb, "open");
    EXPECT_EQ(l.file, "Kodakimg.exe");
    EXPECT_TRUE(l.hasParameters);
    EXPECT_EQ(l.parameters, "\"/my scans/page one.tif\"");
    EXPECT_TRUE(l.hasDirectory);
    EXPECT_TRUE(l.directory.isEmpty());
    EXPECT_EQ(l.showCommand, 10);

    // A name that failed to open is handed over all the same.
    ui::TfrmMain& missing = Start({"/not/there.tif"});
    missing.viewimage1->trigger();
    EXPECT_EQ(launches.back().parameters, "\"/not/there.tif\"");
}

TEST_F(OutsidePrograms, LaunchErrorsAreShownAndSuccessesAreNot) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    const struct {
        unsigned code;
        const char* view;
        const char* calculator;
    } cases[] = {
        {0, "The operating system is out of memory or resources.", nullptr},
        {2, "The file or viewer was not found. Set external viewer first", "The specified file was not found."},
        {3, "The specified path was not found.", nullptr},
        {5, "The operating system denied access to the specified file.", nullptr},
        {8, "There was not enough memory to complete the operation.", nullptr},
        {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).", nullptr},
        {26, "A sharing violation occurred.", nullptr},
        {27, "The filename association is incomplete or invalid.", nullptr},
        {28, "The DDE transaction could not be completed because the request timed out.", nullptr},
        {29, "The DDE transaction failed.", nullptr},
        {30, "The DDE transaction could not be completed because other DDE transactions were being processed.", nullptr},
        {31, "There is no application associated with the given filename extension.", nullptr},
        {32, "The specified dynamic-link library was not found.", nullptr},
    };
    for (const auto& c : cases) {
        result = c.code;
        messages.clear();
        QTest::mouseClick(w.tbLauchImageViewer, Qt::LeftButton);
        QTest::mouseClick(w.tbCalc, Qt::LeftButton);
        EXPECT_EQ(messages, (QStringList{c.view, c.calculator ? c.calculator : c.view})) << c.code;
    }
    for (unsigned ok : {1u, 4u, 6u, 25u, 33u, 0xFFFFFFFFu}) {
        result = ok;
        messages.clear();
        QTest::mouseClick(w.tbLauchImageViewer, Qt::LeftButton);
        QTest::mouseClick(w.tbCalc, Qt::LeftButton);
        EXPECT_TRUE(messages.isEmpty()) << ok;
    }
    EXPECT_EQ(w.Document.CurrentPage(), 1);  // the window goes on as it was
}

TEST_F(OutsidePrograms, CalculatorMailAndHomepage) {
    ui::TfrmMain& w = Start();
    QTest::mouseClick(w.tbCalc, Qt::LeftButton);
    QTest::mouseClick(w.tbEMail, Qt::LeftButton);
    w.InternetPage1->trigger();
    EXPECT_TRUE(messages.isEmpty());
    result = 31;  // nothing takes the address: the two commands say so
    w.Emailsupport1->trigger();
    QTest::mouseClick(w.tnInternet, Qt::LeftButton);
    ASSERT_EQ(launches.size(), 5u);
    EXPECT_EQ(launches[0].file, "calc.EXE");
    EXPECT_FALSE(launches[0].hasParameters);
    EXPECT_EQ(launches[0].showCommand, 10);
    EXPECT_EQ(launches[1].file, kMailText);
    EXPECT_TRUE(launches[1].hasOwner);
    EXPECT_FALSE(launches[1].hasDirectory);
    EXPECT_EQ(launches[1].showCommand, 1);
    EXPECT_EQ(launches[2].file, BRELLIX_HOMEPAGE_ADDRESS);
    EXPECT_EQ(launches[3].file, launches[1].file);
    EXPECT_EQ(launches[4].file, launches[2].file);
    EXPECT_TRUE(QUrl(QString::fromLatin1(launches[1].file), QUrl::StrictMode).isValid());
    EXPECT_EQ(messages, (QStringList{"No e-mail program is set up on this system to write to " BRELLIX_SUPPORT_MAIL_ADDRESS ".",
                                     "No web browser is set up on this system to open " BRELLIX_HOMEPAGE_ADDRESS "."}));
}

TEST_F(OutsidePrograms, TheAboutDialog) {
    ui::TfrmMain& w = Start();
    ui::TformAbout& about = *program->formAbout;
    EXPECT_EQ(about.windowTitle(), "Brellix for tiff-files");
    EXPECT_EQ(about.ClientArea->size(), QSize(369, 453));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    // No title-bar buttons on any window manager: the dialog has no frame of the
    // window manager's, and its own title bar shows its caption.
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.Caption->Text(), "Brellix for tiff-files");
    EXPECT_EQ(about.Caption->geometry().bottom() + 1, about.ClientArea->geometry().top());
    EXPECT_EQ(about.Label6->text(), "Release");
    EXPECT_EQ(about.Label6->pos(), QPoint(16, 8));
    EXPECT_TRUE(about.Label6->font().bold());
    EXPECT_EQ(about.Label5->text(), "V " BRELLIX_VERSION "      09-2004");
    EXPECT_EQ(about.Label5->pos(), QPoint(88, 8));
    EXPECT_EQ(about.SpeedButton1->geometry(), QRect(16, 32, 41, 33));
    EXPECT_EQ(about.SpeedButton1->cursor().shape(), Qt::WhatsThisCursor);
    EXPECT_EQ(about.BitBtn1->text(), "OK");
    EXPECT_EQ(about.BitBtn1->geometry(), QRect(264, 15, 81, 50));
    EXPECT_TRUE(about.BitBtn1->isDefault());
    EXPECT_EQ(about.BitBtn1->nextInFocusChain(), about.Memo1);
    EXPECT_EQ(about.Memo1->geometry(), QRect(8, 72, 353, 353));
    EXPECT_EQ(about.Memo1->palette().color(QPalette::Base), QColor(222, 222, 226));
    EXPECT_EQ(about.Memo1->font().family(), "Arial");
    EXPECT_TRUE(about.Memo1->font().bold());
    EXPECT_FALSE(about.Memo1->isReadOnly());
    EXPECT_NE(about.Memo1->toPlainText().indexOf(
                  "Current support for more than 200 known tags.\nUsage of this program is at the users own risk."),
              -1);

    int shown = 0;
    ui::TformAbout::SetShowHook([&](ui::TformAbout& dialog) {
        ++shown;
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);  // mail while the dialog stays open
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w.tbAbout, Qt::LeftButton);
    w.Aboutbrellix1->trigger();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].file, kMailText);
    EXPECT_TRUE(launches[0].hasOwner);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(OutsidePrograms, TheAboutDialogHasNoTitleBarButtonsAndTabLeavesTheNotice) {
    Start();
    ui::TformAbout& about = *program->formAbout;
    for (const Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                        Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(about.windowFlags() & button) << button;
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);  // its title bar is its own
    bool played = false;
    ui::TformAbout::SetShowHook([&](ui::TformAbout& dialog) {
        played = true;
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.Memo1->setFocus();
        const QString notice = dialog.Memo1->toPlainText();
        QTest::keyClick(dialog.Memo1, Qt::Key_Tab);
        EXPECT_EQ(dialog.Memo1->toPlainText(), notice);  // no tab typed into the notice
        EXPECT_EQ(QApplication::focusWidget(), dialog.BitBtn1);
        // A window manager that minimises it anyway gets it back at once.
        dialog.setWindowState(Qt::WindowMinimized);
        QTest::qWait(20);
        EXPECT_FALSE(dialog.windowState() & Qt::WindowMinimized);
    });
    about.ShowModal();
    EXPECT_TRUE(played);
}

// The real launcher, with programs of the test's own on PATH.
class ShellLaunches : public ::testing::Test {
protected:
    static ui::ShellLaunch View(const QByteArray& program, const QByteArray& file) {
        ui::ShellLaunch l;
        l.verb = "open";
        l.file = program;
        l.parameters = '"' + file + '"';
        l.hasParameters = true;
        l.hasDirectory = true;
        l.showCommand = ui::kShowDefault;
        return l;
    }

    StandIns programs;
};

TEST_F(ShellLaunches, AFileNameReachesTheViewerWholeAndRunsNothing) {
    const QByteArray viewer = programs.AddProgram("viewer");
    const QByteArray tricky = "/tmp/it's a \"scan\"; touch " + QFile::encodeName(programs.bin) + "/owned $(id).tif";
    EXPECT_GT(ui::ShellExecute(View(viewer, tricky)), 32u);
    EXPECT_EQ(programs.Logged("viewer"), QList<QByteArray>{tricky});
    EXPECT_FALSE(QFile::exists(programs.bin + "/owned"));
}

TEST_F(ShellLaunches, ProgramsAreFoundOnThePathAndFailuresGiveTheirCodes) {
    const QByteArray bin = QFile::encodeName(programs.bin);
    programs.AddProgram("bareviewer");
    EXPECT_GT(ui::ShellExecute(View("bareviewer", "/x.tif")), 32u);
    EXPECT_EQ(programs.Logged("bareviewer"), QList<QByteArray>{"/x.tif"});
    EXPECT_EQ(ui::ShellExecute(View("noviewer", "/x.tif")), 2u);
    EXPECT_EQ(ui::ShellExecute(View(bin + "/missing", "/x.tif")), 2u);
    EXPECT_EQ(ui::ShellExecute(View(bin + "/no/such/dir/viewer", "/x.tif")), 3u);
    if (geteuid() != 0) {  // root may run any file
        EXPECT_EQ(ui::ShellExecute(View(programs.AddProgram("plain", false), "/x.tif")), 5u);
    }
    EXPECT_EQ(ui::ShellExecute(View(bin, "/x.tif")), 5u);  // a folder
}

TEST_F(ShellLaunches, TheCalculatorIsTheDesktopsFirst) {
    ui::ShellLaunch calc;
    calc.verb = "open";
    calc.file = "calc.EXE";
    calc.hasDirectory = true;
    calc.showCommand = ui::kShowDefault;
    EXPECT_EQ(ui::ShellExecute(calc), 2u);
    programs.AddProgram("xcalc");
    programs.AddProgram("kcalc");
    EXPECT_GT(ui::ShellExecute(calc), 32u);
    EXPECT_TRUE(programs.Logged("kcalc").isEmpty());
    EXPECT_EQ(programs.Logged("xcalc", 0), QList<QByteArray>{"(did not run)"});
}
