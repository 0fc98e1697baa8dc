#pragma once
// The window and its editor dialog over a real file, with the dialog played
// by the test: what it types, whether it confirms, and what it does meanwhile.

#include <unistd.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <fstream>
#include <functional>

#include "tests/ui/WindowFixture.h"
#include "ui/editdlg.h"
#include "ui/platform/Shell.h"

namespace brellix::testing {

// ImageWidth (SHORT), Software "ninechars" (count 10 at 58) and
// ImageDescription "xyz" (count 4, inside its entry), then one byte after
// the NUL of "ninechars" that must never change.
inline Bytes EditableFile() {
    Bytes b = Header(false, 8);
    b.resize(69, 0);
    PutIfd(b, 8, {{256, 3, 1, 850}, {305, 2, 10, 58}, {270, 2, 4, 0}}, 0);
    PutText(b, 34 + 8, std::string("xyz") + '\0');
    PutText(b, 58, std::string("ninechars") + '\0');
    b[68] = 0x7E;
    return b;
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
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
            if (play) play(dialog);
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
        ASSERT_EQ(w.CurrentRow(), row);
    }

    // Edits a row with the given typed text and confirmation.
    void EditRow(ui::TfrmMain& w, int row, const QString& text, bool ok = true) {
        ClickRow(w, row);
        typed = text;
        confirm = ok;
        QTest::mouseClick(w.tbEDitascii, Qt::LeftButton);
    }

    // Starts the window on a file of the given bytes.
    ui::TfrmMain& StartOnDisk(const Bytes& bytes) {
        WriteFile(path, bytes);
        return StartOnDisk();
    }

    std::string path;
    std::function<void(ui::TfrmEdit&)> play;  // what the user does in the dialog before any typing
    QString typed;  // null: the user types nothing
    bool confirm = true;
    int dialogRuns = 0;
    QString shownText;
    std::vector<ui::ShellLaunch> launches;
};

}  // namespace brellix::testing
