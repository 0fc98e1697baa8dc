// An entry's window through the real list: its fields, values and bytes, and
// the directories it lists in the main list, edited and printed like pages.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "tests/support/TreeTiff.h"
#include "tests/ui/EditorFixture.h"
#include "ui/EntryWindow.h"
#include "ui/ImageToolButton.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

class EntryWindowTest : public AsciiEditor {
protected:
    EntryWindowTest() {
        ui::TformEntry::SetShowHook([this](ui::TformEntry& window) {
            fields = window.Fields->text();
            values = window.Values->toPlainText();
            bytes = window.Bytes->toPlainText();
            meaning = window.Meaning->isVisibleTo(&window) ? window.Meaning->toPlainText() : QString();
            buttons.clear();
            for (QPushButton* b : window.DirectoryButtons) buttons << b->text();
            if (chooseDirectory >= 0) window.DirectoryButtons.at(static_cast<std::size_t>(chooseDirectory))->click();
        });
    }
    ~EntryWindowTest() override { ui::TformEntry::SetShowHook({}); }

    // A double click on a row, as the user opens its entry's window.
    void OpenEntry(ui::TfrmMain& w, int row) {
        const QRect rect = w.ListView1->visualRect(w.ListView1->model()->index(row, 1));
        // A click, then the second press of a double click, as a mouse sends them.
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(w.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
    }

    int chooseDirectory = -1;  // which directory button the user presses, if any
    QString fields, values, bytes, meaning;
    QStringList buttons;
};

// The entry windows run as the program runs them: not modal, several open at once.
class OpenEntryWindows : public EntryWindowTest {
protected:
    OpenEntryWindows() { ui::TformEntry::SetShowHook({}); }
    ~OpenEntryWindows() override { ::unlink(secondPath.c_str()); }

    struct Shown {
        QStringList existing;  // the directory buttons the window holds
        QStringList visible;   // those of them on screen
    };

    // Opens the row's entry; the double click returns with its window up, one
    // more than before, whose directory buttons are looked at and the one
    // whose text is `press` pressed.
    Shown OpenEntryWindow(ui::TfrmMain& w, int row, const QString& press = {}) {
        Shown shown;
        const std::size_t before = w.EntryWindows().size();
        OpenEntry(w, row);
        const std::vector<ui::TformEntry*> windows = w.EntryWindows();
        EXPECT_EQ(windows.size(), before + 1) << "the entry window of row " << row << " did not come up";
        if (windows.size() != before + 1) return shown;
        ui::TformEntry* window = windows.back();
        EXPECT_FALSE(window->isModal());
        QPushButton* chosen = nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (!b->text().startsWith("List the ")) continue;
            shown.existing << b->text();
            if (b->isVisible()) shown.visible << b->text();
            if (b->text() == press) chosen = b;
        }
        if (chosen) chosen->click();
        return shown;
    }

    // A file with an Exif IFD at 60 and no GPS IFD; image bytes lie at 154,
    // where the GPS IFD of the tree file is.
    static Bytes ExifOnly() {
        Bytes b = Header(false, 8);
        b.resize(204);
        PutIfd(b, 8, {{256, 3, 1, 64}, {34665, 4, 1, 60}}, 0);
        PutIfd(b, 60, {{36867, 2, 20, 90}}, 0);
        PutText(b, 90, std::string("2025:05:06 07:08:09") + '\0');
        for (std::size_t at = 150; at < b.size(); ++at) b[at] = static_cast<uint8_t>(at * 37);
        return b;
    }

    std::string secondPath = path + "-second.tif";
};

}  // namespace

TEST_F(EntryWindowTest, ShowsTheFieldsEveryValueAndTheBytes) {
    ui::TfrmMain& w = StartOnDisk(build::SampleTiff(false));
    OpenEntry(w, 20);  // PageNumber: two SHORTs inside the entry
    EXPECT_NE(fields.indexOf("Entry 16 at 18622"), -1) << fields.toStdString();
    EXPECT_NE(fields.indexOf("Tag 297 (129): PageNumber"), -1);
    EXPECT_NE(fields.indexOf("Values inside the entry, at 18630"), -1);
    EXPECT_EQ(values, "1: 0\n2: 3");
    EXPECT_EQ(bytes, "       18622  29 01 03 00 02 00 00 00 00 00 03 00              )...........");

    QTest::keyClick(w.ListView1, Qt::Key_Up);  // the keyboard: Enter on the current row
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    EXPECT_NE(fields.indexOf("Tag 296 (128): ResolutionUnit"), -1) << fields.toStdString();

    OpenEntry(w, 17);  // XResolution: a RATIONAL beyond the entry, its bytes after the entry's
    EXPECT_EQ(values, "1: 72/1 = 72");
    EXPECT_NE(bytes.indexOf("\n\n       18710  48 00 00 00 01 00 00 00"), -1) << bytes.toStdString();
    QTest::mouseClick(w.tb16, Qt::LeftButton);
    OpenEntry(w, 17);
    EXPECT_NE(fields.indexOf("Entry 13 at 489A (hex)"), -1) << fields.toStdString();

    const int shown = static_cast<int>(values.size());
    OpenEntry(w, 0);  // the Filename row has no entry
    EXPECT_EQ(values.size(), shown);
}

TEST_F(EntryWindowTest, ValuesAreShownWithTheirMeaning) {
    ui::TfrmMain& w = StartOnDisk(build::DirectoriesTiff(false));
    // The page: a rational, the GeoKey directory as a table of its keys, and XMP indented.
    OpenEntry(w, 15);
    EXPECT_NE(fields.indexOf("Tag 282 (11A): XResolution"), -1) << fields.toStdString();
    EXPECT_EQ(meaning, "300/1 = 300");
    OpenEntry(w, 23);
    EXPECT_NE(fields.indexOf("Tag 34735 (87AF): GeoKeyDirectoryTag"), -1) << fields.toStdString();
    EXPECT_EQ(meaning, "Version 1, revision 1.0, 4 keys\n1024 GTModelTypeGeoKey = 2 (ModelTypeGeographic)\n"
                       "1025 GTRasterTypeGeoKey = 1 (RasterPixelIsArea)\n2048 GeographicTypeGeoKey = 4326\n"
                       "2049 GeogCitationGeoKey = \"WGS 84\"");
    OpenEntry(w, 19);
    EXPECT_NE(meaning.indexOf("\n  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n    <rdf:Description"), -1)
        << meaning.toStdString();
    EXPECT_NE(meaning.indexOf("\n      <dc:title>Brellix directories</dc:title>\n"), -1) << meaning.toStdString();
    OpenEntry(w, 6);  // ImageWidth: its number says all
    EXPECT_TRUE(meaning.isEmpty());

    // The Exif IFD: ExposureTime as a fraction and a decimal, ExifVersion as its bytes and as text.
    chooseDirectory = 0;
    OpenEntry(w, 22);
    chooseDirectory = -1;
    ASSERT_EQ(Cell(2, kValue).substr(0, 12), "1, Exif IFD ");
    OpenEntry(w, 5);
    EXPECT_NE(fields.indexOf("Tag 33434 (829A): ExposureTime"), -1) << fields.toStdString();
    EXPECT_EQ(values, "1: 1/250 = 0.004");
    EXPECT_EQ(meaning, "1/250 = 0.004");
    OpenEntry(w, 8);
    EXPECT_EQ(values, "           0  30 32 33 30                                      0230");
    EXPECT_EQ(meaning, "0230");

    // The GPS IFD: tag 1 is GPSLatitudeRef there, and the latitude in degrees, minutes and seconds.
    w.BackToPage1->trigger();
    chooseDirectory = 0;
    OpenEntry(w, 25);
    chooseDirectory = -1;
    OpenEntry(w, 6);
    EXPECT_NE(fields.indexOf("Tag 1 (1): GPSLatitudeRef"), -1) << fields.toStdString();
    OpenEntry(w, 7);
    EXPECT_EQ(meaning, "48° 51' 29.6\" N = 48.858222°");
}

TEST_F(EntryWindowTest, ADirectoryIsListedInTheMainListAndTheWayBackLeadsToItsPage) {
    ui::TfrmMain& w = StartOnDisk(Tree().bytes);
    chooseDirectory = 0;
    OpenEntry(w, 7);  // Exif IFD
    EXPECT_EQ(buttons, QStringList{"List the Exif IFD at 106"});
    EXPECT_EQ(Cell(2, kValue), "1, Exif IFD at 106");
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 1, Exif IFD");
    EXPECT_EQ(Cell(5, kValue), "2026:01:02 03:04:05");

    OpenEntry(w, 6);  // its Interoperability pointer
    EXPECT_EQ(Cell(2, kValue), "1, Exif IFD at 106, Interoperability IFD at 136");
    QTest::mouseClick(w.tb16, Qt::LeftButton);  // the directory is listed again in the other mode
    EXPECT_EQ(Cell(2, kValue), "1, Exif IFD at 106, Interoperability IFD at 136");
    EXPECT_EQ(Cell(5, kTagPos), "8A");

    w.BackToPage1->trigger();
    EXPECT_EQ(Cell(2, kValue), "1");
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 1");

    chooseDirectory = 1;
    OpenEntry(w, 6);  // SubIFDs: two buttons, the second chosen
    EXPECT_EQ(buttons, (QStringList{"List the SubIFD 1 at 46 (hex)", "List the SubIFD 2 at 58 (hex)"}));
    EXPECT_EQ(Cell(2, kValue), "1, SubIFD 2 at 88");
}

TEST_F(EntryWindowTest, AValueInADirectoryIsEditedAsOnAPage) {
    const Bytes before = Tree().bytes;
    ui::TfrmMain& w = StartOnDisk(before);
    chooseDirectory = 1;
    OpenEntry(w, 6);  // SubIFD 2, whose Software is "SECOND IFD"
    ASSERT_EQ(Cell(5, kValue), "SECOND IFD");
    EditRow(w, 5, "changed");
    EXPECT_EQ(messages, QStringList{"Edited value written to file; File will now be reloaded;"});
    Bytes expected = before;
    PutText(expected, Tree::kSubText, "CHANGED   ");
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Cell(2, kValue), "1, SubIFD 2 at 88");  // still the directory, listed again
    EXPECT_EQ(Cell(5, kValue), "CHANGED   ");

    // Once its page points elsewhere, an edit there is refused and the page is listed.
    Bytes moved = ReadFile(path);
    build::Store32(moved, Tree::kSubIfds + 4, Tree::kSub1, false);
    WriteFile(path, moved);
    messages.clear();
    EditRow(w, 5, "again");
    EXPECT_EQ(messages,
              QStringList{"The file has changed since it was listed; nothing was written. The page will now be listed again."});
    EXPECT_EQ(ReadFile(path), moved);
    EXPECT_EQ(Cell(2, kValue), "1");
}

TEST_F(OpenEntryWindows, EachWindowHasItsEntrysDirectoriesAndNamesItsFilePageAndEntry) {
    ui::TfrmMain& w = StartOnDisk(Tree().bytes);
    const struct {
        int row;
        QStringList buttons;
    } firstFile[] = {
        {8, {"List the GPS IFD at 154"}},
        {7, {"List the Exif IFD at 106"}},
        {6, {"List the SubIFD 1 at 70", "List the SubIFD 2 at 88"}},
        {5, {}},  // ImageWidth points nowhere
        {7, {"List the Exif IFD at 106"}},
    };
    for (const auto& c : firstFile) {
        const Shown shown = OpenEntryWindow(w, c.row);
        EXPECT_EQ(shown.existing, c.buttons) << "row " << c.row;
        EXPECT_EQ(shown.visible, c.buttons) << "row " << c.row;
    }
    // All five are open side by side, each titled with its own entry.
    const std::vector<ui::TformEntry*> open = w.EntryWindows();
    ASSERT_EQ(open.size(), 5u);
    const QString file = QString::fromStdString(path.substr(path.rfind('/') + 1));
    EXPECT_EQ(open[0]->windowTitle(), "Brellix entry: " + file + ", page 1, entry 4 (GPSInfo)");
    EXPECT_EQ(open[2]->windowTitle(), "Brellix entry: " + file + ", page 1, entry 2 (SubIFDs)");
    // The window's Close button closes that window alone.
    open[1]->CloseButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.EntryWindows().size(), 4u);

    // Another file, whose Exif entry is in the row the GPS entry was in.
    WriteFile(secondPath, ExifOnly());
    dialogAnswer = QString::fromStdString(secondPath);
    w.Open1->trigger();
    ASSERT_EQ(Cell(6, kTagInfo), "ExifIFD   Photoshop");
    const Shown shown = OpenEntryWindow(w, 6, "List the Exif IFD at 60");
    EXPECT_EQ(shown.existing, QStringList{"List the Exif IFD at 60"});
    EXPECT_EQ(shown.visible, QStringList{"List the Exif IFD at 60"});
    // The button lists its own directory.
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 1, Exif IFD");
    EXPECT_EQ(Cell(2, kValue), "1, Exif IFD at 60");
    EXPECT_EQ(Cell(5, kValue), "2025:05:06 07:08:09");
    EXPECT_EQ(w.Rows().size(), 8u);
    EXPECT_TRUE(messages.isEmpty());

    // A window of the first file lists nothing of the second.
    for (QPushButton* b : w.EntryWindows().front()->DirectoryButtons) b->click();
    EXPECT_EQ(w.StatusPanelText(1), "Page 1 of 1, Exif IFD");
    EXPECT_EQ(messages, QStringList{"The entry's file is no longer the one listed."});
}

TEST(EntryWindowTexts, XmlIsIndentedAsWrittenAndBrokenXmlShownAsItStands) {
    EXPECT_EQ(ui::IndentedXml("<?xpacket begin=\"\"?><x:a xmlns:x=\"u\"><x:b k=\"1 &amp; 2\">t &lt; u</x:b><x:c/></x:a>"),
              "<?xpacket begin=\"\"?>\n<x:a xmlns:x=\"u\">\n  <x:b k=\"1 &amp; 2\">t &lt; u</x:b>\n  <x:c></x:c>\n</x:a>");
    EXPECT_EQ(ui::IndentedXml("<a><b></a>"), "<a><b></a>");
}
