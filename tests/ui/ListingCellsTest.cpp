// The list's cells and the status panels at the column widths of the window:
// the font they are drawn in, what shows whole, and the tooltip of a cut cell.
#include <QFontInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include "tests/ui/WindowFixture.h"
#include "tiff/listing/TiffDocument.h"
#include "ui/ListingCells.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

using ListingCells = WindowTest;

// The cell as the view lays it out.
QStyleOptionViewItem CellOption(const QTreeView& view, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.rect = view.visualRect(index);
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    option.widget = &view;
    return option;
}

// The room a panel gives its text: inside its frame, less the indent a framed label keeps.
int PanelRoom(const QLabel& panel) {
    return panel.contentsRect().width() - 2 * panel.margin() - panel.fontMetrics().horizontalAdvance('x') / 2;
}

}  // namespace

TEST_F(ListingCells, TheListAndThePanelsUseANarrowSansThatIsInstalled) {
    ui::TfrmMain& w = Start();
    EXPECT_EQ(QFontInfo(w.ListView1->font()).family(), "Liberation Sans Narrow");
    EXPECT_EQ(w.ListView1->font().pointSize(), 8);
    for (const QLabel* panel : w.StatusPanels) EXPECT_EQ(QFontInfo(panel->font()).family(), "Liberation Sans Narrow");
}

TEST_F(ListingCells, NumbersAndPositionsShowWholeAtTheColumnWidths) {
    ui::TfrmMain& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The widest texts of the number columns: five-digit entries, ten-digit positions.
    std::vector<ListingRow> rows{ListingRow("65535", {"4294967295", "65535", "ImageDescript.     ", "x", "Undefined", "999999999", "4294967295"}),
                                 ListingRow("99999", {"FFFFFFFF", "FFFF", "", "", "Unknown", "", "FFFFFFFF"})};
    w.ListView1Rows->SetRows(rows);
    QCoreApplication::processEvents();
    for (int row = 0; row < 2; ++row)
        for (int column : {0, 1, 2, 3, 5, 6, 7}) {
            const QModelIndex index = w.ListView1->model()->index(row, column);
            EXPECT_FALSE(ui::ListingDelegate::Elided(CellOption(*w.ListView1, index), index))
                << "row " << row << " column " << column << ": " << index.data().toString().toStdString();
        }
    // The system's default sans would cut the entry number.
    const QFontMetrics wide(QFont("DejaVu Sans", 8));
    EXPECT_GT(wide.horizontalAdvance("65535"), w.ListView1->columnWidth(0) - 6);
}

TEST_F(ListingCells, AtTheDefaultSizeThePositionsStayInSightBesideTheScrollBar) {
    // A page of 100 entries: the list scrolls, its bar takes room from the columns.
    std::vector<build::TiffField> fields;
    for (uint16_t tag = 1; tag <= 100; ++tag) fields.push_back(build::Long(static_cast<uint16_t>(40000 + tag), {tag}));
    build::TiffBuilder b(false);
    b.AddPage(fields);
    files.Add("/long.tif", b.Build());
    ui::TfrmMain& w = Start({"/long.tif"});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.ListView1->verticalScrollBar()->isVisible());
    const QHeaderView& header = *w.ListView1->header();
    const int last = kColumnCount - 1;
    EXPECT_LE(header.sectionViewportPosition(last) + header.sectionSize(last), w.ListView1->viewport()->width());
    for (int c = 0; c < kColumnCount; ++c)
        if (c != kValue + 1) {
            EXPECT_EQ(header.sectionSize(c), ui::ListingModel::ColumnWidth(c)) << c;
        }
    EXPECT_LT(header.sectionSize(kValue + 1), 205);  // the Value column gave up the room
    // Wide enough for every column, the Value column has its own width again.
    w.resize(w.width() + 40, w.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(header.sectionSize(kValue + 1), 205);
}

TEST_F(ListingCells, TheStatusTextsShowWhole) {
    const std::string longPath = "/home/someone/scans/2024/archive/box 17/page-0001-final.tif";
    files.Add(longPath, build::SampleTiff(false));
    ui::TfrmMain& w = Start({QString::fromStdString(longPath)});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.StatusPanelText(0).toStdString(), ShortPathText(longPath));
    EXPECT_EQ(w.StatusPanelText(0).size(), 34);  // "..." and the last 31 characters
    w.StatusPanels[1]->setText("Page 255 of 255");
    for (const QLabel* panel : w.StatusPanels)
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), PanelRoom(*panel)) << panel->text().toStdString();
    EXPECT_NE(w.StatusPanelText(2).indexOf(" mm"), -1);
}

TEST_F(ListingCells, ACutCellShowsItsWholeTextAsItsTooltip) {
    ui::TfrmMain& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const std::string longValue(120, 'v');
    w.ListView1Rows->SetRows({ListingRow("1", {"8", "270", "ImageDescript.     ", longValue, "Ascii", "121", "200"})});
    QCoreApplication::processEvents();
    auto tooltipAt = [&](int column) {
        QToolTip::hideText();
        const QRect cell = w.ListView1->visualRect(w.ListView1->model()->index(0, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(), w.ListView1->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(w.ListView1->viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tooltipAt(4), QString::fromStdString(longValue));
    // A cell shown whole has the list's own hint.
    EXPECT_EQ(tooltipAt(2), "Tag values for current page : only ascii values could be edited");
}
