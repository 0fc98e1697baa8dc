#pragma once
// The program's windows over in-memory files, with message boxes and the
// open dialog answered by the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/ImageToolButton.h"
#include "ui/ListingModel.h"
#include "ui/Main.h"
#include "tests/support/MemoryFiles.h"
#include "ui/Program.h"
#include "tools/TiffBuilder.h"
#include "tests/support/TiffBytes.h"
#include "tests/ui/QtPrinters.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/OpenDialog.h"

namespace brellix::testing {

// Answers the next text prompt by typing into it.
inline void TypeIntoNextPrompt(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt) return;
        QLineEdit* field = prompt->findChild<QLineEdit*>();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        ui::SetMessageBoxSink([this](const QString& text) { messages << text; });
        ui::OpenDialog::SetExecuteHook([this](ui::OpenDialog& dialog) {
            dialogTitles << dialog.Title;
            if (dialogAnswer.isNull()) return false;
            dialog.FileName = QFile::encodeName(dialogAnswer);
            return true;
        });
        files.Add("/sample.tif", build::SampleTiff(false));
        files.Add("/bad.tif", {'n', 'o', 't', ' ', 't', 'i', 'f', 'f'});
    }
    ~WindowTest() override {
        ui::SetMessageBoxSink({});
        ui::OpenDialog::SetExecuteHook({});
    }

    ui::TfrmMain& Start(const QStringList& arguments = {}) {
        program = std::make_unique<ui::Program>(arguments, files);
        return *program->frmMain;
    }
    // With arguments as the system's bytes.
    ui::TfrmMain& StartWithBytes(const std::vector<std::string>& arguments) {
        program = std::make_unique<ui::Program>(arguments, files);
        return *program->frmMain;
    }

    // A listed row's sub-item k (empty when the row has none).
    std::string Cell(int row, SubItem k) const {
        return std::string(program->frmMain->Rows().at(static_cast<std::size_t>(row)).SubItemOrEmpty(k));
    }

    // The cells of a listed row, caption first.
    std::vector<std::string> Cells(int row) const {
        const ListingRow& r = program->frmMain->Rows().at(static_cast<std::size_t>(row));
        std::vector<std::string> cells{std::string(r.Caption())};
        for (int k = 0; k < r.SubItemCount(); ++k) cells.emplace_back(r.SubItem(k));
        return cells;
    }

    MemoryFiles files;
    QStringList messages;
    QStringList dialogTitles;
    QString dialogAnswer;  // what the open dialog returns; null: the user cancels
    std::unique_ptr<ui::Program> program;
};

}  // namespace brellix::testing
