// The print command of the window, printing to PDF files.
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QTest>
#include <QTreeView>

#include "tests/support/ScratchFolder.h"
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

TEST_F(PrintCommand, APdfFileIsWrittenWholeOrNotAtAll) {
    ScratchFolder folder;
    // The listed file lies on the disk as well, so that the report can be aimed at it.
    const std::vector<uint8_t> tiff = build::SampleTiff(false);
    const std::string listed = folder / "listed.tif", previous = "the previous report";
    files.Add(listed, tiff);
    WriteWhole(listed, std::string(tiff.begin(), tiff.end()));
    WriteWhole(folder / "old.pdf", previous);
    ui::TfrmMain& w = Start({QString::fromStdString(listed)});

    const struct {
        std::string target;
        std::string reason;  // "" when the report is written
        std::string left;    // what the target holds afterwards ("%PDF": a report)
    } cases[] = {
        {folder / "old.pdf", "", "%PDF"},
        {listed, "it is the listed file itself", std::string(tiff.begin(), tiff.end())},
        {folder / "missing/report.pdf", "No such file or directory", ""},
        {"/dev/full", "No space left on device", ""},
        {folder.path, "Is a directory", ""},
    };
    for (const auto& c : cases) {
        pdf = QString::fromStdString(c.target);
        messages.clear();
        QTest::mouseClick(w.tbtnPrint, Qt::LeftButton);
        EXPECT_EQ(messages, c.reason.empty() ? QStringList()
                                             : QStringList{QString::fromStdString("The report could not be written to " +
                                                                                  c.target + ": " + c.reason + ".")});
        if (c.left == "%PDF") {
            EXPECT_EQ(ReadWhole(c.target).rfind("%PDF-1.4", 0), 0u) << c.target;
        } else if (!c.left.empty()) {
            EXPECT_EQ(ReadWhole(c.target), c.left) << c.target;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"listed.tif", "old.pdf"}));  // nothing half written beside them
    pdf = QString::fromStdString(folder / "none.pdf");
}
