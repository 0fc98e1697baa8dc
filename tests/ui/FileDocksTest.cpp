// The docks beside the list, in the real window over a real file: the View
// menu and what it remembers, the directory tree, the bytes and what lights
// them, the byte map, and the problems with the way to each one's entry.
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "tests/ui/EditorFixture.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/check/Finding.h"
#include "ui/FileDocks.h"
#include "ui/views/ByteMapStrip.h"
#include "ui/views/DirectoryTreeModel.h"
#include "ui/views/HexView.h"
#include "ui/views/ProblemsModel.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// A page of 256 by 256 pixels, its strip before its directories, with an
// Exif IFD whose DateTimeOriginal is not in the Exif form: one warning, in
// the Exif IFD, far enough into the file for the bytes to scroll to it.
Bytes ExifWithBadDate() {
    build::TiffBuilder b(false);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(256 * 256, 0x80));
    const std::size_t exif = b.AddDirectory({
        build::Rational(33434, {{1, 250}}),
        build::Bytes(36864, 7, {'0', '2', '3', '0'}),
        build::Ascii(36867, "22.12.2026 11:59"),
    });
    b.AddPage({build::Short(256, {256}), build::Short(257, {256}), build::Short(258, {8}), build::Short(259, {1}),
               build::Short(262, {1}), build::Long(273, {strip}), build::Short(277, {1}), build::Short(278, {256}),
               build::Long(279, {256 * 256}), build::Rational(282, {{72, 1}}), build::Rational(283, {{72, 1}}),
               build::Pointer(34665, {exif})});
    return b.Build();
}

class FileDocksTest : public AsciiEditor {
protected:
    // The settings in a folder of the test's own, so that what the docks remember is the test's.
    FileDocksTest() {
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }
    ~FileDocksTest() override {
        program.reset();
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    // The docks once they show the file last opened or written: they read it on a thread of their own.
    static ui::FileDocks& Docks(ui::TfrmMain& w) {
        w.Docks->WaitUntilRead();
        return *w.Docks;
    }

    // The row of the list that holds the entry of `tag`, or -1.
    static int RowOfTag(ui::TfrmMain& w, uint16_t tag) {
        for (std::size_t r = 0; r < w.Rows().size(); ++r)
            if (w.Rows()[r].Entry() && w.Rows()[r].Entry()->entry.Tag == tag) return static_cast<int>(r);
        return -1;
    }

    // Whether the byte at `offset` is on a line the bytes view shows.
    static bool InSight(ui::TfrmMain& w, uint64_t offset) {
        const ui::HexView& view = *Docks(w).Bytes;
        const uint64_t lines = static_cast<uint64_t>(view.viewport()->height() / view.fontMetrics().height());
        return offset >= view.TopOffset() && offset < view.TopOffset() + 16 * lines;
    }

    QTemporaryDir config_;
    QByteArray savedConfig_;
};

}  // namespace

TEST_F(FileDocksTest, TheViewMenuShowsEachDockAndTheWindowRemembersWhichAreShown) {
    ui::TfrmMain& w = StartOnDisk(build::SampleTiff(false));
    ui::FileDocks& docks = Docks(w);

    // Between Program and About, each dock's item checkable, every dock hidden at first.
    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) menus << a->text().remove(QLatin1Char('&'));
    EXPECT_EQ(menus.mid(menus.indexOf("Program"), 3), (QStringList{"Program", "View", "About"})) << menus.join(",").toStdString();
    QStringList items;
    for (QAction* a : w.View1->actions())
        if (!a->isSeparator()) items << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    EXPECT_EQ(items, (QStringList{"Directories", "Bytes", "Byte map", "Problems", "Find in the file", "Go to offset…",
                                  "Find in the file…", "Show the value's bytes"}));
    EXPECT_EQ(docks.GoToOffsetAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    for (QDockWidget* dock : docks.Docks()) {
        EXPECT_FALSE(dock->isVisible()) << dock->objectName().toStdString();
        EXPECT_TRUE(dock->toggleViewAction()->isCheckable());
        EXPECT_FALSE(dock->toggleViewAction()->isChecked());
    }

    docks.BytesDock->toggleViewAction()->trigger();
    docks.ProblemsDock->toggleViewAction()->trigger();
    EXPECT_TRUE(docks.BytesDock->isVisible());
    docks.ProblemsDock->close();  // its own close button
    EXPECT_FALSE(docks.ProblemsDock->toggleViewAction()->isChecked());

    // The next start shows what was shown when the last one ended: the window closes first,
    // so that what its going away writes, if anything, is read.
    program.reset();
    StartOnDisk();
    ui::FileDocks& again = Docks(*program->frmMain);
    EXPECT_TRUE(again.BytesDock->isVisible());
    EXPECT_TRUE(again.BytesDock->toggleViewAction()->isChecked());
    for (QDockWidget* dock : {again.DirectoriesDock, again.ByteMapDock, again.ProblemsDock})
        EXPECT_FALSE(dock->isVisible()) << dock->objectName().toStdString();
}

TEST_F(FileDocksTest, TheDocksShownStayRememberedAcrossANormalCloseAndARestart) {
    // Every dock shown from the View menu in a window on the screen, then the
    // window closed as the user closes it: File, Exit, and the window's own close.
    for (const bool exitCommand : {true, false}) {
        SCOPED_TRACE(exitCommand ? "File, Exit" : "the window's close");
        ui::TfrmMain& w = StartOnDisk(build::SampleTiff(false));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ui::FileDocks& docks = Docks(w);
        for (QDockWidget* dock : docks.Docks())
            if (!dock->isVisible()) dock->toggleViewAction()->trigger();
        docks.FindDock->toggleViewAction()->trigger();  // and one hidden again
        if (exitCommand) w.Exit1->trigger();
        else w.close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        program.reset();

        StartOnDisk();
        ui::TfrmMain& next = *program->frmMain;
        next.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
        for (QDockWidget* dock : {next.Docks->DirectoriesDock, next.Docks->BytesDock, next.Docks->ByteMapDock,
                                  next.Docks->ProblemsDock})
            EXPECT_TRUE(dock->isVisible()) << dock->objectName().toStdString();
        EXPECT_FALSE(next.Docks->FindDock->isVisible());
        program.reset();
    }
}

TEST_F(FileDocksTest, TheTreeListsTheDirectoryClickedAndFollowsTheList) {
    ui::TfrmMain& w = StartOnDisk(build::DirectoriesTiff(false));
    ui::FileDocks& docks = Docks(w);
    docks.DirectoriesDock->toggleViewAction()->trigger();
    QTest::qWait(0);  // the tree follows once the listing's command is done
    // The page, its two chained SubIFDs, Exif, its Interoperability IFD and GPS.
    EXPECT_EQ(docks.Directories->Structure().directories.size(), 6u);
    const auto& all = docks.Directories->Structure().directories;
    ASSERT_EQ(docks.Directories->DirectoryOf(docks.DirectoryTree->currentIndex()), 0);

    std::size_t exif = all.size();
    for (std::size_t d = 0; d < all.size(); ++d)
        if (all[d].kind == DirectoryKind::Exif) exif = d;
    ASSERT_LT(exif, all.size());
    const QModelIndex exifRow = docks.Directories->IndexOf(static_cast<int>(exif));
    docks.DirectoryTree->scrollTo(exifRow);
    QTest::mouseClick(docks.DirectoryTree->viewport(), Qt::LeftButton, {},
                      docks.DirectoryTree->visualRect(exifRow).center());
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 1, Exif IFD");
    EXPECT_EQ(w.Document.Origin().ifdOffset, all[exif].offset);
    EXPECT_NE(RowOfTag(w, 36867), -1);  // DateTimeOriginal is listed
    EXPECT_FALSE(w.tbEDitascii->isEnabled());  // nothing chosen to edit yet

    // Back to the page by its command: the tree follows.
    w.BackToPage1->trigger();
    QTest::qWait(0);
    EXPECT_EQ(docks.Directories->DirectoryOf(docks.DirectoryTree->currentIndex()), 0);

    // Enter on a row lists it as well.
    docks.DirectoryTree->setFocus();
    docks.DirectoryTree->setCurrentIndex(exifRow);
    QTest::keyClick(docks.DirectoryTree, Qt::Key_Return);
    EXPECT_EQ(w.Document.Origin().ifdOffset, all[exif].offset);
}

TEST_F(FileDocksTest, WhileANewFileIsReadTheOldViewsLeadNowhere) {
    ui::TfrmMain& w = StartOnDisk(build::SampleTiff(false));
    ui::FileDocks& docks = Docks(w);
    const auto pageRow = [&](int32_t page) {
        const auto& all = docks.Directories->Structure().directories;
        for (std::size_t d = 0; d < all.size(); ++d)
            if (all[d].page == page && all[d].parent < 0) return docks.Directories->IndexOf(static_cast<int>(d));
        return QModelIndex();
    };
    const QModelIndex third = pageRow(3);
    ASSERT_TRUE(third.isValid());

    // Another file is opened; before its facts are in, the old tree and problems do nothing.
    const std::string other = path + ".other";
    WriteFile(other, build::SampleTiff(true));
    dialogAnswer = QString::fromStdString(other);
    w.Open1->trigger();
    ASSERT_EQ(w.Document.FileName(), other);
    docks.ListDirectoryOfTree(third);
    EXPECT_EQ(w.Document.CurrentPage(), 1);
    emit docks.Bytes->ByteClicked(20);
    EXPECT_EQ(w.Document.CurrentPage(), 1);

    // Once they are in, the tree is the new file's and leads there.
    docks.WaitUntilRead();
    docks.ListDirectoryOfTree(pageRow(3));
    EXPECT_EQ(w.Document.CurrentPage(), 3);
    ::unlink(other.c_str());
}

TEST_F(FileDocksTest, ASelectedRowLightsItsEntryAndItsValueAndAByteClickedSelectsItsEntry) {
    const Bytes bytes = ExifWithBadDate();
    ui::TfrmMain& w = StartOnDisk(bytes);
    ui::FileDocks& docks = Docks(w);
    docks.BytesDock->toggleViewAction()->trigger();

    // XResolution: its 12 bytes, and the 8 of its rational out of line.
    const int row = RowOfTag(w, 282);
    ASSERT_GE(row, 0);
    ClickRow(w, row);
    const ListedEntry entry = *w.Rows()[static_cast<std::size_t>(row)].Entry();  // a copy: the list is made again below
    const auto& lights = docks.Bytes->Lights();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0].start, entry.position);
    EXPECT_EQ(lights[0].end, entry.position + 12);
    EXPECT_EQ(lights[1].start, entry.entry.ValueOffset);
    EXPECT_EQ(lights[1].end, entry.entry.ValueOffset + 8);
    EXPECT_GT(entry.position, 65536u);
    EXPECT_TRUE(InSight(w, entry.position)) << docks.Bytes->TopOffset();

    // A byte of the Exif IFD's DateTimeOriginal text: its directory is listed, its entry selected.
    std::size_t exif = 0;
    const auto& all = docks.Directories->Structure().directories;
    for (std::size_t d = 0; d < all.size(); ++d)
        if (all[d].kind == DirectoryKind::Exif) exif = d;
    ASSERT_NE(exif, 0u);
    const std::string date = "22.12.2026 11:59";
    const auto text = std::search(bytes.begin(), bytes.end(), date.begin(), date.end());
    ASSERT_NE(text, bytes.end());
    emit docks.Bytes->ByteClicked(static_cast<uint64_t>(text - bytes.begin()) + 3);
    EXPECT_EQ(w.Document.Origin().ifdOffset, all[exif].offset);
    ASSERT_GE(w.CurrentRow(), 0);
    EXPECT_EQ(w.Rows()[static_cast<std::size_t>(w.CurrentRow())].Entry()->entry.Tag, 36867);

    // A byte no entry owns (the header) changes nothing.
    emit docks.Bytes->ByteClicked(1);
    EXPECT_EQ(w.Document.Origin().ifdOffset, all[exif].offset);

    // The byte map shows the Bytes dock at the offset clicked.
    docks.BytesDock->close();
    emit docks.ByteMap->OffsetClicked(entry.entry.ValueOffset);
    EXPECT_TRUE(docks.BytesDock->isVisible());
    EXPECT_TRUE(InSight(w, entry.entry.ValueOffset)) << docks.Bytes->TopOffset();
}

TEST_F(FileDocksTest, GoToOffsetTakesDecimalOrHexadecimalAndAsksFromAFloatingBytesDockToo) {
    const Bytes bytes = ExifWithBadDate();
    ui::TfrmMain& w = StartOnDisk(bytes);
    ui::FileDocks& docks = Docks(w);
    ASSERT_TRUE(docks.GoToOffsetAction->isEnabled());
    const struct {
        const char* typed;
        uint64_t cursor;
    } cases[] = {
        {"0x10000", 0x10000},
        {"1000", 1000},
        {"0x1F", 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.activateWindow();  // the prompt before took it
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        TypeIntoNextPrompt(c.typed);
        QTest::keyClick(w.ListView1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(docks.BytesDock->isVisible());
        EXPECT_EQ(docks.Bytes->Cursor(), c.cursor);
        EXPECT_TRUE(InSight(w, c.cursor)) << docks.Bytes->TopOffset();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();

    // What is no offset, or lies past the end, is refused with a message, and the bytes stay.
    const QString size = QString::fromStdString(GroupedNumber(bytes.size()));
    const struct {
        const char* typed;
        const char* says;
    } refused[] = {
        {"abc", "is not an offset"}, {"-1", "is not an offset"}, {"0x", "is not an offset"},
        {"12abc", "is not an offset"}, {"1,000", "is not an offset"}, {"  ", "is not an offset"},
        {"99999999999999999999", "is past the end of the file"},
        {"0xFFFFFFFF", "Offset 4,294,967,295 is past the end of the file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        TypeIntoNextPrompt(c.typed);
        QTest::keyClick(w.ListView1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(docks.Bytes->Cursor(), 31u);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_NE(messages[0].indexOf(c.says), -1) << messages[0].toStdString();
        if (QString(c.says).contains("past the end")) EXPECT_NE(messages[0].indexOf(size + " bytes"), -1) << messages[0].toStdString();
    }

    // The window's shortcut reaches the Bytes dock in a window of its own.
    docks.BytesDock->setFloating(true);
    docks.BytesDock->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(docks.BytesDock));
    docks.Bytes->setFocus();
    TypeIntoNextPrompt("2000");
    QTest::keyClick(docks.Bytes, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(docks.Bytes->Cursor(), 2000u);
}

TEST_F(FileDocksTest, AProblemLeadsToItsEntryAndTheStatusBarCountsThem) {
    ui::TfrmMain& w = StartOnDisk(ExifWithBadDate());
    ui::FileDocks& docks = Docks(w);
    docks.ProblemsDock->toggleViewAction()->trigger();
    docks.BytesDock->toggleViewAction()->trigger();
    ASSERT_EQ(docks.Problems->rowCount(), 1);
    EXPECT_EQ(docks.Problems->Findings()[0].code, "datetime-format");
    EXPECT_EQ(docks.ProblemCount->text(), "1 problem");

    docks.ProblemsTable->setFocus();
    docks.ProblemsTable->setCurrentIndex(docks.Problems->index(0, 0));
    QTest::keyClick(docks.ProblemsTable, Qt::Key_Return);
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 1, Exif IFD");
    ASSERT_GE(w.CurrentRow(), 0);
    EXPECT_EQ(w.Rows()[static_cast<std::size_t>(w.CurrentRow())].Entry()->entry.Tag, 36867);
    EXPECT_TRUE(InSight(w, docks.Problems->Findings()[0].pos)) << docks.Bytes->TopOffset();
    EXPECT_FALSE(docks.Bytes->Lights().empty());

    // A clean file: no problems. Another file that is refused leaves the views on the one listed.
    dialogAnswer = QString::fromStdString(path + ".clean");
    WriteFile(path + ".clean", build::SampleTiff(false));
    w.Open1->trigger();
    docks.WaitUntilRead();
    EXPECT_EQ(docks.ProblemCount->text(), "No problems");
    const std::size_t directories = docks.Directories->Structure().directories.size();
    dialogAnswer = QString::fromStdString(path + ".text");
    WriteFile(path + ".text", {'n', 'o', 't', ' ', 't', 'i', 'f', 'f'});
    w.Open1->trigger();
    docks.WaitUntilRead();
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_EQ(docks.Directories->Structure().directories.size(), directories);
    EXPECT_EQ(docks.ProblemCount->text(), "No problems");
    EXPECT_EQ(docks.Bytes->FileSize(), build::SampleTiff(false).size());

    // The listed file itself, refused now: its facts are no longer on disk, and the docks show none.
    dialogAnswer = QString::fromStdString(path + ".clean");
    WriteFile(path + ".clean", {'n', 'o', 't', ' ', 't', 'i', 'f', 'f'});
    w.Open1->trigger();
    docks.WaitUntilRead();
    EXPECT_EQ(w.Document.Listed().FileName, path + ".clean");  // the list keeps it as it was listed
    EXPECT_TRUE(docks.Directories->Structure().directories.empty());
    EXPECT_EQ(docks.Bytes->FileSize(), 0u);
    EXPECT_EQ(docks.ProblemCount->text(), "");
    ::unlink((path + ".clean").c_str());
    ::unlink((path + ".text").c_str());
}

TEST_F(FileDocksTest, AnEditIsReadAgainByTheDocks) {
    // A page whose DateTime is written with dashes: one warning, until the edit mends it.
    build::TiffBuilder b(false);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(4 * 2, 0x80));
    b.AddPage({build::Short(256, {4}), build::Short(257, {2}), build::Short(258, {8}), build::Short(259, {1}),
               build::Short(262, {1}), build::Long(273, {strip}), build::Short(277, {1}), build::Short(278, {2}),
               build::Long(279, {8}), build::Rational(282, {{72, 1}}), build::Rational(283, {{72, 1}}),
               build::Ascii(306, "2026-12-22 11:59:58")});
    ui::TfrmMain& w = StartOnDisk(b.Build());
    ui::FileDocks& docks = Docks(w);
    ASSERT_EQ(docks.ProblemCount->text(), "1 problem");
    ASSERT_EQ(docks.Problems->Findings().at(0).code, "datetime-format");

    const int dateTime = RowOfTag(w, 306);
    ASSERT_GE(dateTime, 0);
    EditRow(w, dateTime, "2026:12:22 11:59:58");
    ASSERT_EQ(Cell(dateTime, kValue), "2026:12:22 11:59:58");
    docks.WaitUntilRead();
    EXPECT_EQ(docks.ProblemCount->text(), "No problems");
    EXPECT_EQ(docks.Problems->rowCount(), 0);
}
