#pragma once
// The program's windows over in-memory files, with message boxes and the
// open dialog answered by the test.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "ImageToolButton.h"
#include "ListingModel.h"
#include "Main.h"
#include "MemoryFiles.h"
#include "Program.h"
#include "TiffBuilder.h"
#include "TiffBytes.h"
#include "platform/MessageBox.h"
#include "platform/OpenDialog.h"

namespace brellix::testing {

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        ui::SetMessageBoxSink([this](const QString& text) { messages << text; });
        ui::OpenDialog::SetExecuteHook([this](ui::OpenDialog& dialog) {
            dialogTitles << dialog.Title;
            if (dialogAnswer.isNull()) return false;
            dialog.FileName = dialogAnswer;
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
