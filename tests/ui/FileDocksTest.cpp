// The docks beside the list, in the real window over a real file: the View
// menu and what it remembers, the directory tree, the bytes and what lights
// them, the byte map, the problems with the way to each one's entry, and the
// picture of the listed image with the way to a strip's bytes.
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

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <cstdlib>

#include "tests/support/ScratchFolder.h"
#include "tests/support/TiffSurgery.h"
#include "tests/support/TreeTiff.h"
#include "tests/ui/DesktopPalette.h"
#include "tests/ui/EditorFixture.h"
#include "tiff/facts/read/FileByteSource.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "ui/DockColours.h"
#include "ui/ListedFileWatch.h"
#include "ui/ProblemTally.h"
#include "ui/ReadableColour.h"
#include "ui/platform/FileChooser.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/names/TagNumbers.h"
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
    EXPECT_EQ(items, (QStringList{"Directories", "Bytes", "Byte map", "Problems", "Find in the file", "Picture", "Go to offset…",
                                  "Find in the file…", "Show the value's bytes", "Check the image data"}));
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
        if (QString(c.says).contains("past the end")) {
            EXPECT_NE(messages[0].indexOf(size + " bytes"), -1) << messages[0].toStdString();
        }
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
    // Its tooltip tells how to mend it, as the JSON's hint does.
    const std::string hint = docks.Problems->Findings()[0].hint;
    ASSERT_FALSE(hint.empty());
    EXPECT_NE(docks.Problems->data(docks.Problems->index(0, 3), Qt::ToolTipRole)
                  .toString()
                  .indexOf(QStringLiteral("To mend it: ") + QString::fromStdString(hint).toHtmlEscaped()),
              -1);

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

namespace {

// A page of 2 by 2 pixels, whole but for what `fields` leave out.
std::vector<build::TiffField> SmallPage(uint32_t strip) {
    return {build::Short(256, {2}), build::Short(257, {2}), build::Short(258, {8}), build::Short(259, {1}),
            build::Short(262, {1}), build::Long(273, {strip}), build::Short(277, {1}), build::Short(278, {2}),
            build::Long(279, {4}), build::Rational(282, {{72, 1}}), build::Rational(283, {{72, 1}})};
}

}  // namespace

TEST_F(FileDocksTest, EveryDirectoryTheTallyCountsIsMarkedAndTheStatusBarGivesItsTotals) {
    // 1,500 pages, each with a date the check finds at fault: more findings of one code than the check lists.
    build::TiffBuilder b(false);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(4, 0x80));
    constexpr int kPages = 1500;
    for (int page = 0; page < kPages; ++page) {
        std::vector<build::TiffField> fields = SmallPage(strip);
        fields.push_back(build::Ascii(306, "2026-12-22 11:59:58"));
        b.AddPage(fields);
    }
    ui::TfrmMain& w = StartOnDisk(b.Build());
    ui::FileDocks& docks = Docks(w);
    ASSERT_EQ(docks.Directories->rowCount(), kPages);

    // What the tree and the status bar show is what the tally of the file's facts says, directory by directory.
    FileByteSource source(path);
    ui::FileFacts facts = ui::ReadFileFacts(source, path);
    const ui::ProblemTally tally = ui::TallyProblems(facts);
    ASSERT_GT(tally.total, 0u);
    int marked = 0;
    for (int page = 0; page < kPages; ++page) {
        const QModelIndex row = docks.Directories->index(page, 0);
        const uint64_t offset = w.Document.PageOffset(page + 1);
        const bool mark = docks.Directories->data(row, Qt::DecorationRole).isValid();
        EXPECT_EQ(mark, tally.InDirectory(offset) > 0) << "page " << page + 1;
        marked += mark;
    }
    // Every page is at fault, also those past the findings the check lists, and the count says how many it lists.
    EXPECT_EQ(marked, kPages);
    EXPECT_GE(tally.total, static_cast<uint64_t>(kPages));
    EXPECT_LT(tally.listed, tally.total);
    EXPECT_EQ(docks.ProblemCount->text(), ui::ProblemCountText(tally));
    EXPECT_TRUE(docks.ProblemCount->text().endsWith(QStringLiteral(" listed"))) << docks.ProblemCount->text().toStdString();
}

TEST(ProblemTallyOfTheDocks, CountsProblemsByDirectoryAndSaysWhenNotAllAreListed) {
    // The tally of every finding the check counted: errors and warnings by their directory; info is no problem.
    ui::FileFacts facts;
    const auto finding = [](Severity severity, std::optional<uint64_t> ifd) {
        Finding f;
        f.severity = severity;
        f.ifd = ifd;
        return f;
    };
    facts.findings = {finding(Severity::Error, 8), finding(Severity::Warning, 8), finding(Severity::Info, 8),
                      finding(Severity::Error, std::nullopt)};
    facts.counts = {2, 40, 1};
    facts.countsByDirectory = {{8, {1, 1, 1}}, {200, {0, 38, 0}}, {300, {0, 0, 5}}};
    const ui::ProblemTally tally = ui::TallyProblems(facts);
    EXPECT_EQ(tally.total, 42u);
    EXPECT_EQ(tally.listed, 3u);
    EXPECT_EQ(tally.InDirectory(8), 2u);
    EXPECT_EQ(tally.InDirectory(200), 38u);  // none of them listed
    EXPECT_EQ(tally.InDirectory(300), 0u);

    const struct {
        uint64_t total, listed;
        const char* text;
    } texts[] = {
        {0, 0, "No problems"},
        {1, 1, "1 problem"},
        {3, 3, "3 problems"},
        {2002, 2002, "2,002 problems"},
        {312004, 2002, "312,004 problems, 2,002 listed"},
    };
    for (const auto& t : texts) {
        ui::ProblemTally shown;
        shown.total = t.total;
        shown.listed = t.listed;
        EXPECT_EQ(ui::ProblemCountText(shown), t.text);
    }

    // The tree marks what the counts say, also a directory none of whose findings is listed.
    Bytes file = Tree().bytes;
    MemoryByteSource source(file);
    auto structure = ReadFileStructure(source);
    ASSERT_TRUE(structure);
    ui::DirectoryTreeModel model;
    model.SetStructure(std::make_shared<const FileStructure>(*structure), {{Tree::kExif, 40000}});
    const QModelIndex page = model.index(0, 0);
    EXPECT_FALSE(model.data(page, Qt::DecorationRole).isValid());
    EXPECT_TRUE(model.data(model.index(2, 0, page), Qt::DecorationRole).isValid());
    EXPECT_NE(model.data(model.index(2, 0, page), Qt::ToolTipRole).toString().indexOf("40000 problems"), -1);
}

TEST_F(FileDocksTest, TheDocksColoursReadInALightAndADarkLook) {
    ui::TfrmMain& w = StartOnDisk(ExifWithBadDate());
    ui::FileDocks& docks = Docks(w);
    for (QDockWidget* dock : docks.Docks()) dock->show();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    AppPalette palette;
    const struct {
        const char* look;
        QPalette palette;
        const char* styleSheet;
    } looks[] = {
        {"light", Desktop(QColor(0xEF, 0xEF, 0xEF), Qt::black), ""},
        {"dark", Desktop(QColor(0x2B, 0x2B, 0x2B), QColor(0xE8, 0xE8, 0xE8)), ""},
        {"dark style sheet", Desktop(QColor(0x35, 0x35, 0x35), Qt::white),
         "QWidget { background-color: #1E1E1E; color: #DDDDDD; }"},
    };
    const int row = RowOfTag(w, 282);
    ASSERT_GE(row, 0);
    ClickRow(w, row);
    for (const auto& look : looks) {
        SCOPED_TRACE(look.look);
        palette.Set(look.palette);
        qApp->setStyleSheet(QString::fromLatin1(look.styleSheet));
        QApplication::processEvents();
        // The bytes: the entry's, its value's and the cursor's cells, each text on its fill.
        const QPalette bytes = docks.Bytes->palette();
        for (const ui::LightKind kind : {ui::LightKind::Entry, ui::LightKind::Value, ui::LightKind::Cursor}) {
            const ui::LitColours lit = ui::LitColoursOf(kind, bytes);
            EXPECT_GE(ui::ContrastRatio(lit.text, lit.fill), 4.5) << static_cast<int>(kind);
            EXPECT_NE(lit.fill, bytes.color(QPalette::Base)) << static_cast<int>(kind);  // lit bytes stand out
        }
        // Drawn as chosen: the lit entry's first cell has the entry's fill.
        const ListedEntry entry = *w.Rows()[static_cast<std::size_t>(row)].Entry();
        docks.Bytes->GoTo(entry.position + 5);
        const QImage drawn = docks.Bytes->viewport()->grab().toImage();
        const qreal cw = QFontMetricsF(docks.Bytes->font()).horizontalAdvance(QLatin1Char('0'));
        const int lh = docks.Bytes->fontMetrics().height();
        const int line = static_cast<int>((entry.position - docks.Bytes->TopOffset()) / 16);
        const int column = 14 + 3 * static_cast<int>(entry.position % 16);
        const QPoint cell(qRound(column * cw * drawn.devicePixelRatio()) + 1, line * lh + 1);
        EXPECT_EQ(drawn.pixelColor(cell), ui::LitColoursOf(ui::LightKind::Entry, bytes).fill);

        // The problems' severities on the table's ground.
        const QColor base = docks.ProblemsTable->palette().color(QPalette::Base);
        for (int r = 0; r < docks.Problems->rowCount(); ++r) {
            const QVariant colour = docks.Problems->data(docks.Problems->index(r, ui::ProblemsModel::kSeverity), Qt::ForegroundRole);
            ASSERT_TRUE(colour.isValid());
            EXPECT_GE(ui::ContrastRatio(colour.value<QColor>(), base), 4.5);
        }
        for (const Severity s : {Severity::Error, Severity::Warning})
            EXPECT_GE(ui::ContrastRatio(ui::SeverityColour(s, docks.ProblemsTable->palette()), base), 4.5);
        // The tree's mark on the tree's ground.
        int exif = -1;  // the directory of the warning
        const auto& all = docks.Directories->Structure().directories;
        for (std::size_t d = 0; d < all.size(); ++d)
            if (all[d].kind == DirectoryKind::Exif) exif = static_cast<int>(d);
        const QVariant mark = docks.Directories->data(docks.Directories->IndexOf(exif), Qt::DecorationRole);
        ASSERT_TRUE(mark.isValid());
        EXPECT_GE(ui::ContrastRatio(mark.value<QColor>(), docks.DirectoryTree->palette().color(QPalette::Base)), 4.5);
        // The map's kinds, its overlaps and its mark of the current byte on its ground.
        const QPalette map = docks.ByteMap->palette();
        const QColor ground = map.color(QPalette::Window);
        for (const RangeKind kind : {RangeKind::Header, RangeKind::Ifd, RangeKind::Value, RangeKind::Strip,
                                     RangeKind::Tile, RangeKind::Unused})
            EXPECT_GE(ui::ContrastRatio(ui::MapColour(kind, map), ground), 4.5) << static_cast<int>(kind);
        EXPECT_GE(ui::ContrastRatio(ui::MapOverlapColour(map), ground), 4.5);
        EXPECT_GE(ui::ContrastRatio(ui::MapMarkerColour(map), ground), 4.5);
        // The mark stands over the current byte's column.
        ASSERT_TRUE(docks.ByteMap->Marker());
        EXPECT_EQ(*docks.ByteMap->Marker(), docks.Bytes->Cursor());
        const QImage strip = docks.ByteMap->grab().toImage();
        const int x = docks.ByteMap->ColumnOf(docks.Bytes->Cursor());
        EXPECT_EQ(strip.pixelColor(qRound(x * strip.devicePixelRatio()), 0), ui::MapMarkerColour(map));
    }
    qApp->setStyleSheet({});
}

TEST_F(FileDocksTest, TheDocksFollowDecimalOrHexadecimal) {
    ui::TfrmMain& w = StartOnDisk(ExifWithBadDate());
    ui::FileDocks& docks = Docks(w);
    const Finding finding = docks.Problems->Findings().at(0);
    const auto shown = [&] {
        return QStringList{docks.Bytes->LineText(0x10000, Bytes(16, 0)).left(12).trimmed(),
                           docks.Directories->data(docks.Directories->index(0, ui::DirectoryTreeModel::kOffset), Qt::DisplayRole).toString(),
                           docks.Problems->data(docks.Problems->index(0, ui::ProblemsModel::kPosition), Qt::DisplayRole).toString()};
    };
    const QString page = QString::number(w.Document.PageOffset(1));
    EXPECT_EQ(shown(), (QStringList{"65536", page, QString::number(finding.pos)}));
    QTest::mouseClick(w.tb16, Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{"10000", QString::number(w.Document.PageOffset(1), 16).toUpper(),
                                    QString::number(finding.pos, 16).toUpper()}));
    QTest::mouseClick(w.tb10, Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{"65536", page, QString::number(finding.pos)}));
}

TEST_F(FileDocksTest, AfterAnEditTheBytesKeepTheirPlaceAndTheRowStaysChosen) {
    build::TiffBuilder b(false);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(4096, 0x80));
    std::vector<build::TiffField> fields = SmallPage(strip);
    fields.push_back(build::Ascii(305, "Brellix tests"));
    b.AddPage(fields);
    ui::TfrmMain& w = StartOnDisk(b.Build());
    ui::FileDocks& docks = Docks(w);
    docks.BytesDock->toggleViewAction()->trigger();
    const int software = RowOfTag(w, 305);
    ASSERT_GE(software, 0);
    ClickRow(w, software);
    const uint64_t top = docks.Bytes->TopOffset();
    ASSERT_GT(top, 0u);
    EditRow(w, software, "Other tests");
    docks.WaitUntilRead();
    EXPECT_EQ(Cell(software, kValue), "OTHER TESTS  ");
    EXPECT_EQ(w.CurrentRow(), software);
    EXPECT_EQ(docks.Bytes->TopOffset(), top);
    EXPECT_FALSE(docks.Bytes->Lights().empty());  // the chosen row's entry is lit again
}

TEST_F(FileDocksTest, FindInTheFileSearchesEverySubDirectoryAndF3GoesToTheNextHit) {
    // A page whose four SubIFDs each have NewSubfileType; the page itself has not.
    build::TiffBuilder b(false);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(4, 0x80));
    std::vector<std::size_t> subs;
    for (uint32_t k = 0; k < 4; ++k) {
        std::vector<build::TiffField> sub = SmallPage(strip);
        sub.insert(sub.begin(), build::Long(254, {1}));
        subs.push_back(b.AddDirectory(sub));
    }
    std::vector<build::TiffField> page = SmallPage(strip);
    page.push_back(build::Pointer(330, subs));
    b.AddPage(page);
    ui::TfrmMain& w = StartOnDisk(b.Build());
    ui::FileDocks& docks = Docks(w);

    // Ctrl+Shift+F shows the Find dock with its field taking the keys.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.ListView1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(docks.FindDock->isVisible());
    EXPECT_TRUE(docks.FindEdit->hasFocus());
    QTest::keyClicks(docks.FindEdit, "NewSubfile");
    QTest::keyClick(docks.FindEdit, Qt::Key_Return);
    ASSERT_EQ(docks.Hits().size(), 4u);
    EXPECT_EQ(docks.FindResults->topLevelItemCount(), 4);
    EXPECT_EQ(docks.FindSummary->text(), "4 entries hold \"NewSubfile\".");
    for (const ui::SearchHit& hit : docks.Hits()) {
        EXPECT_EQ(hit.kind, DirectoryKind::SubIfd);
        EXPECT_EQ(hit.tag, 254);
        EXPECT_EQ(hit.field, ui::SearchField::Name);
    }
    EXPECT_EQ(docks.FindResults->topLevelItem(1)->text(1).left(8), "SubIFD 2");
    // The first hit is listed and its entry chosen; F3 goes to the next, and round.
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 1, SubIFD 1");
    ASSERT_GE(w.CurrentRow(), 0);
    EXPECT_EQ(w.Rows()[static_cast<std::size_t>(w.CurrentRow())].Entry()->entry.Tag, 254);
    for (const char* next : {"SubIFD 2", "SubIFD 3", "SubIFD 4", "SubIFD 1"}) {
        QTest::keyClick(w.ListView1, Qt::Key_F3);
        EXPECT_EQ(w.StatusPanelText(1), QStringLiteral("Page 1 of 1, %1").arg(next));
        ASSERT_GE(w.CurrentRow(), 0);
        EXPECT_EQ(w.Rows()[static_cast<std::size_t>(w.CurrentRow())].Entry()->position,
                  docks.Hits()[static_cast<std::size_t>(docks.FindResults->indexOfTopLevelItem(docks.FindResults->currentItem()))].entryPosition);
    }

    // A value's text, a label and a tag number are found as the list shows them.
    const struct {
        const char* text;
        std::size_t hits;
        ui::SearchField field;
    } cases[] = {{"330", 1, ui::SearchField::TagNumber}, {"SubIFDs", 1, ui::SearchField::Name}, {"nothing like it", 0, ui::SearchField::Value}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        docks.FindInFile(QString::fromLatin1(c.text));
        ASSERT_EQ(docks.Hits().size(), c.hits);
        if (c.hits) {
            EXPECT_EQ(docks.Hits()[0].field, c.field);
        }
    }
    EXPECT_EQ(docks.FindSummary->text(), "Cannot find \"nothing like it\" in the file.");
    // After a find in the list, F3 is the list's again.
    TypeIntoNextPrompt("ImageWidth");
    QTest::keyClick(w.ListView1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w.Rows()[static_cast<std::size_t>(w.CurrentRow())].Entry()->entry.Tag, 256);
}

TEST_F(FileDocksTest, AFileRewrittenWhileOpenIsNoticedAndItsOldFactsAreNotShown) {
    ui::TfrmMain& w = StartOnDisk(ExifWithBadDate());
    ui::FileDocks& docks = Docks(w);
    ASSERT_EQ(docks.ProblemCount->text(), "1 problem");
    EXPECT_FALSE(w.ReadAgainButton->isVisible());

    // Another program writes another file in its place.
    WriteFile(path, build::SampleTiff(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.FileWatch->Changed(); }, 5000));
    EXPECT_TRUE(docks.Directories->Structure().directories.empty());
    EXPECT_EQ(docks.Problems->rowCount(), 0);
    EXPECT_EQ(docks.Bytes->FileSize(), 0u);
    EXPECT_EQ(docks.ProblemCount->text(), "");
    EXPECT_NE(w.StatusBar1->currentMessage().indexOf("has changed on disk"), -1) << w.StatusBar1->currentMessage().toStdString();
    EXPECT_FALSE(w.ReadAgainButton->isHidden());
    EXPECT_TRUE(w.ReadAgain1->isEnabled());

    // Read again: the list and the docks show what is on disk now.
    QTest::mouseClick(w.ReadAgainButton, Qt::LeftButton);
    docks.WaitUntilRead();
    EXPECT_EQ(w.Document.PageCount(), 3);
    EXPECT_EQ(docks.ProblemCount->text(), "No problems");
    EXPECT_EQ(docks.Bytes->FileSize(), build::SampleTiff(false).size());
    EXPECT_TRUE(w.ReadAgainButton->isHidden());
    EXPECT_TRUE(w.StatusBar1->currentMessage().isEmpty());

    // Cut short: noticed again; read again, it is no TIFF file and the list stays as it was.
    WriteFile(path, Bytes{'I', 'I', 42});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.FileWatch->Changed(); }, 5000));
    EXPECT_EQ(docks.Bytes->FileSize(), 0u);
    w.ReadAgain1->trigger();
    EXPECT_EQ(w.Document.PageCount(), 3);
    EXPECT_EQ(messages.size(), 1);

    // An edit of the window's own is no change to report.
    WriteFile(path, build::SampleTiff(false));
    w.ReadAgain1->trigger();
    docks.WaitUntilRead();
    ASSERT_FALSE(w.FileWatch->Changed());
    const int software = RowOfTag(w, 305);
    ASSERT_GE(software, 0);
    EditRow(w, software, "Edited");
    QTest::qWait(300);  // the system's notices of the write have come
    EXPECT_FALSE(w.FileWatch->Changed());
    docks.WaitUntilRead();
    EXPECT_GT(docks.Bytes->FileSize(), 0u);
}

TEST_F(FileDocksTest, ARefusedFileSaysWhyAndShowsItsBytesWhileTheListKeepsTheFileBefore) {
    ui::TfrmMain& w = StartOnDisk(build::SampleTiff(false));
    ui::FileDocks& docks = Docks(w);
    // A header whose first IFD lies beyond the end of its 108 bytes.
    Bytes refused = Header(false, 9000000);
    refused.resize(108, 0x55);
    const std::string refusedPath = path + "-refused.tif";
    WriteFile(refusedPath, refused);
    QString text, detail;
    QStringList choices;
    ui::SetMessageChoiceSink([&](const QString& t, const QString& d, const QStringList& c) {
        text = t;
        detail = d;
        choices = c;
        return QString::fromLatin1(ui::kShowBytesChoice);
    });
    dialogAnswer = QString::fromStdString(refusedPath);
    w.Open1->trigger();
    ui::SetMessageChoiceSink({});
    EXPECT_EQ(text, ui::kNotTiffMessage);
    const QString name = QString::fromStdString(refusedPath.substr(refusedPath.rfind('/') + 1));
    EXPECT_EQ(detail, name + ": a TIFF file cut short: first IFD at 9,000,000 is beyond the end (108 bytes)");
    EXPECT_EQ(choices, QStringList{"Show bytes"});

    docks.WaitUntilRead();
    EXPECT_TRUE(docks.BytesDock->isVisibleTo(&w));
    EXPECT_TRUE(docks.ProblemsDock->isVisibleTo(&w));
    EXPECT_EQ(docks.BytesDock->windowTitle(), "Bytes: " + name);
    EXPECT_EQ(docks.ProblemsDock->windowTitle(), "Problems: " + name);
    EXPECT_EQ(docks.Bytes->FileSize(), 108u);
    ASSERT_EQ(docks.Problems->rowCount(), 1);
    EXPECT_EQ(docks.Problems->Findings()[0].code, "ifd-beyond-eof");
    EXPECT_TRUE(docks.Directories->Structure().directories.empty());
    // The list keeps the file listed before, and a click on a byte leads nowhere.
    EXPECT_EQ(w.Document.Listed().FileName, path);
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 3");
    emit docks.Bytes->ByteClicked(20);
    EXPECT_EQ(w.Document.Listed().FileName, path);

    // Opening the listed file again puts the docks back on it, with their plain titles.
    dialogAnswer = QString::fromStdString(path);
    w.Open1->trigger();
    docks.WaitUntilRead();
    EXPECT_EQ(docks.BytesDock->windowTitle(), "Bytes");
    EXPECT_EQ(docks.Bytes->FileSize(), build::SampleTiff(false).size());
    ::unlink(refusedPath.c_str());
}

TEST_F(FileDocksTest, CtrlEnterShowsTheValuesBytesAndCtrlJGoesToAPage) {
    const Bytes bytes = ExifWithBadDate();
    ui::TfrmMain& w = StartOnDisk(bytes);
    ui::FileDocks& docks = Docks(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const int row = RowOfTag(w, 282);  // XResolution, its rational outside the entry
    ClickRow(w, row);
    docks.Bytes->GoTo(0);
    QTest::keyClick(w.ListView1, Qt::Key_Return, Qt::ControlModifier);
    const ListedEntry entry = *w.Rows()[static_cast<std::size_t>(row)].Entry();
    EXPECT_TRUE(docks.BytesDock->isVisible());
    EXPECT_EQ(docks.Bytes->Cursor(), entry.entry.ValueOffset);
    EXPECT_TRUE(InSight(w, entry.entry.ValueOffset));
    // A value inside its entry: its value field.
    const int width = RowOfTag(w, 256);
    ClickRow(w, width);
    QTest::keyClick(w.ListView1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(docks.Bytes->Cursor(), w.Rows()[static_cast<std::size_t>(width)].Entry()->position + 8);

    // Ctrl+J asks for a page within the chain.
    ui::TfrmMain& sample = StartOnDisk(build::SampleTiff(false));
    sample.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sample));
    TypeIntoNextPrompt("3");
    QTest::keyClick(sample.ListView1, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(sample.StatusPanelText(1), "Page 3 of 3");
}

TEST_F(FileDocksTest, TheOpenDialogOffersTiffAndRawFilesAndRemembersTheChoice) {
    ui::TfrmMain& w = StartOnDisk(build::SampleTiff(false));
    const std::vector<ui::FileFilter> filters = w.OpenDialog1.Filters();
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].caption, "Tiff Files (*.tif)");
    EXPECT_EQ(filters[0].patterns, QStringList{"*.tif"});
    EXPECT_EQ(filters[1].patterns, (QStringList{"*.tif", "*.tiff", "*.dng", "*.nef", "*.cr2", "*.arw", "*.orf", "*.rw2",
                                                "*.pef", "*.srw", "*.raf", "*.gtiff", "*.btf", "*.tf8"}));
    EXPECT_EQ(w.OpenDialog1.FilterIndex, 0);
    // The raw files' choice lists a .NEF and a .tiff and leaves out a .jpg.
    for (const char* name : {"a.NEF", "b.tiff"}) {
        ui::FolderEntry e;
        e.name = name;
        e.shown = QString::fromLatin1(name);
        EXPECT_TRUE(ui::MatchesFilter(e, filters[1])) << name;
        EXPECT_FALSE(ui::MatchesFilter(e, filters[0])) << name;
    }
    ui::FolderEntry jpeg;
    jpeg.name = "c.jpg";
    jpeg.shown = "c.jpg";
    EXPECT_FALSE(ui::MatchesFilter(jpeg, filters[1]));

    // The choice left in the real dialog comes up again at the next start.
    ui::OpenDialog::SetExecuteHook({});
    ui::OpenDialog::SetShowHook([](ui::FileChooser& dialog) {
        dialog.TypeBox->setCurrentIndex(1);
        dialog.NameEdit->setText(QStringLiteral("/no/such/file.tif"));
        dialog.accept();
    });
    w.Open1->trigger();
    ui::OpenDialog::SetShowHook({});
    EXPECT_EQ(w.OpenDialog1.FilterIndex, 1);
    program.reset();
    ui::TfrmMain& next = StartOnDisk();
    EXPECT_EQ(next.OpenDialog1.FilterIndex, 1);
}

namespace {

// Two rows of four pixels in LZW, a strip a row as ImageMagick writes them,
// the second strip overwritten with noise: libtiff cannot decode it. Empty
// when ImageMagick is missing.
Bytes ImageWithBrokenStrip() {
    ScratchFolder dir;
    const std::string made = dir / "made.tif";
    const std::string command = "convert -size 4x2 gradient:'#204080-#f0f0f0' -depth 8 -compress lzw "
                                "-define tiff:rows-per-strip=1 '" + made + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    const std::string text = ReadWhole(made);
    TiffSurgery t(Bytes(text.begin(), text.end()));
    t.Scramble(1, 3);
    return t.Bytes();
}

// The data check's findings among the Problems dock's.
std::vector<Finding> DataFindings(const ui::FileDocks& docks) {
    std::vector<Finding> found;
    for (const Finding& f : docks.Problems->Findings())
        if (f.code.rfind("data-", 0) == 0) found.push_back(f);
    return found;
}

}  // namespace

TEST_F(FileDocksTest, ThePictureDockShowsTheListedImageAndAClickLeadsToTheStripsBytes) {
    const Bytes bytes = ImageWithBrokenStrip();
    if (bytes.empty()) GTEST_SKIP() << "ImageMagick's convert is missing";
    ui::TfrmMain& w = StartOnDisk(bytes);
    ui::FileDocks& docks = Docks(w);
    QSignalSpy shown(docks.Picture, &ui::PictureDock::pictureShown);
    docks.Picture->toggleViewAction()->trigger();  // coming into sight, it decodes the page listed
    ASSERT_TRUE(shown.wait(10000));
    ui::PictureView& view = *docks.Picture->View();
    ASSERT_EQ(view.Shown().BlockCount(), 2u);
    EXPECT_EQ(view.Shown().width, 4);
    EXPECT_FALSE(BlockOf(view.Shown(), 0).failed);
    EXPECT_TRUE(BlockOf(view.Shown(), 1).failed);

    // A click on the lower row selects the strips' offsets and lights strip 1's bytes.
    TiffSurgery t(bytes);
    const auto offsets = t.Values(tag::kStripOffsets), counts = t.Values(tag::kStripByteCounts);
    const QRect r = view.PictureRect();
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(r.center().x(), r.y() + 3 * r.height() / 4));
    EXPECT_EQ(w.CurrentRow(), RowOfTag(w, tag::kStripOffsets));
    EXPECT_TRUE(docks.BytesDock->isVisible());
    const std::vector<ui::HexView::Light> lights = docks.Bytes->Lights();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0].start, offsets[1]);
    EXPECT_EQ(lights[0].end, offsets[1] + counts[1]);
    EXPECT_TRUE(InSight(w, offsets[1]));
}

TEST_F(FileDocksTest, TheImageDataIsCheckedOnOpenAndALargeFilesWhenAsked) {
    Bytes bytes = ImageWithBrokenStrip();
    if (bytes.empty()) GTEST_SKIP() << "ImageMagick's convert is missing";
    // A file of a moderate size: its strips decoded with its structure, the broken one a finding of its own.
    ui::TfrmMain& w = StartOnDisk(bytes);
    ui::FileDocks& docks = Docks(w);
    const std::vector<Finding> found = DataFindings(docks);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].severity, Severity::Error);
    EXPECT_EQ(found[0].tag, std::optional<uint16_t>(273));
    const auto offsets = TiffSurgery(bytes).Values(tag::kStripOffsets);
    EXPECT_EQ(found[0].pos, offsets[1]);
    EXPECT_THAT(docks.ProblemCount->text().toStdString(), ::testing::HasSubstr("1 problem"));

    // Going to it lights the strip's bytes and selects the offsets' entry.
    const int row = static_cast<int>(std::find_if(docks.Problems->Findings().begin(), docks.Problems->Findings().end(),
                                                  [](const Finding& f) { return f.code.rfind("data-", 0) == 0; }) -
                                     docks.Problems->Findings().begin());
    docks.GoToFinding(docks.Problems->index(row, 0));
    EXPECT_EQ(w.CurrentRow(), RowOfTag(w, tag::kStripOffsets));
    ASSERT_FALSE(docks.Bytes->Lights().empty());
    EXPECT_EQ(docks.Bytes->Lights()[0].start, offsets[1]);

    // The same file grown past the size checked on open: its structure alone, until the user asks.
    bytes.resize(ui::kDataCheckedOnOpen + 1, 0);
    program.reset();
    ui::TfrmMain& large = StartOnDisk(bytes);
    ui::FileDocks& largeDocks = Docks(large);
    EXPECT_TRUE(DataFindings(largeDocks).empty());
    ASSERT_TRUE(largeDocks.CheckImageDataAction->isEnabled());
    const int width = large.width();
    largeDocks.CheckImageDataAction->trigger();
    largeDocks.WaitUntilRead();
    EXPECT_EQ(DataFindings(largeDocks).size(), 1u);
    EXPECT_EQ(largeDocks.ProblemCount->text(), "1 problem");  // done: the count again, no progress left
    // The progress, however far it has come, takes the count's place and widens nothing.
    for (uint64_t block : {0, 1, 3}) {
        largeDocks.ShowDataProgress(ui::DataProgressText({0, 1, block, 3}));
        QCoreApplication::processEvents();
        EXPECT_EQ(large.width(), width) << largeDocks.ProblemCount->text().toStdString();
    }
    EXPECT_EQ(largeDocks.ProblemCount->text(), "Data 100%");
    largeDocks.ShowDataProgress({});
    EXPECT_EQ(largeDocks.ProblemCount->text(), "1 problem");
}
