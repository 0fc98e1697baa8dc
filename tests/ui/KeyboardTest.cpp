// The window as a keyboard user works it: the real window shown and active
// on the offscreen platform, keys sent as the system sends them.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "tests/support/TreeTiff.h"
#include "tests/ui/WindowFixture.h"
#include "ui/EntryWindow.h"
#include "ui/ListingCopy.h"
#include "ui/editdlg.h"
#include "ui/platform/PrintDialog.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

class Keyboard : public WindowTest {
protected:
    Keyboard() {
        ui::PrintDialog::SetExecuteHook([this](QPrinter&) {
            ++printDialogs;
            return false;
        });
        ui::TfrmEdit::SetExecuteHook([this](ui::TfrmEdit& editor) {
            edited << editor.Edit1->text();
            return int(QDialog::Rejected);
        });
    }
    ~Keyboard() override {
        ui::PrintDialog::SetExecuteHook({});
        ui::TfrmEdit::SetExecuteHook({});
    }

    // The window shown and active, as the desktop hands it to the user.
    ui::TfrmMain& Show(const QStringList& arguments) {
        ui::TfrmMain& w = Start(arguments);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    // A key as the user presses it: to the widget that has the keyboard.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                             : QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    // The row as the copy gives it: the cells the window shows, tab-separated,
    // the label without its padding.
    static QString CopiedRow(const ui::TfrmMain& w, int row) {
        QStringList cells;
        for (int c = 0; c < w.ListView1->model()->columnCount(); ++c)
            cells << w.ListView1->model()->index(row, c).data().toString();
        cells[3].remove(QRegularExpression(" +$"));
        return cells.join('\t') + '\n';
    }
    static QString CopiedRows(const ui::TfrmMain& w, const std::vector<int>& rows) {
        QString text;
        for (const int row : rows) text += CopiedRow(w, row);
        return text;
    }

    // A click on a row, with Shift or Ctrl as the user holds them.
    static void ClickRow(ui::TfrmMain& w, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect rect = w.ListView1->visualRect(w.ListView1->model()->index(row, 1));
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    int printDialogs = 0;
    QStringList edited;
};

}  // namespace

TEST_F(Keyboard, TheListHasTheKeyboardFromTheStart) {
    ui::TfrmMain& w = Show({"/sample.tif"});
    EXPECT_EQ(QApplication::focusWidget(), w.ListView1);
    Press(Qt::Key_Space);  // would open the dialog if the Open button had the keyboard
    EXPECT_TRUE(dialogTitles.isEmpty());
    // The list's current row is its first: each Down moves one row on.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(w.CurrentRow(), 2);
}

TEST_F(Keyboard, EachShortcutRunsItsCommand) {
    ui::TfrmMain& w = Show({"/sample.tif"});
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> done;
    } cases[] = {
        {"Ctrl+O opens", Qt::Key_O, Qt::ControlModifier, [&] { return dialogTitles == QStringList{"Select tif file"}; }},
        {"Ctrl+P prints", Qt::Key_P, Qt::ControlModifier, [&] { return printDialogs == 1; }},
        {"Alt+Right: next page", Qt::Key_Right, Qt::AltModifier, [&] { return w.Document.CurrentPage() == 2; }},
        {"Alt+Right again", Qt::Key_Right, Qt::AltModifier, [&] { return w.Document.CurrentPage() == 3; }},
        {"Alt+Right on the last page", Qt::Key_Right, Qt::AltModifier, [&] { return w.Document.CurrentPage() == 3; }},
        {"Alt+Left: previous page", Qt::Key_Left, Qt::AltModifier, [&] { return w.Document.CurrentPage() == 2; }},
        {"Ctrl+H: hexadecimal", Qt::Key_H, Qt::ControlModifier,
         [&] { return w.HexMode() && w.tb16->Down() && Cells(5)[1] == "495A"; }},
        {"Ctrl+H: decimal", Qt::Key_H, Qt::ControlModifier, [&] { return !w.HexMode() && w.tb10->Down(); }},
    };
    for (const auto& c : cases) {
        Press(c.key, c.modifiers);
        EXPECT_TRUE(c.done()) << c.name;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Keyboard, F2EditsTheCurrentRowsAsciiValue) {
    ui::TfrmMain& w = Show({"/sample.tif"});
    Press(Qt::Key_F2);  // no row: nothing
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    for (int row = 0; row < 11; ++row) Press(Qt::Key_Down);
    ASSERT_EQ(Cells(11)[3], "DocumentName       ");
    ASSERT_EQ(w.CurrentRow(), 11);
    Press(Qt::Key_F2);
    EXPECT_EQ(edited, QStringList{"SAMPLE.TIF"});
    Press(Qt::Key_Up);
    Press(Qt::Key_F2);  // a row that is no ASCII value
    EXPECT_EQ(messages, QStringList{"Only ASCII values could be edited."});
}

TEST_F(Keyboard, MenusOpenWithAltAndTheirUnderlinedLetters) {
    ui::TfrmMain& w = Show({"/sample.tif"});
    Press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), w.Options1);
    Press(Qt::Key_N);  // "Next Page"
    EXPECT_EQ(w.Document.CurrentPage(), 2);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Press(Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), w.Program1);
    Press(Qt::Key_H);  // "Hex/Dec values"
    EXPECT_TRUE(w.HexMode());
    Press(Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), w.File1);
    Press(Qt::Key_Escape);
    // Every item of a menu has a letter of its own.
    for (QMenu* menu : {w.File1, w.Options1, w.Program1, w.About1, w.PopupMenu1}) {
        QStringList letters;
        qsizetype items = 0;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            ++items;
            const qsizetype amp = a->text().indexOf('&');
            ASSERT_GE(amp, 0) << a->objectName().toStdString();
            letters << a->text().mid(amp + 1, 1).toLower();
        }
        letters.removeDuplicates();
        EXPECT_EQ(letters.size(), items) << menu->objectName().toStdString();
    }
}

TEST_F(Keyboard, CopyTakesTheChosenRowsOrThePage) {
    ui::TfrmMain& w = Show({"/sample.tif"});
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.setText("before");
    Press(Qt::Key_C, Qt::ControlModifier);  // no row: the clipboard keeps its text
    EXPECT_EQ(clipboard.text(), "before");
    for (int row = 0; row < 11; ++row) Press(Qt::Key_Down);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), "7\t18514\t269\tDocumentName\tsample.tif\tAscii\t11\t18674\n");

    std::vector<int> page(w.Rows().size());
    for (std::size_t row = 0; row < page.size(); ++row) page[row] = static_cast<int>(row);
    const struct {
        const char* choice;
        std::function<void()> choose;
        std::vector<int> copied;  // in the list's order, whatever the order of the clicks
    } choices[] = {
        {"a click, then Shift and a click above",
         [&] { ClickRow(w, 13); ClickRow(w, 8, Qt::ShiftModifier); }, {8, 9, 10, 11, 12, 13}},
        {"then Ctrl and a click on another row", [&] { ClickRow(w, 20, Qt::ControlModifier); }, {8, 9, 10, 11, 12, 13, 20}},
        {"then Ctrl and a click on a chosen row", [&] { ClickRow(w, 10, Qt::ControlModifier); }, {8, 9, 11, 12, 13, 20}},
        {"then Ctrl and a click on a row above", [&] { ClickRow(w, 0, Qt::ControlModifier); }, {0, 8, 9, 11, 12, 13, 20}},
        {"Ctrl+A", [] { Press(Qt::Key_A, Qt::ControlModifier); }, page},
    };
    for (const auto& c : choices) {
        c.choose();
        EXPECT_EQ(w.SelectedRows(), c.copied) << c.choice;
        Press(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard.text(), CopiedRows(w, c.copied)) << c.choice;
    }
    EXPECT_EQ(clipboard.text().count('\n'), 26);

    ClickRow(w, 11);
    Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);  // the page, whatever is chosen
    EXPECT_EQ(clipboard.text(), CopiedRows(w, page));
}

TEST_F(Keyboard, ACopiedValueKeepsItsSpaces) {
    Bytes b = Header(false, 8);
    PutIfd(b, 8, {{270, 2, 6, 26}}, 0);
    PutText(b, 26, std::string("ab   ") + '\0');
    files.Add("/spaces.tif", b);
    ui::TfrmMain& w = Show({"/spaces.tif"});
    ClickRow(w, 5);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\t10\t270\tImageDescript.\tab   \tAscii\t6\t26\n");
}

TEST_F(Keyboard, FindAgainLooksOnFromTheCurrentRow) {
    ui::TfrmMain& w = Show({"/sample.tif"});
    TypeIntoNextPrompt("image");
    Press(Qt::Key_F, Qt::ControlModifier);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.CurrentRow(), 6);  // ImageWidth
    const struct {
        const char* before;  // what the user does before F3
        std::function<void()> act;
        std::vector<int> found;  // the row selected after F3
    } steps[] = {
        {"nothing", [] {}, {7}},
        {"a click further down", [&] { ClickRow(w, 9); }, {12}},
        {"nothing: round to the top", [] {}, {6}},
        {"Ctrl and a click on another row", [&] { ClickRow(w, 8, Qt::ControlModifier); }, {12}},
        {"the current row taken out of the selection",
         [&] { ClickRow(w, 3); ClickRow(w, 10, Qt::ShiftModifier); ClickRow(w, 10, Qt::ControlModifier); }, {12}},
    };
    for (const auto& s : steps) {
        s.act();
        Press(Qt::Key_F3);
        EXPECT_EQ(w.SelectedRows(), s.found) << s.before;
        EXPECT_EQ(w.CurrentRow(), s.found.front()) << s.before;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Keyboard, FindAndFindAgainOnAPageOf65535Entries) {
    files.Add("/large.tif", build::LargePageTiff(65535));
    ui::TfrmMain& w = Show({"/large.tif"});
    ASSERT_EQ(w.Rows().size(), 65535u + 7);
    const int first = kFirstTagRow;
    const struct {
        const char* typed;  // null: F3 finds the same text again
        int row;            // -1: not found, the selection stays
    } steps[] = {
        {"newsubfiletype", first + 253},  // a label, in any case
        {"entry text 3276", first + 3276},
        {nullptr, first + 32760},
        {nullptr, first + 32763},
        {nullptr, first + 32766},
        {nullptr, first + 32769},
        {nullptr, first + 3276},  // round to the top again
        {"65534", first + 65533},  // the tag number
        {nullptr, first + 65534},  // the value
        {"no such text", -1},
    };
    int selected = -1;
    for (const auto& s : steps) {
        messages.clear();
        if (s.typed) {
            TypeIntoNextPrompt(QString::fromLatin1(s.typed));
            Press(Qt::Key_F, Qt::ControlModifier);
        } else {
            Press(Qt::Key_F3);
        }
        // The offscreen platform gives the window back its activation only when asked.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (s.row >= 0) selected = s.row;
        EXPECT_EQ(w.CurrentRow(), selected) << (s.typed ? s.typed : "F3");
        EXPECT_EQ(messages, s.row >= 0 ? QStringList{} : QStringList{"Cannot find \"no such text\"."});
    }
    // The found row is shown.
    const QRect shown = w.ListView1->visualRect(w.ListView1->model()->index(selected, 0));
    EXPECT_TRUE(w.ListView1->viewport()->rect().intersects(shown));
}

TEST_F(Keyboard, TheChosenRowAndTheScrollPositionSurviveAChangeOfMode) {
    files.Add("/large.tif", build::LargePageTiff(300));
    ui::TfrmMain& w = Show({"/large.tif"});
    const int row = kFirstTagRow + 201;  // an ASCII value
    // Scrolled down as the wheel does, then the row clicked.
    w.ListView1->scrollTo(w.ListView1Rows->index(row - 5, 0), QAbstractItemView::PositionAtTop);
    const QRect rect = w.ListView1->visualRect(w.ListView1Rows->index(row, 1));
    QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(w.CurrentRow(), row);
    ASSERT_TRUE(w.tbEDitascii->isEnabled());
    const int scrolled = w.ListView1->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const QString position = QString::fromStdString(Cell(row, kTagPos));
    const struct {
        const char* way;
        std::function<void()> act;
        bool hex;
    } switches[] = {
        {"the 16 button", [&] { QTest::mouseClick(w.tb16, Qt::LeftButton); }, true},
        {"Ctrl+H", [] { Press(Qt::Key_H, Qt::ControlModifier); }, false},
        {"the menu item", [&] { w.menuitem_hexvalues->trigger(); }, true},
        {"the 16 button again", [&] { QTest::mouseClick(w.tb16, Qt::LeftButton); }, true},
        {"the 10 button", [&] { QTest::mouseClick(w.tb10, Qt::LeftButton); }, false},
    };
    for (const auto& s : switches) {
        s.act();
        ASSERT_EQ(w.HexMode(), s.hex) << s.way;
        EXPECT_EQ(QString::fromStdString(Cell(row, kTagPos)),
                  s.hex ? QString::number(position.toULongLong(), 16).toUpper() : position) << s.way;
        EXPECT_EQ(w.CurrentRow(), row) << s.way;
        EXPECT_EQ(w.ListView1->currentIndex().row(), row) << s.way;
        EXPECT_EQ(w.ListView1->selectionModel()->selectedRows().size(), 1) << s.way;
        EXPECT_EQ(w.ListView1->verticalScrollBar()->value(), scrolled) << s.way;
        EXPECT_TRUE(w.tbEDitascii->isEnabled()) << s.way;
    }
}

TEST_F(Keyboard, AChangeOfModeThatListsOtherRowsChoosesNone) {
    Bytes before = Header(false, 8);
    PutIfd(before, 8, {{256, 3, 1, 64}, {257, 3, 1, 64}, {258, 3, 1, 8}}, 0);
    files.Add("/changing.tif", before);
    ui::TfrmMain& w = Show({"/changing.tif"});
    for (int row = 0; row < 6; ++row) Press(Qt::Key_Down);
    ASSERT_EQ(w.CurrentRow(), 6);
    // Another program writes an IFD of two entries in the same place.
    Bytes after = Header(false, 8);
    PutIfd(after, 8, {{256, 3, 1, 64}, {257, 3, 1, 64}}, 0);
    files.Add("/changing.tif", after);
    QTest::mouseClick(w.tb16, Qt::LeftButton);
    ASSERT_EQ(w.Rows().size(), 9u);
    EXPECT_EQ(w.CurrentRow(), -1);
    EXPECT_TRUE(w.ListView1->selectionModel()->selectedRows().isEmpty());
}

TEST_F(Keyboard, TheListsPopUpShowsItsCommandsWithTheirKeys) {
    ui::TfrmMain& w = Show({"/sample.tif"});
    // What a menu shows of an item: its caption, and its keys beside it.
    auto caption = [](const QAction* a) { return a->text().section('\t', 0, 0).remove('&'); };
    auto keys = [](const QAction* a) {
        return a->text().contains('\t') ? a->text().section('\t', 1) : a->shortcut().toString(QKeySequence::NativeText);
    };
    const struct {
        QAction* item;  // null: a separator
        const char* caption;
        const char* keys;
    } items[] = {
        {w.Next1, "Next", ""},
        {w.Previous1, "Previous", ""},
        {w.Info1, "Additional Info", ""},
        {w.Print1, "Print", "Ctrl+P"},
        {w.Editasciidata1, "Edit ascii data", "F2"},
        {nullptr, "", ""},
        {w.CopyRowsAction, "Copy", "Ctrl+C"},
        {w.CopyPageAction, "Copy page", "Ctrl+Shift+C"},
        {w.SelectAllAction, "Select all", "Ctrl+A"},
        {w.FindAction, "Find\u2026", "Ctrl+F"},
        {w.FindNextAction, "Find next", "F3"},
        {w.BackToPage1, "Back to the page", "Backspace, Alt+Up"},
        {w.ShowValueBytes1, "Show the value's bytes", "Ctrl+Return, Ctrl+Enter"},
    };
    const QList<QAction*> shown = w.PopupMenu1->actions();
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(std::size(items)));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto& item = items[i];
        if (!item.item) {
            EXPECT_TRUE(shown[i]->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(shown[i], item.item) << item.caption;
        EXPECT_EQ(caption(shown[i]), QString::fromUtf8(item.caption));
        EXPECT_EQ(keys(shown[i]), item.keys) << item.caption;
    }
    // The same item in the Options menu shows the same keys.
    EXPECT_TRUE(w.Options1->actions().contains(w.BackToPage1));

    // A right click opens it (the event the system makes of the click); an item's letter chooses it.
    const QRect row = w.ListView1->visualRect(w.ListView1->model()->index(8, 1));
    QContextMenuEvent click(QContextMenuEvent::Mouse, row.center(), w.ListView1->viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(w.ListView1->viewport(), &click);
    ASSERT_EQ(QApplication::activePopupWidget(), w.PopupMenu1);
    Press(Qt::Key_L);  // "Select all"
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.SelectedRows().size(), w.Rows().size());
}

TEST_F(Keyboard, EachKeyOfTheListRunsItsCommand) {
    files.Add("/tree.tif", Tree().bytes);
    ui::TfrmMain& w = Show({"/tree.tif"});
    ui::TformEntry::SetShowHook([](ui::TformEntry& window) {
        if (!window.DirectoryButtons.empty()) window.DirectoryButtons.front()->click();
    });
    QClipboard& clipboard = *QGuiApplication::clipboard();
    auto down = [](int times) {
        for (int i = 0; i < times; ++i) Press(Qt::Key_Down);
    };
    const struct {
        const char* key;
        std::function<void()> press;
        std::function<bool()> done;
    } steps[] = {
        {"Ctrl+A", [] { Press(Qt::Key_A, Qt::ControlModifier); }, [&] { return w.SelectedRows().size() == w.Rows().size(); }},
        {"Ctrl+C", [] { Press(Qt::Key_C, Qt::ControlModifier); },
         [&] { return clipboard.text().count('\n') == static_cast<qsizetype>(w.Rows().size()); }},
        {"Ctrl+F", [] { TypeIntoNextPrompt("ifd"); Press(Qt::Key_F, Qt::ControlModifier); },
         [&] { return w.SelectedRows() == std::vector<int>{6}; }},  // SubIFDs
        {"F3", [] { Press(Qt::Key_F3); }, [&] { return w.SelectedRows() == std::vector<int>{7}; }},  // ExifIFD
        {"Ctrl+C on one row", [] { Press(Qt::Key_C, Qt::ControlModifier); },
         [&] { return clipboard.text().startsWith("3\t34\t34665\tExifIFD   Photoshop\t106\t"); }},
        {"Enter", [] { Press(Qt::Key_Return); }, [&] { return w.StatusPanelText(1) == "Page 1 of 1, Exif IFD"; }},
        {"F2", [&] { down(6); Press(Qt::Key_F2); }, [&] { return edited == QStringList{"2026:01:02 03:04:05"}; }},
        {"Backspace", [] { Press(Qt::Key_Backspace); }, [&] { return w.StatusPanelText(1) == "Page 1 of 1"; }},
        // Back chose the row it came from: Enter opens it again.
        {"Enter again", [&] { Press(Qt::Key_Return); }, [&] { return w.StatusPanelText(1) == "Page 1 of 1, Exif IFD"; }},
        {"Alt+Up", [] { Press(Qt::Key_Up, Qt::AltModifier); },
         [&] { return w.StatusPanelText(1) == "Page 1 of 1" && w.SelectedRows() == std::vector<int>{7}; }},
        {"Ctrl+Shift+C", [] { Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); },
         [&] { return clipboard.text().count('\n') == static_cast<qsizetype>(w.Rows().size()); }},
    };
    for (const auto& s : steps) {
        s.press();
        // A prompt or the entry window gave the window back its activation only when asked.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_TRUE(s.done()) << s.key;
    }
    ui::TformEntry::SetShowHook({});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
}
