// The file dialog on a real folder: names that are not UTF-8, typed names
// taken literally, the default suffix, the choices of the type box, the ways
// from folder to folder, the order of the list and hidden files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "tests/ui/QtPrinters.h"
#include "ui/ImageToolButton.h"
#include "ui/Main.h"
#include "ui/platform/FileChooser.h"

using namespace brellix;

namespace {

const QByteArray kNotUtf8 = "b\xFF" "d.tif";

// The parts of a widget painted since the recorder was made.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class FileChooserTest : public ::testing::Test {
protected:
    FileChooserTest() {
        folder = QFile::encodeName(root.path());
        for (const QByteArray& name : {QByteArray("scan.tif"), QByteArray("SCAN2.TIF"), QByteArray("notes.txt"),
                                       QByteArray("scan"), kNotUtf8, QByteArray("tool")})
            Touch(folder + '/' + name);
        ::chmod((folder + "/tool").constData(), 0755);
        QDir().mkpath(root.path() + "/sub");
        Touch(folder + "/sub/inner.tif");
    }
    ~FileChooserTest() override { ::unlink((folder + '/' + kNotUtf8).constData()); }

    // A file of `size` bytes, last changed `modified` seconds after 1970.
    static void Touch(const QByteArray& path, long size = 0, long modified = -1) {
        FILE* f = std::fopen(path.constData(), "wb");
        for (long i = 0; i < size; ++i) std::fputc('x', f);
        std::fclose(f);
        SetModified(path, modified);
    }
    static void SetModified(const QByteArray& path, long modified) {
        if (modified < 0) return;
        const utimbuf times{modified, modified};
        ::utime(path.constData(), &times);
    }

    // The dialog of the open command, shown on the folder and active.
    std::unique_ptr<ui::FileChooser> Dialog(const QString& suffix = "tif") {
        auto d = std::make_unique<ui::FileChooser>(
            nullptr, "Select tif file",
            std::vector<ui::FileFilter>{{"Tiff Files (*.tif)", {"*.tif"}}, {"Executables (*.exe)", {"*.exe"}},
                                        {"All Files (*.*)", {"*.*"}}},
            suffix);
        d->Start(folder + "/scan.tif");
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }

    // A key as the user presses it: to the widget that has the keyboard.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    static QRect ItemRect(const ui::FileChooser& d, const QString& shown) {
        QTreeWidgetItem* item = d.Entries->findItems(shown, Qt::MatchExactly).value(0);
        EXPECT_NE(item, nullptr) << shown.toStdString();
        return item ? d.Entries->visualItemRect(item) : QRect();
    }
    static void Click(const ui::FileChooser& d, const QString& shown) {
        QTest::mouseClick(d.Entries->viewport(), Qt::LeftButton, {}, ItemRect(d, shown).center());
    }
    static void DoubleClick(const ui::FileChooser& d, const QString& shown) {
        Click(d, shown);
        QTest::mouseDClick(d.Entries->viewport(), Qt::LeftButton, {}, ItemRect(d, shown).center());
    }
    static void ClickHeader(const ui::FileChooser& d, int column) {
        const QHeaderView* header = d.Entries->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Text typed into a field, as the user replaces what it holds.
    static void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Where the list's rows are on screen.
    static QRegion RowsOnScreen(const ui::FileChooser& d) {
        QRegion rows;
        for (int i = 0; i < d.Entries->topLevelItemCount(); ++i)
            rows += d.Entries->visualItemRect(d.Entries->topLevelItem(i));
        return rows.intersected(d.Entries->viewport()->rect());
    }

    static QStringList Listed(const ui::FileChooser& d) {
        QStringList names;
        for (int i = 0; i < d.Entries->topLevelItemCount(); ++i) names << d.Entries->topLevelItem(i)->text(0);
        return names;
    }

    QTemporaryDir root;
    QByteArray folder;
};

}  // namespace

TEST_F(FileChooserTest, ListsAndChoosesANameThatIsNotUtf8ByItsBytes) {
    // Qt's own folder listing, which its file dialog uses, leaves the name out.
    EXPECT_EQ(QDir(root.path()).entryList({"b*"}, QDir::Files), QStringList{});

    auto d = Dialog();
    const QString shown = ui::ShownName(kNotUtf8);
    EXPECT_EQ(shown, QString::fromUtf8("b\xC3\xBF" "d.tif"));  // the byte as its Latin-1 character
    ASSERT_TRUE(Listed(*d).contains(shown));
    QTreeWidgetItem* item = d->Entries->findItems(shown, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    const QRect at = d->Entries->visualItemRect(item);
    QTest::mouseClick(d->Entries->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(d->NameEdit->text(), shown);
    QTest::mouseDClick(d->Entries->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Chosen(), folder + '/' + kNotUtf8);
}

TEST_F(FileChooserTest, TypedNamesAreTakenLiterally) {
    const struct {
        const char* typed;
        const char* suffix;
        QByteArray chosen;  // relative to the folder unless absolute
    } cases[] = {
        {"q\"uote.tif", "tif", "q\"uote.tif"},           // quotes are part of the name
        {"\"a.tif\" \"b.tif\"", "tif", "\"a.tif\" \"b.tif\""},
        {"scan", "tif", "scan"},                         // names a file: as typed
        {"missing", "tif", "missing.tif"},               // names nothing and has no suffix
        {"report.tiff", "tif", "report.tiff"},           // has a suffix of its own
        {"/usr/bin/eog", "", "/usr/bin/eog"},            // no default suffix at all
        {"b\xC3\xBF" "d.tif", "tif", kNotUtf8},          // the shown name of a listed entry: its bytes
        {"  spaced .tif", "tif", "  spaced .tif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto d = Dialog(QString::fromLatin1(c.suffix));
        d->NameEdit->setText(QString::fromUtf8(c.typed));
        QTest::mouseClick(d->OpenButton, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->Chosen(), c.chosen.startsWith('/') ? c.chosen : folder + '/' + c.chosen);
    }
}

TEST_F(FileChooserTest, AFolderNameOpensTheFolder) {
    auto d = Dialog();
    d->NameEdit->setText("sub");
    QTest::mouseClick(d->OpenButton, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Folder(), folder + "/sub");
    QTest::mouseClick(d->UpButton, Qt::LeftButton);
    EXPECT_EQ(d->Folder(), folder);
    QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(FileChooserTest, TheTypeBoxChoosesWhatIsListed) {
    auto d = Dialog();
    const QString notUtf8 = ui::ShownName(kNotUtf8);
    const struct {
        int choice;
        QStringList listed;  // folders first, then files by name, case aside
    } cases[] = {
        {0, {"sub", "b\u00FFd.tif", "scan.tif", "SCAN2.TIF"}},
        {1, {"sub", "tool"}},  // the programs of this system
        {2, {"sub", "b\u00FFd.tif", "notes.txt", "scan", "scan.tif", "SCAN2.TIF", "tool"}},
    };
    for (const auto& c : cases) {
        d->TypeBox->setCurrentIndex(c.choice);
        EXPECT_EQ(Listed(*d), c.listed) << d->TypeBox->currentText().toStdString();
    }
    EXPECT_EQ(d->TypeBox->itemText(1), "Executables (*.exe)");
}

TEST_F(FileChooserTest, EveryWayToAnotherFolderListsExactlyThatFolder) {
    auto d = Dialog();
    const QStringList top = {"sub", "b\u00FFd.tif", "scan.tif", "SCAN2.TIF"};
    const QStringList sub = {"inner.tif"};
    const struct {
        const char* way;
        std::function<void(ui::FileChooser&)> go;
        const char* folder;  // relative to the test's folder
        QStringList listed;
        QString name;  // in the name field after
    } steps[] = {
        // The name the dialog started with named a file of the folder left.
        {"a click on the folder", [](ui::FileChooser& d) { Click(d, "sub"); }, "", top, "scan.tif"},
        {"then Enter", [](ui::FileChooser&) { Press(Qt::Key_Return); }, "/sub", sub, ""},
        {"Backspace in the list", [](ui::FileChooser&) { Press(Qt::Key_Backspace); }, "", top, ""},
        {"a double click on the folder", [](ui::FileChooser& d) { DoubleClick(d, "sub"); }, "/sub", sub, ""},
        {"Alt+Up", [](ui::FileChooser&) { Press(Qt::Key_Up, Qt::AltModifier); }, "", top, ""},
        {"a file chosen in the list, then the folder entered",
         [](ui::FileChooser& d) { Click(d, "scan.tif"); DoubleClick(d, "sub"); }, "/sub", sub, ""},
        {"the parent button", [](ui::FileChooser& d) { QTest::mouseClick(d.UpButton, Qt::LeftButton); }, "", top, ""},
        {"the folder's name typed, then Enter",
         [](ui::FileChooser& d) { Type(d.NameEdit, "sub"); Press(Qt::Key_Return); }, "/sub", sub, ""},
        {"\"..\" typed in the folder field, then Enter",
         [](ui::FileChooser& d) { Type(d.FolderEdit, ".."); Press(Qt::Key_Return); }, "", top, ""},
        {"a path typed in the folder field, then Enter",
         [this](ui::FileChooser& d) { Type(d.FolderEdit, QFile::decodeName(folder) + "/./sub"); Press(Qt::Key_Return); },
         "/sub", sub, ""},
        {"a name typed that names nothing there, then the parent",
         [](ui::FileChooser& d) { Type(d.NameEdit, "new.tif"); QTest::mouseClick(d.UpButton, Qt::LeftButton); }, "",
         top, "new.tif"},  // a typed name stays
        {"a path typed in the name field, then Enter",
         [this](ui::FileChooser& d) { Type(d.NameEdit, QFile::decodeName(folder) + "/sub"); Press(Qt::Key_Return); },
         "/sub", sub, ""},
    };
    for (const auto& s : steps) {
        // Every row of the folder left is painted over, by a row of the new one or by the empty list.
        const QByteArray before = d->Folder();
        const QRegion left = RowsOnScreen(*d);
        QApplication::processEvents();  // the dialog shows what the last step did
        PaintRecorder recorder(d->Entries->viewport());
        s.go(*d);
        if (d->Folder() != before) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.painted.intersected(left) == left; })) << s.way;
        }
        EXPECT_TRUE(d->isVisible()) << s.way;
        EXPECT_EQ(d->Folder(), folder + s.folder) << s.way;
        EXPECT_EQ(d->FolderEdit->text(), QFile::decodeName(folder + s.folder)) << s.way;
        EXPECT_EQ(Listed(*d), s.listed) << s.way;
        EXPECT_EQ(d->NameEdit->text(), s.name) << s.way;
    }
    // What the list shows is there: Enter on it opens it.
    Click(*d, "inner.tif");
    Press(Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Chosen(), folder + "/sub/inner.tif");
}

TEST_F(FileChooserTest, BackspaceGoesUpFromTheListAndDeletesInTheFields) {
    auto d = Dialog();
    DoubleClick(*d, "sub");
    for (QLineEdit* field : {d->NameEdit, d->FolderEdit}) {
        Type(field, "abc");
        Press(Qt::Key_Backspace);
        EXPECT_EQ(field->text(), "ab") << field->objectName().toStdString();
        EXPECT_EQ(d->Folder(), folder + "/sub");
    }
    EXPECT_EQ(d->UpButton->toolTip(), "Parent folder (Alt+Up)");
    Press(Qt::Key_Up, Qt::AltModifier);  // from a field too
    EXPECT_EQ(d->Folder(), folder);
    d->ShowFolder("/");
    d->Entries->setFocus();
    Press(Qt::Key_Backspace);  // nothing is above the root
    EXPECT_EQ(d->Folder(), "/");
}

TEST_F(FileChooserTest, AClickOnAColumnsHeaderSortsByItOneWayThenTheOther) {
    QTemporaryDir sorted;
    const QByteArray at = QFile::encodeName(sorted.path());
    Touch(at + "/b.tif", 300, 1000000000);
    Touch(at + "/c.tif", 200, 1100000000);
    Touch(at + "/A.tif", 100, 1200000000);
    Touch(at + "/d.tif", 200, 1200000000);  // as large as c and as recent as A: after them by name
    QDir().mkpath(sorted.path() + "/zdir");
    QDir().mkpath(sorted.path() + "/adir");
    SetModified(at + "/zdir", 1300000000);
    SetModified(at + "/adir", 1400000000);
    auto d = Dialog();
    d->ShowFolder(at);
    Click(*d, "c.tif");
    const struct {
        int column;  // clicked; -1: as the dialog starts
        Qt::SortOrder order;
        QStringList listed;
    } steps[] = {
        {-1, Qt::AscendingOrder, {"adir", "zdir", "A.tif", "b.tif", "c.tif", "d.tif"}},
        {0, Qt::DescendingOrder, {"zdir", "adir", "d.tif", "c.tif", "b.tif", "A.tif"}},
        {0, Qt::AscendingOrder, {"adir", "zdir", "A.tif", "b.tif", "c.tif", "d.tif"}},
        {1, Qt::AscendingOrder, {"adir", "zdir", "A.tif", "c.tif", "d.tif", "b.tif"}},
        {1, Qt::DescendingOrder, {"zdir", "adir", "b.tif", "d.tif", "c.tif", "A.tif"}},
        {2, Qt::AscendingOrder, {"zdir", "adir", "b.tif", "c.tif", "A.tif", "d.tif"}},
        {2, Qt::DescendingOrder, {"adir", "zdir", "d.tif", "A.tif", "c.tif", "b.tif"}},
    };
    for (const auto& s : steps) {
        if (s.column >= 0) ClickHeader(*d, s.column);
        const int shownColumn = s.column >= 0 ? s.column : 0;
        EXPECT_EQ(Listed(*d), s.listed) << "column " << shownColumn << ", order " << s.order;
        EXPECT_EQ(d->Entries->header()->sortIndicatorSection(), shownColumn);
        EXPECT_EQ(d->Entries->header()->sortIndicatorOrder(), s.order);
        // The chosen file stays chosen, and its name in the name field.
        ASSERT_NE(d->Entries->currentItem(), nullptr);
        EXPECT_EQ(d->Entries->currentItem()->text(0), "c.tif");
        EXPECT_EQ(d->NameEdit->text(), "c.tif");
    }
}

TEST_F(FileChooserTest, HiddenFilesAreListedOnRequestInEveryFolder) {
    Touch(folder + "/.hidden.tif");
    Touch(folder + "/sub/.inner.tif");
    QDir().mkpath(root.path() + "/.config");
    auto d = Dialog();
    const QStringList top = {"sub", "b\u00FFd.tif", "scan.tif", "SCAN2.TIF"};
    const QStringList topWithHidden = {".config", "sub", ".hidden.tif", "b\u00FFd.tif", "scan.tif", "SCAN2.TIF"};
    EXPECT_EQ(Listed(*d), top);
    // Offered in the list's context menu, with its key.
    EXPECT_EQ(d->Entries->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(d->Entries->actions().contains(d->HiddenAction));
    EXPECT_EQ(d->HiddenAction->text(), "Show &hidden files");
    EXPECT_EQ(d->HiddenAction->shortcut(), QKeySequence("Ctrl+H"));
    const struct {
        const char* way;
        std::function<void()> act;
        const char* folder;
        QStringList listed;
    } steps[] = {
        {"Ctrl+H in the name field", [] { Press(Qt::Key_H, Qt::ControlModifier); }, "", topWithHidden},
        {"into a folder: still shown", [&] { DoubleClick(*d, "sub"); }, "/sub", {".inner.tif", "inner.tif"}},
        {"Ctrl+H in the list", [] { Press(Qt::Key_H, Qt::ControlModifier); }, "/sub", {"inner.tif"}},
        {"the context menu's item", [&] { d->HiddenAction->trigger(); }, "/sub", {".inner.tif", "inner.tif"}},
        {"and again", [&] { d->HiddenAction->trigger(); }, "/sub", {"inner.tif"}},
        {"to the parent: still hidden", [] { Press(Qt::Key_Backspace); }, "", top},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(d->Folder(), folder + s.folder) << s.way;
        EXPECT_EQ(Listed(*d), s.listed) << s.way;
    }
}

TEST_F(FileChooserTest, CtrlHInTheOpenDialogLeavesTheMainWindowsModeAlone) {
    ui::TfrmMain w(QStringList{});
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Touch(folder + "/.hidden.tif");
    QStringList listed;
    bool focused = false;
    ui::OpenDialog::SetShowHook([&](ui::FileChooser& dialog) {
        dialog.ShowFolder(folder);
        dialog.activateWindow();
        // The keyboard moves to the dialog once the platform has activated it.
        focused = QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.NameEdit; }, 20000);
        if (focused) Press(Qt::Key_H, Qt::ControlModifier);
        listed = Listed(dialog);
        dialog.reject();
    });
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ui::OpenDialog::SetShowHook({});
    ASSERT_TRUE(focused) << "the dialog never had the keyboard, so Ctrl+H was not typed";
    EXPECT_TRUE(listed.contains(".hidden.tif")) << listed.join(", ").toStdString();
    EXPECT_FALSE(w.HexMode());
    EXPECT_TRUE(w.tb10->Down());
}

TEST(FileChooserPaths, DotsAreWorkedOutByTheirText) {
    const struct {
        const char* path;
        const char* clean;
    } cases[] = {
        {"/a/b/../c/.", "/a/c"}, {"/a//b/", "/a/b"}, {"/..", "/"}, {"/a/../../b", "/b"}, {"/", "/"}, {"/a/.hidden", "/a/.hidden"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::CleanPath(c.path), QByteArray(c.clean)) << c.path;
}
