// The ASCII editor on real files: what it writes, what it refuses, and the dialog.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <fstream>
#include <sstream>

#include "config/BuildConfig.h"
#include "tests/ui/EditorFixture.h"
#include "ui/BevelPanel.h"
#include "ui/editdlg.h"
#include "ui/platform/Shell.h"

using namespace brellix;
using namespace brellix::testing;


// One edit a row: the text typed, in capitals, padded or cut to the old
// length, written over the old one and nothing else; the row listed again
// shows it and stays chosen.
TEST_F(AsciiEditor, EachEditWritesItsTextInCapitalsAtTheOldLength) {
    const struct {
        const char* what;
        int row;
        bool hex;
        QString typed;
        const char* shown;  // what the dialog shows first
        uint64_t at;
        std::string written;
    } cases[] = {
        {"nine characters edited to two are padded, the NUL stays", 6, false, "ab", "NINECHARS", 58, "AB       "},
        {"a longer text is cut to the old length", 6, false, "abcdefghijklm", "NINECHARS", 58, "ABCDEFGHI"},
        {"a hexadecimal listing writes the same bytes", 6, true, "z", "NINECHARS", 58, "Z        "},
        {"a short value is written inside its entry", 7, false, "hello", "XYZ", 42, "HEL"},
        {"typing the same text is a change", 6, false, "ninechars", "NINECHARS", 58, "NINECHARS"},
        {"a character of Latin-1 is written as its capital", 6, false, QString::fromUtf8("caf\xC3\xA9"), "NINECHARS", 58,
         "CAF\xC9     "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, EditableFile());
        messages.clear();
        ui::TfrmMain& w = StartOnDisk();
        if (c.hex) QTest::mouseClick(w.tb16, Qt::LeftButton);
        EXPECT_EQ(Cell(c.row, kValuePos), (c.hex ? QString::number(c.at, 16).toUpper() : QString::number(c.at)).toStdString());
        EditRow(w, c.row, c.typed);
        EXPECT_EQ(shownText, c.shown);
        ASSERT_EQ(messages, QStringList{"Edited value written to file; File will now be reloaded;"});
        Bytes expected = EditableFile();
        PutText(expected, c.at, c.written);
        EXPECT_EQ(ReadFile(path), expected);
        // A byte beyond ASCII is listed as the listing shows any such byte; ASCII as written.
        const std::size_t ascii = static_cast<std::size_t>(
            std::find_if(c.written.begin(), c.written.end(), [](char ch) { return static_cast<unsigned char>(ch) > 127; }) -
            c.written.begin());
        EXPECT_EQ(Cell(c.row, kValue).substr(0, ascii), c.written.substr(0, ascii));
        if (ascii == c.written.size()) {
            EXPECT_EQ(Cell(c.row, kValue), c.written);
        }
        EXPECT_EQ(w.CurrentRow(), c.row);
    }
}

TEST_F(AsciiEditor, NothingIsWrittenWithoutAChangeOrOnCancel) {
    ui::TfrmMain& w = StartOnDisk();
    QSignalSpy resets(w.ListView1->model(), &QAbstractItemModel::modelReset);
    EditRow(w, 6, QString());  // OK without typing: the box showed capitals, but nothing was typed
    EditRow(w, 6, "other", false);
    EXPECT_EQ(dialogRuns, 2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(ReadFile(path), EditableFile());
}

TEST_F(AsciiEditor, TypingTheSameTextCountsAsAChange) {
    ui::TfrmMain& w = StartOnDisk();
    EditRow(w, 6, "ninechars");
    Bytes expected = EditableFile();
    PutText(expected, 58, "NINECHARS");
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(AsciiEditor, RowsThatAreNotAsciiAreRefused) {
    ui::TfrmMain& w = StartOnDisk();
    ClickRow(w, 0);
    w.Editasciidata1->trigger();  // the pop-up item is always enabled
    ClickRow(w, 5);
    w.Editasciidata1->trigger();
    EXPECT_EQ(messages, (QStringList{"Only ASCII values could be edited.", "Only ASCII values could be edited."}));
    EXPECT_EQ(dialogRuns, 0);
    w.ListView1->clearSelection();
    w.Editasciidata1->trigger();  // nothing selected: nothing happens
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(AsciiEditor, AfterARejectedFileTheEditGoesToTheListedDocument) {
    ui::TfrmMain& w = StartOnDisk();
    const std::string rejected = path + ".bad";
    WriteFile(rejected, {'n', 'o', 't', ' ', 'a', ' ', 'T', 'I', 'F', 'F', ' ', 'f', 'i', 'l', 'e'});
    dialogAnswer = QString::fromStdString(rejected);
    w.Open1->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(w.Document.FileName(), rejected);
    EditRow(w, 6, "ok");
    EXPECT_EQ(ReadFile(rejected), (Bytes{'n', 'o', 't', ' ', 'a', ' ', 'T', 'I', 'F', 'F', ' ', 'f', 'i', 'l', 'e'}));
    Bytes expected = EditableFile();
    PutText(expected, 58, "OK       ");
    EXPECT_EQ(ReadFile(path), expected);
    unlink(rejected.c_str());
}

TEST_F(AsciiEditor, CharactersWithoutASingleByteFormAreNotWritten) {
    ui::TfrmMain& w = StartOnDisk();
    EditRow(w, 6, QString::fromUtf8("\xE2\x82\xAC 5"));  // the euro sign has no single-byte form
    EXPECT_EQ(messages, QStringList{"The new text holds characters that have no single-byte form; nothing was written."});
    EXPECT_EQ(ReadFile(path), EditableFile());
}

TEST_F(AsciiEditor, TheDialogAndItsLink) {
    ui::TfrmMain& w = StartOnDisk();
    ui::TfrmEdit& d = *program->frmEdit;
    EXPECT_EQ(d.windowTitle(), "Brellix ascii editor");
    d.show();
    EXPECT_EQ(d.frameGeometry(), QRect(290, 287, 615, 204));  // the whole window, its frame included
    d.hide();
    EXPECT_EQ(d.Panel1->geometry(), QRect(8, 8, 585, 113));
    using Bevel = ui::BevelPanel::Bevel;
    EXPECT_EQ(d.Panel1->OuterBevel(), Bevel::Lowered);
    EXPECT_EQ(d.Panel1->InnerBevel(), Bevel::Raised);
    EXPECT_EQ(d.Panel2->OuterBevel(), Bevel::Lowered);
    EXPECT_EQ(d.Panel2->InnerBevel(), Bevel::Lowered);
    EXPECT_EQ(d.Panel3->geometry(), QRect(112, 4, 313, 23));
    EXPECT_EQ(d.Panel3->text(), BRELLIX_HOMEPAGE_ADDRESS);
    EXPECT_EQ(d.Label1->text().size(), 80);
    EXPECT_EQ(d.Label1->pos(), QPoint(10, 32));
    EXPECT_EQ(d.Edit1->geometry().topLeft(), QPoint(8, 48));
    EXPECT_EQ(d.Edit1->width(), 569);
    EXPECT_EQ(d.Edit1->font().family(), d.Label1->font().family());
    EXPECT_EQ(d.BitBtn1->text(), "Update in file");
    EXPECT_EQ(d.BitBtn1->geometry(), QRect(168, 80, 121, 25));
    EXPECT_TRUE(d.BitBtn1->isDefault());
    EXPECT_EQ(d.BitBtn2->text(), "Cancel editing");
    EXPECT_EQ(d.BitBtn2->geometry(), QRect(312, 80, 145, 25));
    EXPECT_EQ(d.Panel2->geometry(), QRect(8, 128, 585, 33));
    EXPECT_EQ(d.Label2->text(), "Edited ascii text are truncated or extended to the previous length of the data");

    EXPECT_GE(d.Edit1->maxLength(), 1048576);  // not the box's usual 32,767
    d.LoadText("lower");
    EXPECT_EQ(d.Edit1->text(), "LOWER");
    EXPECT_FALSE(d.Modified());
    QTest::keyClicks(d.Edit1, "abc");
    EXPECT_EQ(d.Edit1->text(), "LOWERABC");
    EXPECT_TRUE(d.Modified());

    QTest::mouseClick(d.Panel3, Qt::LeftButton);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].verb, "open");
    EXPECT_EQ(launches[0].file, BRELLIX_HOMEPAGE_ADDRESS);
    EXPECT_FALSE(launches[0].hasParameters);
    EXPECT_EQ(launches[0].showCommand, 1);
    (void)w;
}

TEST_F(AsciiEditor, WithSeveralRowsChosenOnlyTheCurrentOneIsEdited) {
    ui::TfrmMain& w = StartOnDisk();
    auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        const QRect rect = w.ListView1->visualRect(w.ListView1->model()->index(row, 0));
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    const Bytes before = EditableFile();

    // Software, then Shift and ImageDescription: the last clicked is the current row.
    ClickRow(w, 6);
    click(7, Qt::ShiftModifier);
    ASSERT_EQ(w.SelectedRows(), (std::vector<int>{6, 7}));
    EXPECT_EQ(w.CurrentRow(), 7);
    EXPECT_TRUE(w.tbEDitascii->isEnabled());
    typed = "abc";
    QTest::mouseClick(w.tbEDitascii, Qt::LeftButton);
    EXPECT_EQ(shownText, "XYZ");
    Bytes expected = before;
    PutText(expected, 42, "ABC");
    EXPECT_EQ(ReadFile(path), expected);  // "ninechars" as it was

    // The current row taken out of the selection with Ctrl: nothing is edited.
    ClickRow(w, 5);
    click(6, Qt::ControlModifier);
    click(6, Qt::ControlModifier);
    ASSERT_EQ(w.SelectedRows(), std::vector<int>{5});
    ASSERT_EQ(w.ListView1->currentIndex().row(), 6);
    EXPECT_EQ(w.CurrentRow(), -1);
    EXPECT_FALSE(w.tbEDitascii->isEnabled());
    const int runs = dialogRuns;
    messages.clear();
    w.Editasciidata1->trigger();
    EXPECT_EQ(dialogRuns, runs);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(ReadFile(path), expected);

    // Every row chosen: the current one is edited.
    ClickRow(w, 6);
    w.SelectAllAction->trigger();
    ASSERT_EQ(w.SelectedRows().size(), w.Rows().size());
    EXPECT_EQ(w.CurrentRow(), 6);
    typed = "q";
    w.Editasciidata1->trigger();
    EXPECT_EQ(shownText, "NINECHARS");
    PutText(expected, 58, "Q        ");
    EXPECT_EQ(ReadFile(path), expected);
}
