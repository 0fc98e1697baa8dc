// The editor through the real window on real files, against everything that
// can happen to a file between its listing and the write: each case compares
// the whole file before and after.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <cctype>
#include <cstdlib>

#include "tests/ui/EditorFixture.h"
#include "ui/ImageToolButton.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

constexpr const char* kChanged =
    "The file has changed since it was listed; nothing was written. The page will now be listed again.";
constexpr const char* kOutside = "The value does not lie within the file as it is now; nothing was written.";
constexpr const char* kWritten = "Edited value written to file; File will now be reloaded;";
constexpr const char* kInUse = "The file is in use by another program. Nothing was written.";

// A file holding one ASCII entry (tag 270) of the given value at 26, and a byte after its NUL.
Bytes OneValue(const std::string& value) {
    Bytes b = Header(false, 8);
    PutIfd(b, 8, {{270, 2, static_cast<uint32_t>(value.size() + 1), 26}}, 0);
    PutText(b, 26, value + '\0');
    b.push_back(0x7E);
    return b;
}

// Plays the user who puts the caret before the first character and replaces it.
void ReplaceFirstCharacter(ui::TfrmEdit& dialog, const char* with) {
    dialog.Edit1->setCursorPosition(0);
    QTest::keyClick(dialog.Edit1, Qt::Key_Delete);
    QTest::keyClicks(dialog.Edit1, with);
}

}  // namespace

using AsciiEditorSafety = AsciiEditor;

TEST_F(AsciiEditorSafety, RefusalsLeaveEveryByte) {
    auto onDisk = [this](std::function<void(Bytes&)> change) {
        return [this, change] {
            Bytes b = ReadFile(path);
            change(b);
            WriteFile(path, b);
        };
    };
    const struct {
        const char* name;
        std::function<void(Bytes&)> listedFile;  // the file as listed
        std::function<void()> afterListing;      // what happens to it before the edit
        std::function<void()> whileTyping;       // what happens to it while the dialog is open
        const char* message;
        bool dialog;
    } cases[] = {
        {"an empty value", [](Bytes& b) { build::Store32(b, 22 + 4, 1, false); }, nullptr, nullptr,
         "This ASCII value holds no characters, so there is nothing to write.", false},
        {"a value beyond the end", [](Bytes& b) { build::Store32(b, 22 + 8, 1000, false); }, nullptr, nullptr, kOutside,
         false},
        {"a position near 4 GiB", [](Bytes& b) { build::Store32(b, 22 + 8, 0xFFFFFFF0u, false); }, nullptr, nullptr,
         kOutside, false},
        {"a value over the header", [](Bytes& b) { build::Store32(b, 22 + 8, 0, false); }, nullptr, nullptr,
         "The value lies over the file's header or one of its directories; nothing was written.", false},
        {"an entry changed since listing", nullptr, onDisk([](Bytes& b) { build::Store32(b, 22 + 4, 9, false); }),
         nullptr, kChanged, false},
        {"first bytes overwritten since listing", nullptr, onDisk([](Bytes& b) { b[0] = b[1] = 'X'; }), nullptr,
         kChanged, false},
        {"a file shortened since listing", nullptr, onDisk([](Bytes& b) { b.resize(62); }), nullptr, kOutside, false},
        {"the value changed in place since listing", nullptr, onDisk([](Bytes& b) { PutText(b, 58, "by dd"); }),
         nullptr, kChanged, false},
        {"the value changed while the dialog was open", nullptr, nullptr,
         onDisk([](Bytes& b) { PutText(b, 58, "by dd"); }), kChanged, true},
        {"replaced by a GIF while the dialog was open", nullptr, nullptr,
         [this] {
             const std::string other = path + ".gif";
             WriteFile(other, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'});
             ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
         },
         kChanged, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes listed = EditableFile();
        if (c.listedFile) c.listedFile(listed);
        ui::TfrmMain& w = StartOnDisk(listed);
        if (c.afterListing) c.afterListing();
        Bytes before = ReadFile(path);
        play = [&](ui::TfrmEdit&) {
            if (c.whileTyping) c.whileTyping();
            before = ReadFile(path);
        };
        messages.clear();
        dialogRuns = 0;
        EditRow(w, 6, "new");
        EXPECT_EQ(dialogRuns, c.dialog ? 1 : 0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(ReadFile(path), before);
        play = nullptr;
    }
}

TEST_F(AsciiEditorSafety, AFileReopenedAndRefusedIsNotWritten) {
    ui::TfrmMain& w = StartOnDisk();
    Bytes damaged = EditableFile();
    damaged[0] = damaged[1] = 'X';
    WriteFile(path, damaged);
    dialogAnswer = QString::fromStdString(path);
    w.Open1->trigger();  // the same file, now refused
    ASSERT_EQ(messages.size(), 1);
    messages.clear();
    EditRow(w, 6, "ok");
    EXPECT_EQ(messages, QStringList{kChanged});
    EXPECT_EQ(ReadFile(path), damaged);
}

TEST_F(AsciiEditorSafety, AValueThatLibtiffMovedIsNotWrittenAtItsOldPlace) {
    if (std::system("command -v tiffset >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiffset is not installed";
    ui::TfrmMain& w = StartOnDisk(build::SampleTiff(false));
    // libtiff writes the changed directory anew at the end and leaves the old bytes where they were.
    ASSERT_EQ(std::system(("tiffset -s 270 'other words here ok!' '" + path + "' 2>/dev/null").c_str()), 0);
    const Bytes before = ReadFile(path);
    EditRow(w, 12, "mine");  // ImageDescription, as listed before tiffset ran
    EXPECT_EQ(messages, QStringList{kChanged});
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Cell(12, kValue), "other words here ok!");  // listed again from the file as it is
}

TEST_F(AsciiEditorSafety, LongValuesAreEditedWhole) {
    // A 40,000-character description: only its first character is replaced.
    std::string text(40000, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 26);
    const Bytes b = OneValue(text);
    ui::TfrmMain& w = StartOnDisk(b);
    play = [](ui::TfrmEdit& d) {
        EXPECT_EQ(d.Edit1->text().size(), 40000);  // loaded whole, past the box's usual 32,767
        ReplaceFirstCharacter(d, "z");
        EXPECT_EQ(d.Edit1->cursorPosition(), 1);
    };
    EditRow(w, 5, QString());
    EXPECT_EQ(messages, QStringList{kWritten});
    Bytes expected = b;
    expected[26] = 'Z';
    EXPECT_EQ(ReadFile(path), expected);

    // A value longer than a cell holds (64 KiB): listed in part, edited whole.
    std::string longer(100000, 'q');
    longer[99999] = 'E';
    const Bytes cut = OneValue(longer);
    ui::TfrmMain& w3 = StartOnDisk(cut);
    ASSERT_TRUE(w3.Rows()[5].ValueCut());
    messages.clear();
    play = [](ui::TfrmEdit& d) {
        EXPECT_EQ(d.Edit1->text().size(), 100000);
        EXPECT_TRUE(d.Edit1->text().endsWith(QLatin1Char('E')));
        ReplaceFirstCharacter(d, "a");
    };
    EditRow(w3, 5, QString());
    EXPECT_EQ(messages, QStringList{kWritten});
    Bytes cutExpected = cut;
    std::fill(cutExpected.begin() + 26, cutExpected.begin() + 26 + 100000, 'Q');
    cutExpected[26] = 'A';
    cutExpected[26 + 99999] = 'E';
    EXPECT_EQ(ReadFile(path), cutExpected);

    // A value of more than 1 MiB is refused before the dialog opens.
    const Bytes huge = OneValue(std::string(1048577, 'x'));
    ui::TfrmMain& w2 = StartOnDisk(huge);
    messages.clear();
    dialogRuns = 0;
    play = nullptr;
    EditRow(w2, 5, "x");
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_EQ(messages, QStringList{"This value is longer than 1 MiB and cannot be edited here; nothing was written."});
    EXPECT_EQ(ReadFile(path), huge);
}

TEST_F(AsciiEditorSafety, CapitalsAndControlBytesKeepTheValuesLength) {
    // "straße 12", a tab, a line feed, a NUL, and ÿ and µ, whose capitals have no single-byte form.
    const std::string value = std::string("stra\xDF" "e 12\tA\nB\0 \xFF\xB5", 16);
    const Bytes b = OneValue(value);
    ui::TfrmMain& w = StartOnDisk(b);
    play = [](ui::TfrmEdit& d) { ReplaceFirstCharacter(d, "x"); };
    EditRow(w, 5, QString());
    EXPECT_EQ(shownText, QString::fromLatin1(std::string("STRA\xDF" "E 12\tA\nB\0 \xFF\xB5", 16).c_str(), 16));
    EXPECT_EQ(messages, QStringList{kWritten});
    Bytes expected = b;
    PutText(expected, 26, std::string("XTRA\xDF" "E 12\tA\nB\0 \xFF\xB5", 16));
    EXPECT_EQ(ReadFile(path), expected);

    // Typed letters become their single-byte capitals where they have one, and the caret stays where it was.
    ui::TfrmEdit& d = *program->frmEdit;
    d.LoadText(QString());
    QTest::keyClicks(d.Edit1, QString::fromLatin1("stra\xDF" "e"));
    EXPECT_EQ(d.Edit1->text(), QString::fromLatin1("STRA\xDF" "E"));
    d.Edit1->setCursorPosition(2);
    QTest::keyClicks(d.Edit1, "q");
    EXPECT_EQ(d.Edit1->text(), QString::fromLatin1("STQRA\xDF" "E"));
    EXPECT_EQ(d.Edit1->cursorPosition(), 3);
}

TEST_F(AsciiEditorSafety, AfterAFailedListingThePositionsAreReadInTheirOwnBase) {
    ui::TfrmMain& w = StartOnDisk();
    const std::string moved = path + ".moved";
    ASSERT_EQ(::rename(path.c_str(), moved.c_str()), 0);
    QTest::mouseClick(w.tb16, Qt::LeftButton);  // the file cannot be listed in the new mode
    ASSERT_EQ(::rename(moved.c_str(), path.c_str()), 0);
    EXPECT_EQ(Cell(6, kValuePos), "58");
    EXPECT_TRUE(w.tb10->Down());  // the mode shown is the rows' own
    EXPECT_FALSE(w.menuitem_hexvalues->isChecked());
    EditRow(w, 6, "z");
    Bytes expected = EditableFile();
    PutText(expected, 58, "Z        ");
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(AsciiEditorSafety, TheEditButtonFollowsTheCurrentRow) {
    ui::TfrmMain& w = StartOnDisk();
    ClickRow(w, 5);  // Short
    EXPECT_FALSE(w.tbEDitascii->isEnabled());
    EXPECT_EQ(w.tbEDitascii->ImageIndex(), 17);
    ClickRow(w, 6);  // Ascii
    EXPECT_TRUE(w.tbEDitascii->isEnabled());
    EXPECT_EQ(w.tbEDitascii->ImageIndex(), 16);
    ClickRow(w, 0);  // the Filename row has no Type
    EXPECT_FALSE(w.tbEDitascii->isEnabled());

    // The keyboard moves the current row, and the button follows.
    ClickRow(w, 5);
    QTest::keyClick(w.ListView1, Qt::Key_Down);
    ASSERT_EQ(w.CurrentRow(), 6);
    EXPECT_TRUE(w.tbEDitascii->isEnabled());
    QTest::keyClick(w.ListView1, Qt::Key_Up);
    EXPECT_FALSE(w.tbEDitascii->isEnabled());

    // A click on the empty space below the rows selects none.
    ClickRow(w, 6);
    const QAbstractItemModel* rows = w.ListView1->model();
    const QRect last = w.ListView1->visualRect(rows->index(rows->rowCount() - 1, 0));
    const QPoint below(20, last.bottom() + 40);
    ASSERT_LT(below.y(), w.ListView1->viewport()->height());
    QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(w.CurrentRow(), -1);
    EXPECT_FALSE(w.tbEDitascii->isEnabled());
    EXPECT_EQ(w.tbEDitascii->ImageIndex(), 17);

    ClickRow(w, 6);
    w.NextPage1->trigger();  // any page command disables it, also on the only page
    EXPECT_FALSE(w.tbEDitascii->isEnabled());

    ui::TfrmMain& empty = Start();  // no rows: a click keeps the state
    empty.show();
    empty.tbEDitascii->SetState(true, 16);
    QTest::mouseClick(empty.ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(empty.tbEDitascii->isEnabled());
}

TEST_F(AsciiEditorSafety, AGoneLockedOrReadOnlyFileIsNotWritten) {
    ui::TfrmMain& w = StartOnDisk();
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // another program holds the file
    EditRow(w, 6, "locked");
    ::close(holder);
    EXPECT_EQ(messages, QStringList{kInUse});
    EXPECT_EQ(ReadFile(path), EditableFile());

    // A POSIX record lock held by another process.
    messages.clear();
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        char c = fd >= 0 && ::lockf(fd, F_LOCK, 0) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    EditRow(w, 6, "recordlock");
    (void)!::write(done[1], "x", 1);
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    EXPECT_EQ(messages, QStringList{kInUse});
    EXPECT_EQ(ReadFile(path), EditableFile());

    messages.clear();
    const std::string moved = path + ".moved";
    ASSERT_EQ(::rename(path.c_str(), moved.c_str()), 0);
    EditRow(w, 6, "gone");
    ASSERT_EQ(::rename(moved.c_str(), path.c_str()), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("No such file or directory. Nothing was written.")) << messages[0].toStdString();
    EXPECT_EQ(ReadFile(path), EditableFile());

    // A file nobody may write is not written, whoever runs the program (root included).
    messages.clear();
    ::chmod(path.c_str(), 0444);
    EditRow(w, 6, "readonly");
    EXPECT_EQ(messages, QStringList{"The file is read-only. Nothing was written."});
    EXPECT_EQ(ReadFile(path), EditableFile());
}

TEST_F(AsciiEditorSafety, BigTiffValuesAreWrittenWhereTheyAre) {
    // A BigTIFF page: Software "SEVEN!" inside its 8-byte field, ImageDescription of 11 bytes at 120.
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        Bytes b = BigHeader(big, 16);
        b.resize(140);
        PutBigIfd(b, 16, {{305, 2, 7, 0}, {270, 2, 12, 120}}, 0, big);
        PutText(b, 16 + 8 + 12, std::string("SEVEN!") + '\0');
        PutText(b, 120, std::string("ELEVEN CHRS") + '\0');
        ui::TfrmMain& w = StartOnDisk(b);
        EXPECT_EQ(Cell(5, kValuePos), "36");
        messages.clear();
        EditRow(w, 5, "in");
        EditRow(w, 6, "out of the entry");
        EXPECT_EQ(messages, (QStringList{kWritten, kWritten}));
        Bytes expected = b;
        PutText(expected, 36, "IN    ");
        PutText(expected, 120, "OUT OF THE ");
        EXPECT_EQ(ReadFile(path), expected);
    }
}
