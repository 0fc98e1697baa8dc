// The print command of the window, printing to PDF files.
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QTest>
#include <QTreeView>

#include "tests/ui/WindowFixture.h"
#include "ui/platform/PrintDialog.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

class PrintCommand : public WindowTest {
protected:
    PrintCommand() {
        pdf = QString::fromStdString(::testing::TempDir()) + QStringLiteral("/brellix-print-%1.pdf").arg(getpid());
        ui::PrintDialog::SetExecuteHook([this](QPrinter& printer) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return confirm;
        });
    }
    ~PrintCommand() override {
        ui::PrintDialog::SetExecuteHook({});
        QFile::remove(pdf);
    }

    QString pdf;
    bool confirm = true;
    int dialogs = 0;
};

}  // namespace

TEST_F(PrintCommand, PrintsTheListedRowsAfterTheDialog) {
    ui::TfrmMain& w = Start();
    QTest::mouseClick(w.tbtnPrint, Qt::LeftButton);  // nothing listed: nothing happens
    EXPECT_EQ(dialogs, 0);

    ui::TfrmMain& listed = Start({"/sample.tif"});
    confirm = false;
    listed.Print1->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    confirm = true;
    QTest::mouseClick(listed.tbtnPrint, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_EQ(listed.Printer().docName(), "Brellix Print");
    EXPECT_EQ(listed.Printer().copyCount(), 1);
    EXPECT_EQ(listed.Printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintCommand, ColumnsWithoutWidthAreRefusedBeforeAnyJob) {
    ui::TfrmMain& w = Start({"/sample.tif"});
    for (int c = 0; c < 8; ++c) w.ListView1->header()->resizeSection(c, 0);
    QTest::mouseClick(w.tbtnPrint, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"The report cannot be laid out: the columns of the list have no width."});
    EXPECT_FALSE(QFile::exists(pdf));
}
