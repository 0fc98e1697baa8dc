// The file dialog on a real folder: names that are not UTF-8, typed names
// taken literally, the default suffix and the choices of the type box.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "tests/ui/QtPrinters.h"
#include "ui/platform/FileChooser.h"

using namespace brellix;

namespace {

const QByteArray kNotUtf8 = "b\xFF" "d.tif";

class FileChooserTest : public ::testing::Test {
protected:
    FileChooserTest() {
        folder = QFile::encodeName(root.path());
        for (const QByteArray& name : {QByteArray("scan.tif"), QByteArray("SCAN2.TIF"), QByteArray("notes.txt"),
                                       QByteArray("scan"), kNotUtf8, QByteArray("tool")})
            Touch(folder + '/' + name);
        ::chmod((folder + "/tool").constData(), 0755);
        QDir().mkpath(root.path() + "/sub");
    }
    ~FileChooserTest() override { ::unlink((folder + '/' + kNotUtf8).constData()); }

    static void Touch(const QByteArray& path) {
        FILE* f = std::fopen(path.constData(), "wb");
        std::fclose(f);
    }

    // The dialog of the open command, shown on the folder.
    std::unique_ptr<ui::FileChooser> Dialog(const QString& suffix = "tif") {
        auto d = std::make_unique<ui::FileChooser>(
            nullptr, "Select tif file",
            std::vector<ui::FileFilter>{{"Tiff Files (*.tif)", {"*.tif"}}, {"Executables (*.exe)", {"*.exe"}},
                                        {"All Files (*.*)", {"*.*"}}},
            suffix);
        d->Start(folder + "/scan.tif");
        d->show();
        return d;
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
