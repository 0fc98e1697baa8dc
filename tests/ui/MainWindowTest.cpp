// The main window with its real widgets: start-up, opening, pages and display mode.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QTreeView>
#include <QHelpEvent>
#include <QToolTip>
#include <QDialog>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>

#include "tests/ui/DesktopPalette.h"
#include "tests/ui/WindowFixture.h"
#include "ui/FileDocks.h"
#include "ui/editdlg.h"
#include "ui/frmabout.h"
#include "ui/platform/UriList.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

void Drop(ui::TfrmMain& window, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    // Straight to the window's event handler: outside a real drag Qt routes
    // drop events to the drag's current target, of which there is none here.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(window).event(&enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(window).event(&drop);
}

// A caption as it is shown: the "&" before the letter that chooses it is no character of it.
QString Caption(QString text) { return text.remove(QLatin1Char('&')); }

// The room the style gives a cell's text in a column of the list: the column less
// the text margin on either side.
int CellTextRoom(const QTreeView& list, int column) {
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return list.header()->sectionSize(column) - 2 * margin;
}

// The room the style gives a column's caption: the section less the header's margins.
int CaptionRoom(const QHeaderView& header, int column) {
    return header.sectionSize(column) - 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
}

// The tooltip the list shows with the mouse resting on the cell.
QString TooltipOf(QTreeView& list, const QModelIndex& index) {
    list.scrollTo(index);
    QCoreApplication::processEvents();
    QToolTip::hideText();
    const QPoint at = list.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    return QToolTip::text();
}

// Every column in sight side by side, and no horizontal scroll bar.
void ExpectEveryColumnInSight(const QTreeView& list) {
    const QHeaderView& header = *list.header();
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_EQ(header.sectionViewportPosition(0), 0);
    const int last = header.count() - 1;
    EXPECT_LE(header.sectionViewportPosition(last) + header.sectionSize(last), list.viewport()->width());
}

// Each column's caption fits it, and so does the widest text of each column on
// every page of the listed file, in either mode, or it is cut and shown whole
// as the cell's tooltip. Only the values are ever cut: a cut number or label
// would look whole. Leaves the first page listed in decimal.
void ExpectColumnsShowTheirTexts(ui::TfrmMain& w) {
    QTreeView& list = *w.ListView1;
    const QHeaderView& header = *list.header();
    for (int c = 0; c < header.count(); ++c) {
        const QString caption = list.model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_LE(header.fontMetrics().horizontalAdvance(caption), CaptionRoom(header, c)) << caption.toStdString();
    }
    for (bool hex : {false, true}) {
        if (hex != w.menuitem_hexvalues->isChecked()) w.menuitem_hexvalues->trigger();
        while (w.Document.CurrentPage() > 1) w.PreviousPage1->trigger();
        for (int page = 1; page <= w.Document.PageCount(); ++page) {
            if (page > 1) w.NextPage1->trigger();
            ASSERT_EQ(w.Document.CurrentPage(), page);
            QCoreApplication::processEvents();
            for (int c = 0; c < header.count(); ++c) {
                QModelIndex widest;
                int widestAdvance = -1;
                for (int row = 0; row < list.model()->rowCount(); ++row) {
                    const QModelIndex index = list.model()->index(row, c);
                    const int advance = list.fontMetrics().horizontalAdvance(index.data().toString());
                    if (advance > widestAdvance) widest = index, widestAdvance = advance;
                }
                const QString text = widest.data().toString();
                SCOPED_TRACE((hex ? "hex, page " : "page ") + std::to_string(page) + ", column " + std::to_string(c) +
                             ": " + text.toStdString());
                if (widestAdvance <= CellTextRoom(list, c)) {
                    EXPECT_NE(TooltipOf(list, widest), text);
                } else {
                    EXPECT_EQ(c, kValue + 1);
                    EXPECT_EQ(TooltipOf(list, widest), text);
                }
            }
        }
    }
    w.menuitem_hexvalues->trigger();  // back to decimal
    while (w.Document.CurrentPage() > 1) w.PreviousPage1->trigger();
}

}  // namespace

using MainWindow = WindowTest;

TEST_F(MainWindow, StateAfterStartUpWithoutAFile) {
    ui::TfrmMain& w = Start();
    EXPECT_EQ(w.windowTitle(), "Brellix       ");
    EXPECT_EQ(w.size(), QSize(729, 514));
    EXPECT_EQ(w.Rows().size(), 0u);
    EXPECT_EQ(w.StatusPanelText(0), "Filename");
    EXPECT_EQ(w.StatusPanelText(1), "Pages");
    EXPECT_EQ(w.StatusPanelText(2), "Fileinfo ");
    EXPECT_TRUE(w.tb10->Down());
    EXPECT_FALSE(w.tb16->Down());
    EXPECT_FALSE(w.menuitem_hexvalues->isChecked());
    EXPECT_FALSE(w.tbPrevious->isEnabled());
    EXPECT_EQ(w.tbPrevious->ImageIndex(), 13);
    EXPECT_FALSE(w.tbNext->isEnabled());
    EXPECT_EQ(w.tbNext->ImageIndex(), 14);
    EXPECT_TRUE(w.tbEDitascii->isEnabled());
    EXPECT_EQ(w.tbEDitascii->ImageIndex(), 17);
    EXPECT_EQ(w.Document.CurrentPage(), 0);
    EXPECT_EQ(w.Document.PageCount(), 0);
    EXPECT_TRUE(w.Document.FileName().empty());
    EXPECT_TRUE(w.OpenDialog1.FileName.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(w.acceptDrops());
    // Created in order, the dialogs hidden.
    EXPECT_NE(program->formAbout, nullptr);
    EXPECT_NE(program->frmEdit, nullptr);
    EXPECT_FALSE(program->formAbout->isVisible());
    EXPECT_FALSE(program->frmEdit->isVisible());
}

TEST_F(MainWindow, ControlsCarryTheirNamesHintsAndPictures) {
    ui::TfrmMain& w = Start();
    const struct {
        ui::ImageToolButton* button;
        const char* name;
        const char* hint;
        int picture;
    } buttons[] = {
        // The hint, with the key of its command where it has one.
        {w.ToolButton1, "ToolButton1", "Open an exiting file (Ctrl+O)", 0},
        {w.tbPrevious, "tbPrevious", "Previous page in multipage tiff file (Alt+Left)", 13},
        {w.tbNext, "tbNext", "Next page in multipage tiff file (Alt+Right)", 14},
        {w.tbCalc, "tbCalc", "Start windows calculator", 18},
        {w.tbLauchImageViewer, "tbLauchImageViewer", "Launch file into external viewer", 10},
        {w.tbEMail, "tbEMail", "Send an email to author", 4},
        {w.tnInternet, "tnInternet", "Visit my homepage on the internet", 8},
        {w.tbAbout, "tbAbout", "About this application ", 25},
        {w.tb10, "tb10", "Decimalvalues", 20},
        {w.tb16, "tb16", "Hexadecimal values", 19},
        {w.tbEDitascii, "tbEDitascii", "Edit ASCII tag data (F2)", 17},
        {w.tbtnPrint, "tbtnPrint", "Print a report (Ctrl+P)", 5},
        {w.ToolButton5, "ToolButton5", "Show additional info about this file", 22},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->objectName(), b.name);
        EXPECT_EQ(b.button->toolTip(), b.hint) << b.name;
        EXPECT_EQ(b.button->ImageIndex(), b.picture) << b.name;
    }
    EXPECT_FALSE(w.ToolButton5->isEnabled());

    // Left to right, the separators by their widths.
    QStringList order;
    for (QAction* a : w.ToolBar1->actions()) {
        QWidget* item = w.ToolBar1->widgetForAction(a);
        order << (item->objectName().isEmpty() ? QString::number(item->width()) : item->objectName());
    }
    EXPECT_EQ(order, (QStringList{"ToolButton1", "26", "tbPrevious", "tbNext", "34", "tbCalc", "tbLauchImageViewer",
                                  "29", "tbEMail", "tnInternet", "tbAbout", "32", "tb10", "tb16", "26", "tbEDitascii",
                                  "tbtnPrint", "ToolButton5"}));
    EXPECT_EQ(w.ToolBar1->height(), 28);
    EXPECT_EQ(w.ImageList1.Count(), 29);
    EXPECT_EQ(w.ImageList1.Picture(13).size(), QSize(16, 16));
    // The greyed pictures are grey versions of their normal ones.
    EXPECT_EQ(ui::GreyedPicture(w.ImageList1.Picture(11)).toImage(), w.ImageList1.Picture(13).toImage());
    EXPECT_NE(w.ImageList1.Picture(11).toImage(), w.ImageList1.Picture(13).toImage());

    const QStringList columns = {"Nr", "Tag Pos", "Tag nr", "Taginfo", "Value", "Type", "Length", "Value Pos"};
    ASSERT_EQ(w.ListView1->model()->columnCount(), columns.size());
    for (int c = 0; c < columns.size(); ++c)
        EXPECT_EQ(w.ListView1->model()->headerData(c, Qt::Horizontal).toString(), columns[c]);
    EXPECT_EQ(w.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(w.ListView1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(w.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(w.ListView1->minimumHeight(), 300);
    EXPECT_EQ(w.ListView1->toolTip(), "Tag values for current page : only ascii values could be edited");

    const struct {
        QAction* item;
        const char* name;
        const char* caption;
        bool enabled;
    } items[] = {
        {w.Open1, "Open1", "Open", true},
        {w.Exit1, "Exit1", "Exit", true},
        {w.NextPage1, "NextPage1", "Next Page", true},
        {w.PreviousPage1, "PreviousPage1", "Previous Page", true},
        {w.viewimage1, "viewimage1", "View image", true},
        {w.Exportcurrentimagetofile1, "Exportcurrentimagetofile1", "Export page to file", false},
        {w.Combinetomultipage1, "Combinetomultipage1", "Combine to multipage", false},
        {w.Splitmultipagefile1, "Splitmultipagefile1", "Split multipage file", false},
        {w.Batchsplit1, "Batchsplit1", "Batch split", false},
        {w.menuitem_hexvalues, "menuitem_hexvalues", "Hex/Dec values", true},
        {w.SetExternalViewer1, "SetExternalViewer1", "Set External Viewer", true},
        {w.Resetexternalviewertodefault1, "Resetexternalviewertodefault1", "Reset external viewer", true},
        {w.Aboutbrellix1, "Aboutbrellix1", "About Brellix", true},
        {w.Emailsupport1, "Emailsupport1", "Email support", true},
        {w.InternetPage1, "InternetPage1", "Internet webpage", true},
        {w.Next1, "Next1", "Next", true},
        {w.Previous1, "Previous1", "Previous", true},
        {w.Info1, "Info1", "Additional Info", true},
        {w.Print1, "Print1", "Print", true},
        {w.Editasciidata1, "Editasciidata1", "Edit ascii data", true},
    };
    for (const auto& i : items) {
        EXPECT_EQ(i.item->objectName(), i.name);
        EXPECT_EQ(Caption(i.item->text()), i.caption);
        EXPECT_EQ(i.item->isEnabled(), i.enabled) << i.name;
    }
    EXPECT_FALSE(w.Saveas1->isVisible());
    EXPECT_FALSE(w.Saveas1->isEnabled());
    EXPECT_EQ(Caption(w.File1->title()), "File");
    EXPECT_EQ(Caption(w.Program1->title()), "Program");
    EXPECT_EQ(w.StatusPanels[0]->width(), 200);
    EXPECT_EQ(w.StatusPanels[2]->width(), 280);
}

TEST_F(MainWindow, OpensTheFirstArgumentOnly) {
    files.Add("/second.tif", build::SampleTiff(true));
    ui::TfrmMain& w = Start({"/sample.tif", "/second.tif"});
    EXPECT_EQ(w.Document.FileName(), "/sample.tif");
    EXPECT_EQ(w.OpenDialog1.FileName, "/sample.tif");
    EXPECT_EQ(w.Rows().size(), 26u);
    EXPECT_EQ(Cells(3)[4], "Intel / Little-endian (IBM)");
    EXPECT_EQ(w.StatusPanelText(0), "/sample.tif");
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 3");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindow, MissingArgumentShowsNothingAndModeClicksOnlyChangeTheMode) {
    ui::TfrmMain& w = Start({"/missing.tif"});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(w.Rows().size(), 0u);
    EXPECT_EQ(w.OpenDialog1.FileName, "/missing.tif");
    QTest::mouseClick(w.tb16, Qt::LeftButton);
    EXPECT_TRUE(w.tb16->Down());
    EXPECT_FALSE(w.tb10->Down());
    EXPECT_TRUE(w.menuitem_hexvalues->isChecked());
    EXPECT_EQ(w.Rows().size(), 0u);
    EXPECT_EQ(w.StatusPanelText(1), "Pages");
}

TEST_F(MainWindow, TheListsColumnsShowTheSampleWholeAtTheStartSizeAndAtTheListsLeastWidth) {
    ui::TfrmMain& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QSize start = w.size();
    dialogAnswer = "/sample.tif";
    w.Open1->trigger();
    w.Docks->WaitUntilRead();
    QCoreApplication::processEvents();
    QTreeView& list = *w.ListView1;
    EXPECT_EQ(list.header()->font(), list.font());
    // The start size again, should a status text shown while the file was read have widened the window.
    w.resize(start);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), start);
    {
        SCOPED_TRACE("at the start size");
        ExpectEveryColumnInSight(list);
        ExpectColumnsShowTheirTexts(w);
    }
    // A dock beside the list and the window as small as it goes: the list at its
    // least width, its vertical scroll bar shown, the Value column given up. The
    // dock is the test's own, so that the settings remember no dock of the window's.
    auto* beside = new QDockWidget(QStringLiteral("Beside"), &w);
    beside->setWidget(new QWidget(beside));
    beside->widget()->setMinimumWidth(300);
    w.addDockWidget(Qt::RightDockWidgetArea, beside);
    w.resize(1, 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(list.width(), list.minimumWidth());
    ASSERT_TRUE(list.verticalScrollBar()->isVisible());
    {
        SCOPED_TRACE("at the list's least width");
        ExpectEveryColumnInSight(list);
        ExpectColumnsShowTheirTexts(w);
    }
}

TEST_F(MainWindow, HexDecBeforeAnyFileChangesOnlyTheMode) {
    ui::TfrmMain& w = Start();
    w.menuitem_hexvalues->trigger();
    EXPECT_TRUE(w.menuitem_hexvalues->isChecked());
    EXPECT_TRUE(w.tb16->Down());
    EXPECT_FALSE(w.tb10->Down());
    w.menuitem_hexvalues->trigger();
    EXPECT_FALSE(w.menuitem_hexvalues->isChecked());
    EXPECT_TRUE(w.tb10->Down());
    EXPECT_EQ(w.Rows().size(), 0u);
    EXPECT_EQ(w.Document.CurrentPage(), 0);
}

TEST_F(MainWindow, DropOpensTheFirstOfThreeFilesWholeWhateverItsLength) {
    ui::TfrmMain& w = Start();
    const QString longPath = "/" + QString(300, 'd') + "/deep.tif";
    files.Add(longPath.toStdString(), build::SampleTiff(true));
    files.Add(longPath.left(255).toStdString(), build::SampleTiff(false));  // what a cut path would name
    Drop(w, {longPath, "/sample.tif", "/bad.tif"});
    EXPECT_EQ(w.OpenDialog1.FileName, QFile::encodeName(longPath));
    EXPECT_EQ(w.Document.FileName(), longPath.toStdString());
    EXPECT_EQ(Cells(3)[4], "Motorola / Big-endian (Mac)");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindow, RejectedFileKeepsTheRowsAndPagingStaysOnTheListedDocument) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    const auto rows = w.Rows();
    dialogAnswer = "/bad.tif";
    QTest::mouseClick(w.ToolButton1, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "This is not a valid TIF file or the file is corrupt. Please select another file");
    EXPECT_EQ(w.Rows(), rows);
    EXPECT_EQ(w.OpenDialog1.FileName, "/bad.tif");
    EXPECT_EQ(w.StatusPanelText(0), "/bad.tif");
    EXPECT_EQ(dialogTitles, QStringList{"Select tif file"});

    QTest::mouseClick(w.tbNext, Qt::LeftButton);
    EXPECT_EQ(w.Document.CurrentPage(), 2);
    EXPECT_EQ(Cells(0)[4], "/sample.tif");
    EXPECT_EQ(Cells(12)[4], "Brellix sample page two");
    QTest::mouseClick(w.tb16, Qt::LeftButton);
    EXPECT_EQ(Cells(5)[1], "495A");  // page 2's first entry, in hexadecimal
}

TEST_F(MainWindow, TypedNameOfAMissingFileKeepsThePreviousDocument) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    dialogAnswer = "/typed-but-missing.tif";
    w.Open1->trigger();
    EXPECT_EQ(w.OpenDialog1.FileName, "/typed-but-missing.tif");
    EXPECT_EQ(w.Document.FileName(), "/sample.tif");
    EXPECT_EQ(w.Rows().size(), 26u);
    EXPECT_TRUE(messages.isEmpty());
    dialogAnswer = QString();  // cancelled
    w.Open1->trigger();
    EXPECT_EQ(w.OpenDialog1.FileName, "/typed-but-missing.tif");
}

TEST_F(MainWindow, PageButtonsThroughAMultiPageFile) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    auto state = [&] {
        return std::make_tuple(w.tbPrevious->isEnabled(), w.tbPrevious->ImageIndex(), w.tbNext->isEnabled(),
                               w.tbNext->ImageIndex(), w.Document.CurrentPage());
    };
    EXPECT_EQ(state(), std::make_tuple(false, 13, true, 12, 1));
    QTest::mouseClick(w.tbNext, Qt::LeftButton);
    EXPECT_EQ(state(), std::make_tuple(true, 11, true, 12, 2));
    w.NextPage1->trigger();
    EXPECT_EQ(state(), std::make_tuple(true, 11, false, 14, 3));
    w.Previous1->trigger();
    EXPECT_EQ(state(), std::make_tuple(true, 11, true, 12, 2));
    EXPECT_EQ(w.StatusPanelText(1), "Page 2 of 3");
}

TEST_F(MainWindow, NextPageOnTheLastPageKeepsThePageAndDisablesTheEditButton) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    w.NextPage1->trigger();
    w.NextPage1->trigger();
    ASSERT_EQ(w.Document.CurrentPage(), 3);
    w.tbEDitascii->SetState(true, 16);
    QSignalSpy resets(w.ListView1->model(), &QAbstractItemModel::modelReset);
    w.NextPage1->trigger();  // the menu item stays enabled while the button is not
    EXPECT_EQ(w.Document.CurrentPage(), 3);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_FALSE(w.tbEDitascii->isEnabled());
    EXPECT_EQ(w.tbEDitascii->ImageIndex(), 17);
    // Before any file, "Previous Page" only disables the edit button.
    ui::TfrmMain& fresh = Start();
    fresh.tbEDitascii->SetState(true, 16);
    fresh.PreviousPage1->trigger();
    EXPECT_FALSE(fresh.tbEDitascii->isEnabled());
    EXPECT_EQ(fresh.Document.CurrentPage(), 0);
}

TEST_F(MainWindow, ModeButtonsListAgainEvenWithoutAChange) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    w.tbEDitascii->SetState(true, 16);
    QSignalSpy resets(w.ListView1->model(), &QAbstractItemModel::modelReset);
    QTest::mouseClick(w.tb16, Qt::LeftButton);
    QTest::mouseClick(w.tb16, Qt::LeftButton);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_TRUE(w.tb16->Down());
    EXPECT_FALSE(w.tb10->Down());
    EXPECT_TRUE(w.menuitem_hexvalues->isChecked());
    EXPECT_EQ(Cells(5)[1], "480A");
    EXPECT_TRUE(w.tbEDitascii->isEnabled());  // the mode commands leave it alone
    QTest::mouseClick(w.tb10, Qt::LeftButton);
    EXPECT_EQ(Cells(5)[1], "18442");
    EXPECT_TRUE(w.tb10->Down());
    EXPECT_FALSE(w.tb16->Down());
}

TEST_F(MainWindow, AnErrorInACommandReachesTheMessageBoxAndTheWindowStaysUsable) {
    files.AddUnreadable("/locked.tif");
    ui::TfrmMain& w = Start({"/sample.tif"});
    dialogAnswer = "/locked.tif";
    QTest::mouseClick(w.ToolButton1, Qt::LeftButton);  // the open error leaves the open command
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Cannot open file \"/locked.tif\". Permission denied");
    EXPECT_EQ(w.StatusPanelText(0), "/locked.tif");
    QTest::mouseClick(w.tbNext, Qt::LeftButton);
    EXPECT_EQ(w.Document.CurrentPage(), 2);
}

TEST_F(MainWindow, AnUnreadableDroppedFileIsShown) {
    files.AddUnreadable("/locked.tif");
    ui::TfrmMain& w = Start({"/sample.tif"});
    Drop(w, {"/locked.tif"});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Cannot open file \"/locked.tif\". Permission denied");
    EXPECT_EQ(w.Rows().size(), 26u);
}

TEST_F(MainWindow, AnUnreadableArgumentIsShownAndTheWindowStillComesUp) {
    files.AddUnreadable("/locked.tif");
    ui::TfrmMain& w = Start({"/locked.tif"});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_NE(messages[0].indexOf("Permission denied"), -1);
    EXPECT_TRUE(w.acceptDrops());
}

TEST_F(MainWindow, ExitClosesTheWindow) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    w.show();
    ASSERT_TRUE(w.isVisible());
    w.Exit1->trigger();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindow, PathsOutsideAsciiAreShownAsTheSystemNamesThem) {
    const QString path = QString::fromUtf8("/sc\xC3\xA4ns/\xE2\x82\xAC.tif");  // /scäns/€.tif
    files.Add(path.toLocal8Bit().toStdString(), build::SampleTiff(false));
    ui::TfrmMain& w = Start({path});
    EXPECT_EQ(w.StatusPanelText(0), path);
    EXPECT_EQ(w.ListView1->model()->index(0, 4).data().toString(), path);
    EXPECT_EQ(w.ListView1->model()->index(5, 3).data().toString(), "NewSubfileType     ");
}

TEST_F(MainWindow, ADropsUriListIsReadAsBytes) {
    const std::string notUtf8 = "/scans/b\xFF" "d.tif";
    files.Add(notUtf8, build::SampleTiff(true));
    ui::TfrmMain& w = Start({"/sample.tif"});
    QMimeData data;
    // Qt's own URL list would decode %FF as UTF-8 and lose the byte.
    data.setData("text/uri-list", "# dropped by a file manager\r\nfile:///scans/b%FFd.tif\r\nfile:///sample.tif\r\n");
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(w).event(&enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(w).event(&drop);
    EXPECT_EQ(w.OpenDialog1.FileName, QByteArray::fromStdString(notUtf8));
    EXPECT_EQ(w.Document.FileName(), notUtf8);
    EXPECT_EQ(Cells(3)[4], "Motorola / Big-endian (Mac)");
    EXPECT_EQ(w.StatusPanelText(0), QString::fromUtf8("/scans/b\xC3\xBF" "d.tif"));
}

TEST_F(MainWindow, UriListsGiveTheirLocalFilesInOrder) {
    const struct {
        QByteArray list;
        QList<QByteArray> paths;
    } cases[] = {
        {"file:///a.tif\r\nfile:///b%20c.tif\r\n", {"/a.tif", "/b c.tif"}},
        {"file:///a.tif\nfile://localhost/d.tif\n", {"/a.tif", "/d.tif"}},  // line ends alone, a local host
        {"#comment\r\nhttp://host/x.tif\r\nfile://elsewhere/y.tif\r\nfile:/z.tif", {"/z.tif"}},
        {"file:///%E2%82%AC%FF.tif?x#y", {"/\xE2\x82\xAC\xFF.tif"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::LocalPathsOfUriList(c.list), c.paths) << c.list.toStdString();
}

TEST_F(MainWindow, AFirstArgumentThatIsNotUtf8IsOpenedByItsBytes) {
    const std::string notUtf8 = "/scans/b\xE4" "d.tif";
    files.Add(notUtf8, build::SampleTiff(false));
    ui::TfrmMain& w = StartWithBytes({notUtf8});
    EXPECT_EQ(w.Document.FileName(), notUtf8);
    EXPECT_EQ(w.OpenDialog1.FileName, QByteArray::fromStdString(notUtf8));
    EXPECT_EQ(w.Rows().size(), 26u);
    EXPECT_EQ(w.StatusPanelText(0), QString::fromUtf8("/scans/b\xC3\xA4" "d.tif"));
    EXPECT_EQ(w.ListView1->model()->index(0, 4).data().toString(), w.StatusPanelText(0));
    // Decoded as text the name would be another file's.
    EXPECT_NE(QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(notUtf8))).toStdString(), notUtf8);
}

TEST_F(MainWindow, TheWindowIsCentredWithItsFrameAndSoIsAStartUpMessage) {
    ui::SetMessageBoxSink({});  // the real message box
    QRect box, windowAtMessage;
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown) return;
        box = shown->frameGeometry();
        windowAtMessage = program ? QRect() : QRect(shown->parentWidget()->window()->frameGeometry());
        static_cast<QDialog*>(shown)->accept();
    });
    ui::TfrmMain& w = Start({"/bad.tif"});  // the message comes while the window is made
    ASSERT_FALSE(box.isNull());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.frameGeometry().size(), QSize(729, 514));
    EXPECT_LE((w.frameGeometry().center() - area.center()).manhattanLength(), 1);
    EXPECT_LE((box.center() - windowAtMessage.center()).manhattanLength(), 1);
    EXPECT_LE((box.center() - w.frameGeometry().center()).manhattanLength(), 1);
}

TEST_F(MainWindow, MenuItemsAndButtonsShareAnActionWhereTheyAreEnabledAlike) {
    ui::TfrmMain& w = Start();
    const struct {
        ui::ImageToolButton* button;
        QAction* item;
        bool shared;
    } pairs[] = {
        {w.ToolButton1, w.Open1, true},
        {w.tbEMail, w.Emailsupport1, true},
        {w.tnInternet, w.InternetPage1, true},
        {w.tbAbout, w.Aboutbrellix1, true},
        {w.tbtnPrint, w.Print1, true},
        // The menu item stays enabled while the button is disabled.
        {w.tbNext, w.NextPage1, false},
        {w.tbPrevious, w.PreviousPage1, false},
        {w.tbLauchImageViewer, w.viewimage1, false},
        {w.tbEDitascii, w.Editasciidata1, false},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(p.button->defaultAction() == p.item, p.shared) << p.button->objectName().toStdString();
        ASSERT_NE(p.button->defaultAction(), nullptr);
    }
    // A shared action: a click on the button runs the menu item's command.
    QSignalSpy opens(w.Open1, &QAction::triggered);
    QTest::mouseClick(w.ToolButton1, Qt::LeftButton);
    EXPECT_EQ(opens.count(), 1);
    // The button keeps its own picture and hint; the pop-up item shows no picture.
    EXPECT_EQ(w.ToolButton1->ImageIndex(), 0);
    EXPECT_EQ(w.ToolButton1->icon().pixmap(16).toImage(), w.ImageList1.Picture(0).toImage());
    EXPECT_EQ(w.Open1->icon().pixmap(16).toImage(), w.ImageList1.Picture(24).toImage());
    EXPECT_EQ(w.tbtnPrint->toolTip(), "Print a report (Ctrl+P)");
    EXPECT_FALSE(w.Print1->isIconVisibleInMenu());
    // Disabling the button leaves the menu item alone.
    EXPECT_FALSE(w.tbNext->isEnabled());
    EXPECT_TRUE(w.NextPage1->isEnabled());
    w.tbEDitascii->SetState(false, 17);
    EXPECT_TRUE(w.Editasciidata1->isEnabled());
    EXPECT_FALSE(w.tbEDitascii->isEnabled());
}

TEST_F(MainWindow, AnErrorNamingAFileByBytesThatAreNotUtf8ShowsTheNameAsThePanelDoes) {
    files.AddUnreadable("/scans/b\xE4" "d.tif");
    StartWithBytes({"/scans/b\xE4" "d.tif"});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("Cannot open file \"/scans/b\xC3\xA4" "d.tif\". Permission denied"));
}

TEST_F(MainWindow, TheListIsBlackOnWhiteOnLightAndDarkDesktops) {
    AppPalette palette;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        palette.Set(dark ? Desktop(QColor(0x35, 0x35, 0x35), Qt::white) : Desktop(QColor(0xEF, 0xEF, 0xEF), Qt::black));
        ui::TfrmMain& w = Start({"/sample.tif"});
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The value cell of the DocumentName row, as drawn.
        const QImage cell = w.ListView1->viewport()->grab(w.ListView1->visualRect(w.ListView1->model()->index(11, 4))).toImage();
        int white = 0, black = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QColor c = cell.pixelColor(x, y);
                if (c == QColor(Qt::white)) ++white;
                if (std::max({c.red(), c.green(), c.blue()}) < 64) ++black;
            }
        EXPECT_GT(white, cell.width() * cell.height() / 2);
        EXPECT_GT(black, 10);  // "sample.tif" in dark strokes
    }
}
