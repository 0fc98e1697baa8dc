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
#include "tests/ui/WindowFixture.h"
#include "ui/editdlg.h"
#include "ui/platform/Shell.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// ImageWidth (SHORT), Software "ninechars" (count 10 at 58) and
// ImageDescription "xyz" (count 4, inside its entry), then one byte after
// the NUL of "ninechars" that must never change.
Bytes EditableFile() {
    Bytes b = Header(false, 8);
    b.resize(69, 0);
    PutIfd(b, 8, {{256, 3, 1, 850}, {305, 2, 10, 58}, {270, 2, 4, 0}}, 0);
    PutText(b, 34 + 8, std::string("xyz") + '\0');
    PutText(b, 58, std::string("ninechars") + '\0');
    b[68] = 0x7E;
    return b;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class AsciiEditor : public WindowTest {
protected:
    AsciiEditor() {
        path = ::testing::TempDir() + "/brellix-edit-" + std::to_string(getpid()) + ".tif";
        WriteFile(path, EditableFile());
        ui::TfrmEdit::SetExecuteHook([this](ui::TfrmEdit& dialog) {
            ++dialogRuns;
            shownText = dialog.Edit1->text();
            if (!typed.isNull()) {
                dialog.Edit1->selectAll();
                // One key event carrying the whole text, as an input method
                // delivers it; it also carries characters beyond ASCII.
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
                QCoreApplication::sendEvent(dialog.Edit1, &key);
            }
            return confirm ? QDialog::Accepted : QDialog::Rejected;
        });
        ui::SetShellHook([this](const ui::ShellLaunch& launch) {
            launches.push_back(launch);
            return 42u;
        });
    }
    ~AsciiEditor() override {
        ui::TfrmEdit::SetExecuteHook({});
        ui::SetShellHook({});
        chmod(path.c_str(), 0644);
        unlink(path.c_str());
    }

    // The window on the real file system, listing the file.
    ui::TfrmMain& StartOnDisk() {
        program = std::make_unique<ui::Program>(QStringList{QString::fromStdString(path)});
        program->frmMain->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(program->frmMain.get()));
        return *program->frmMain;
    }

    void ClickRow(ui::TfrmMain& w, int row) {
        const QRect rect = w.ListView1->visualRect(w.ListView1->model()->index(row, 0));
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(w.SelectedRow(), row);
    }

    // Edits a row with the given typed text and confirmation.
    void EditRow(ui::TfrmMain& w, int row, const QString& text, bool ok = true) {
        ClickRow(w, row);
        typed = text;
        confirm = ok;
        QTest::mouseClick(w.tbEDitascii, Qt::LeftButton);
    }

    std::string path;
    QString typed;  // null: the user types nothing
    bool confirm = true;
    int dialogRuns = 0;
    QString shownText;
    std::vector<ui::ShellLaunch> launches;
};

}  // namespace

TEST_F(AsciiEditor, NineCharactersEditedToTwoArePaddedAndTheNulStays) {
    ui::TfrmMain& w = StartOnDisk();
    EditRow(w, 6, "ab");
    EXPECT_EQ(shownText, "NINECHARS");  // shown in capitals
    ASSERT_EQ(messages, QStringList{"Edited value written to file; File will now be reloaded;"});
    Bytes expected = EditableFile();
    PutText(expected, 58, "AB       ");
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Cells(6)[4], "AB       ");
    EXPECT_EQ(w.SelectedRow(), -1);
}

TEST_F(AsciiEditor, LongerTextIsCutToTheOldLength) {
    ui::TfrmMain& w = StartOnDisk();
    EditRow(w, 6, "abcdefghijklm");
    Bytes expected = EditableFile();
    PutText(expected, 58, "ABCDEFGHI");
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(AsciiEditor, HexadecimalAndDecimalPositionsWriteTheSameByte) {
    for (bool hex : {false, true}) {
        WriteFile(path, EditableFile());
        ui::TfrmMain& w = StartOnDisk();
        if (hex) QTest::mouseClick(w.tb16, Qt::LeftButton);
        EXPECT_EQ(Cells(6)[7], hex ? "3A" : "58");
        EditRow(w, 6, "z");
        Bytes expected = EditableFile();
        PutText(expected, 58, "Z        ");
        EXPECT_EQ(ReadFile(path), expected) << hex;
    }
}

TEST_F(AsciiEditor, AShortValueIsWrittenInsideItsEntry) {
    ui::TfrmMain& w = StartOnDisk();
    EXPECT_EQ(Cells(7)[7], "42");
    EditRow(w, 7, "hello");
    Bytes expected = EditableFile();
    PutText(expected, 42, "HEL");
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Cells(7)[4], "HEL");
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

TEST_F(AsciiEditor, TheEditButtonFollowsTheClickedRow) {
    ui::TfrmMain& w = StartOnDisk();
    ClickRow(w, 5);  // Short
    EXPECT_FALSE(w.tbEDitascii->isEnabled());
    EXPECT_EQ(w.tbEDitascii->ImageIndex(), 17);
    ClickRow(w, 6);  // Ascii
    EXPECT_TRUE(w.tbEDitascii->isEnabled());
    EXPECT_EQ(w.tbEDitascii->ImageIndex(), 16);
    ClickRow(w, 0);  // the Filename row has no Type
    EXPECT_FALSE(w.tbEDitascii->isEnabled());
    ClickRow(w, 6);
    w.NextPage1->trigger();  // any page command disables it, also on the only page
    EXPECT_FALSE(w.tbEDitascii->isEnabled());

    ui::TfrmMain& empty = Start();  // no rows: a click keeps the state
    empty.show();
    empty.tbEDitascii->SetState(true, 16);
    QTest::mouseClick(empty.ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(empty.tbEDitascii->isEnabled());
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

TEST_F(AsciiEditor, RefusalsLeaveEveryByte) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> listedFile;   // the file as listed
        std::function<void()> afterListing;       // what happens to it before the edit
        int row;
        const char* message;
        bool dialog;
    };
    const Case cases[] = {
        {"an empty value", [](Bytes& b) { build::Store32(b, 22 + 4, 1, false); }, nullptr, 6,
         "This ASCII value holds no characters, so there is nothing to write.", false},
        {"a value beyond the end", [](Bytes& b) { build::Store32(b, 22 + 8, 1000, false); }, nullptr, 6,
         "The value does not lie within the file as it is now; nothing was written.", true},
        {"a negative position", [](Bytes& b) { build::Store32(b, 22 + 8, 0xFFFFFFF0u, false); }, nullptr, 6,
         "The position of this value cannot be written to; nothing was written.", false},
        {"an entry changed since listing", nullptr,
         [this] {
             Bytes b = ReadFile(path);
             build::Store32(b, 22 + 4, 9, false);
             WriteFile(path, b);
         },
         6, "The file has changed since it was listed; nothing was written. The page will now be listed again.", true},
        {"a file shortened since listing", nullptr,
         [this] {
             Bytes b = ReadFile(path);
             b.resize(62);
             WriteFile(path, b);
         },
         6, "The value does not lie within the file as it is now; nothing was written.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes listed = EditableFile();
        if (c.listedFile) c.listedFile(listed);
        WriteFile(path, listed);
        ui::TfrmMain& w = StartOnDisk();
        if (c.afterListing) c.afterListing();
        const Bytes before = ReadFile(path);
        messages.clear();
        dialogRuns = 0;
        EditRow(w, c.row, "new");
        EXPECT_EQ(dialogRuns, c.dialog ? 1 : 0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(ReadFile(path), before);
    }
}

TEST_F(AsciiEditor, AGoneLockedOrReadOnlyFileIsNotWritten) {
    ui::TfrmMain& w = StartOnDisk();
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // another program holds the file
    EditRow(w, 6, "locked");
    ::close(holder);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "The file is in use by another program. Nothing was written.");
    EXPECT_EQ(ReadFile(path), EditableFile());

    messages.clear();
    const std::string moved = path + ".moved";
    ASSERT_EQ(::rename(path.c_str(), moved.c_str()), 0);
    EditRow(w, 6, "gone");
    ASSERT_EQ(::rename(moved.c_str(), path.c_str()), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "The file cannot be opened for writing: No such file or directory. Nothing was written.");
    EXPECT_EQ(ReadFile(path), EditableFile());

    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    messages.clear();
    chmod(path.c_str(), 0444);
    EditRow(w, 6, "readonly");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "The file cannot be opened for writing: Permission denied. Nothing was written.");
    EXPECT_EQ(ReadFile(path), EditableFile());
}

TEST_F(AsciiEditor, AfterARejectedFileTheEditGoesToTheListedDocument) {
    ui::TfrmMain& w = StartOnDisk();
    const std::string rejected = path + ".bad";
    WriteFile(rejected, {'n', 'o', 't', ' ', 'a', ' ', 'T', 'I', 'F', 'F', ' ', 'f', 'i', 'l', 'e'});
    dialogAnswer = QString::fromStdString(rejected);
    w.Open1->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(w.Document.FileName, rejected);
    EditRow(w, 6, "ok");
    EXPECT_EQ(ReadFile(rejected), (Bytes{'n', 'o', 't', ' ', 'a', ' ', 'T', 'I', 'F', 'F', ' ', 'f', 'i', 'l', 'e'}));
    Bytes expected = EditableFile();
    PutText(expected, 58, "OK       ");
    EXPECT_EQ(ReadFile(path), expected);
    unlink(rejected.c_str());
}

TEST_F(AsciiEditor, CharactersWithoutASingleByteFormAreNotWritten) {
    ui::TfrmMain& w = StartOnDisk();
    EditRow(w, 6, QString::fromUtf8("\xC3\xBF"));  // y with diaeresis: its capital is not Latin-1
    EXPECT_EQ(messages, QStringList{"The new text holds characters that have no single-byte form; nothing was written."});
    EXPECT_EQ(ReadFile(path), EditableFile());
    messages.clear();
    EditRow(w, 6, QString::fromUtf8("caf\xC3\xA9"));  // é has the capital É in Latin-1
    Bytes expected = EditableFile();
    PutText(expected, 58, "CAF\xC9     ");
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(AsciiEditor, TheDialogAndItsLink) {
    ui::TfrmMain& w = StartOnDisk();
    ui::TfrmEdit& d = *program->frmEdit;
    EXPECT_EQ(d.windowTitle(), "Brellix ascii editor");
    EXPECT_EQ(d.size(), QSize(615, 204));
    EXPECT_EQ(d.Panel1->geometry(), QRect(8, 8, 585, 113));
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
