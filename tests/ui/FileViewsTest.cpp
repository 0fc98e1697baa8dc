// The views of the whole file: its directories as a tree, its bytes in
// hexadecimal, and the strip of what every byte holds.
#include <set>
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "tests/support/MemoryFiles.h"
#include "tests/support/TreeTiff.h"
#include "tools/TiffBuilder.h"
#include "ui/FileFactsReader.h"
#include "ui/views/ByteMapStrip.h"
#include "ui/views/DirectoryTreeModel.h"
#include "ui/views/HexView.h"

using namespace brellix;
using namespace brellix::testing;

TEST(DirectoryTreeView, ShowsEveryDirectoryUnderItsPageWithKindOffsetAndMark) {
    Bytes b = Tree().bytes;
    MemoryByteSource file(b);
    auto structure = ReadFileStructure(file);
    ASSERT_TRUE(structure);
    ui::DirectoryTreeModel model;
    model.SetStructure(std::make_shared<const FileStructure>(*structure), {{Tree::kExif, 2}});
    ASSERT_EQ(model.rowCount(), 1);  // one page
    const QModelIndex page = model.index(0, 0);
    EXPECT_EQ(model.data(page, Qt::DisplayRole).toString(), "Page 1");
    EXPECT_EQ(model.data(model.index(0, ui::DirectoryTreeModel::kEntries), Qt::DisplayRole).toString(), "4");
    ASSERT_EQ(model.rowCount(page), 4);  // two SubIFDs, Exif, GPS
    const QStringList names = {"SubIFD 1", "SubIFD 2", "Exif IFD", "GPS IFD"};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(model.data(model.index(row, 0, page), Qt::DisplayRole).toString(), names[row]);
    const QModelIndex exif = model.index(2, 0, page);
    EXPECT_EQ(model.data(model.index(2, ui::DirectoryTreeModel::kOffset, page), Qt::DisplayRole).toString(), "106");
    EXPECT_TRUE(model.data(exif, Qt::DecorationRole).isValid());  // the check's mark
    EXPECT_NE(model.data(exif, Qt::ToolTipRole).toString().indexOf("2 problems"), -1);
    EXPECT_FALSE(model.data(model.index(3, 0, page), Qt::DecorationRole).isValid());
    ASSERT_EQ(model.rowCount(exif), 1);
    const QModelIndex interop = model.index(0, 0, exif);
    EXPECT_EQ(model.data(interop, Qt::DisplayRole).toString(), "Interoperability IFD");
    EXPECT_EQ(model.parent(interop), exif);
    EXPECT_EQ(model.IndexOf(model.DirectoryOf(interop)), interop);
    EXPECT_EQ(structure->PathTo(static_cast<std::size_t>(model.DirectoryOf(interop))).size(), 2u);

    // Moved through with the keyboard in a real view.
    QTreeView view;
    view.setModel(&model);
    view.setCurrentIndex(page);
    view.show();
    QTest::keyClick(&view, Qt::Key_Right);  // opens the page
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(model.DirectoryOf(view.currentIndex()), model.DirectoryOf(model.index(0, 0, page)));
}

TEST(HexViewOfTheFile, ReadsOnlyWhatIsInSightAndNamesTheByteClicked) {
    MemoryFiles files;
    Bytes b(1 << 20);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7);
    PutText(b, 0x40, std::string("Hello, TIFF!\x01\x02\x7F\x80", 16));
    files.Add("/big.bin", b);
    ui::HexView view;
    view.resize(800, 400);
    view.SetFile(&files, "/big.bin", b.size());
    view.show();
    EXPECT_EQ(view.LineText(0x40, Bytes(b.begin() + 0x40, b.begin() + 0x50)),
              "          64  48 65 6C 6C 6F 2C 20 54 49 46 46 21 01 02 7F 80  Hello, TIFF!....");
    view.GoTo(600000);
    EXPECT_EQ(view.Cursor(), 600000u);
    EXPECT_LE(view.TopOffset(), 600000u);
    EXPECT_GT(view.TopOffset() + 16 * 20, 600000u);

    uint64_t clicked = 0;
    QObject::connect(&view, &ui::HexView::ByteClicked, [&](uint64_t at) { clicked = at; });
    // Characters are placed by their fractional width, as the glyphs are drawn.
    const qreal w = QFontMetricsF(view.font()).horizontalAdvance(QLatin1Char('0'));
    const int h = view.fontMetrics().height();
    const auto at = [&](int column, int line) { return QPoint(qRound((column + 0.5) * w), line * h + h / 2); };
    // The third byte of the second line, in the hexadecimal columns and in the characters.
    const QPoint hex = at(14 + 3 * 2, 1), text = at(14 + 48 + 1 + 2, 1);
    for (const QPoint& at : {hex, text}) {
        clicked = 0;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(clicked, view.TopOffset() + 16 + 2);
    }
    // The space between the first two bytes: its left half is the first's, its right half the second's.
    const auto between = [&](qreal share) { return QPoint(qRound((14 + 2 + share) * w), h / 2); };
    EXPECT_EQ(view.ByteAt(between(0.2)), static_cast<int64_t>(view.TopOffset()));
    EXPECT_EQ(view.ByteAt(between(0.8)), static_cast<int64_t>(view.TopOffset() + 1));
    EXPECT_EQ(view.ByteAt(QPoint(qRound(5 * w), h / 2)), -1);  // the position column

    // A file of more lines than a scroll bar can count: any byte is brought into sight,
    // its end too, and the arrow keys move line by line from there.
    ui::HexView huge;
    huge.resize(800, 400);
    huge.show();
    const uint64_t tib = uint64_t{1} << 40;
    files.AddSparse("/huge.bin", tib, {{tib - 16, Bytes(16, 0xEE)}});
    huge.SetFile(&files, "/huge.bin", tib);
    const int lines = huge.viewport()->height() / huge.fontMetrics().height();
    const auto inSight = [&](uint64_t at) {
        return at >= huge.TopOffset() && at < huge.TopOffset() + 16 * static_cast<uint64_t>(lines);
    };
    for (const uint64_t at : {uint64_t{500} << 30, tib / 3 + 5, tib - 1}) {
        huge.GoTo(at);
        EXPECT_TRUE(inSight(at)) << at << " with the top at " << huge.TopOffset();
    }
    huge.GoTo(uint64_t{500} << 30);
    huge.setFocus();
    for (int k = 0; k < lines; ++k) QTest::keyClick(&huge, Qt::Key_Down);
    EXPECT_EQ(huge.Cursor(), (uint64_t{500} << 30) + 16 * static_cast<uint64_t>(lines));
    EXPECT_TRUE(inSight(huge.Cursor())) << huge.TopOffset();
    // The user's drag of the bar moves the view by the bar's steps.
    huge.verticalScrollBar()->setValue(huge.verticalScrollBar()->maximum() / 2);
    EXPECT_GT(huge.TopOffset(), tib / 2 - tib / 100);
    EXPECT_LT(huge.TopOffset(), tib / 2 + tib / 100);
}

TEST(ByteMapOfTheFile, ColoursEachPartByWhatItHoldsAndNamesTheOffsetClicked) {
    ui::ByteMapStrip strip;
    strip.resize(100, 20);
    // 1,000 bytes: a header, a directory, strips, a gap, and a value over another.
    auto map = std::make_shared<FileStructure>();
    map->size = 1000;
    map->ranges = {PlainRange(0, 8, RangeKind::Header), ClaimedRange(8, 500, RangeKind::Strip, 0, 600, 273),
                   ClaimedRange(600, 700, RangeKind::Ifd, 0, 600), ClaimedRange(700, 900, RangeKind::Value, 0, 600, 270),
                   ClaimedRange(850, 950, RangeKind::Value, 0, 600, 305)};
    strip.SetStructure(map);
    EXPECT_EQ(strip.ColumnAt(20).kind, RangeKind::Strip);
    EXPECT_EQ(strip.ColumnAt(55).kind, RangeKind::Unused);
    EXPECT_EQ(strip.ColumnAt(65).kind, RangeKind::Ifd);
    EXPECT_FALSE(strip.ColumnAt(75).overlap);
    EXPECT_TRUE(strip.ColumnAt(88).overlap);
    EXPECT_EQ(strip.ColumnAt(0).kind, RangeKind::Header);  // the header's 8 bytes hold most of the first column
    uint64_t clicked = 0;
    QObject::connect(&strip, &ui::ByteMapStrip::OffsetClicked, [&](uint64_t at) { clicked = at; });
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(65, 10));
    EXPECT_EQ(clicked, 650u);
}

TEST(FileFactsReaderOfTheDocks, HandsOverOnlyTheLatestRequestAndNothingMadeUp) {
    MemoryFiles files;
    files.Add("/sample.tif", build::SampleTiff(false));
    files.Add("/directories.tif", build::DirectoriesTiff(false));
    files.Add("/text.tif", {'n', 'o', 't', ' ', 't', 'i', 'f', 'f'});
    std::vector<ui::FileFacts> handed;
    ui::FileFactsReader reader(files, [&](ui::FileFacts facts) { handed.push_back(std::move(facts)); });

    // Asked for one file after another before the first is read: only the last is shown.
    reader.Read("/sample.tif");
    reader.Read("/text.tif");
    reader.Read("/directories.tif");
    reader.Wait();
    EXPECT_FALSE(reader.Pending());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].path, "/directories.tif");
    EXPECT_TRUE(handed[0].readable);
    EXPECT_EQ(handed[0].structure.directories.size(), 6u);
    EXPECT_EQ(handed[0].size, build::DirectoriesTiff(false).size());
    EXPECT_FALSE(handed[0].structure.ranges.empty());
    EXPECT_TRUE(handed[0].findings.empty());

    // A file that is not TIFF, and one that is gone, are handed over as unreadable.
    for (const char* path : {"/text.tif", "/gone.tif"}) {
        reader.Read(path);
        reader.Wait();
        ASSERT_EQ(handed.back().path, path);
        EXPECT_FALSE(handed.back().readable);
        EXPECT_TRUE(handed.back().structure.directories.empty());
    }
    EXPECT_EQ(handed.size(), 3u);
}

// A file whose reads fail part way with one kind of error or another.
class FailingSource final : public ByteSource {
public:
    FailingSource(std::vector<uint8_t> bytes, std::function<void()> fail) : bytes_(std::move(bytes)), fail_(std::move(fail)) {}
    uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override {
        if (pos > 64) fail_();  // past the header and the first directory's start
        return ReadFromBytes(bytes_, pos, out, n);
    }

private:
    std::vector<uint8_t> bytes_;
    std::function<void()> fail_;
};

TEST(FileFactsReaderOfTheDocks, AnyErrorWhileReadingGivesAnUnreadableFileNotAnEndOfTheProgram) {
    const std::vector<std::function<void()>> failures = {
        [] { throw std::runtime_error("cut short"); },
        [] { throw std::bad_alloc(); },
        [] { throw std::logic_error("a fault of the reader's own"); },
    };
    for (std::size_t i = 0; i < failures.size(); ++i) {
        SCOPED_TRACE(i);
        FailingSource file(build::DirectoriesTiff(false), failures[i]);
        const ui::FileFacts facts = ui::ReadFileFacts(file, "/failing.tif");
        EXPECT_FALSE(facts.readable);
        EXPECT_EQ(facts.path, "/failing.tif");
    }
}

// The docks' facts judge an embedded ICC profile and XMP packet as brellix-dump does.
TEST(FileFactsReaderOfTheDocks, JudgesEmbeddedProfilesAndPacketsAsTheCommandLineDoes) {
    build::TiffBuilder b(false);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(16, 0));
    const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF></x:xmpmeta>";
    b.AddPage({build::Short(256, {4}), build::Short(257, {4}), build::Short(258, {8}), build::Short(259, {1}),
               build::Short(262, {1}), build::Long(273, {strip}), build::Short(278, {4}), build::Long(279, {16}),
               build::Bytes(700, 1, std::vector<uint8_t>(xmp.begin(), xmp.end())),
               build::Bytes(34675, 7, std::vector<uint8_t>(200, 0x11))});
    const Bytes bytes = b.Build();
    MemoryByteSource file(bytes);
    const ui::FileFacts facts = ui::ReadFileFacts(file, "/embedded.tif");
    ASSERT_TRUE(facts.readable);
    std::set<std::string> codes;
    for (const Finding& f : facts.findings) codes.insert(f.code);
    EXPECT_TRUE(codes.count("icc-profile-bad") || codes.count("icc-size-mismatch"));
    EXPECT_TRUE(codes.count("xmp-not-well-formed"));
}

TEST(FileFactsReaderOfTheDocks, HandsOverThroughTheEventLoopAndStopsWhenItGoes) {
    MemoryFiles files;
    files.Add("/directories.tif", build::DirectoriesTiff(false));
    std::vector<std::string> handed;
    {
        ui::FileFactsReader reader(files, [&](ui::FileFacts facts) { handed.push_back(facts.path); });
        reader.Read("/directories.tif");
        // As the window gets them: from its event loop, with no one waiting.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !handed.empty(); }, 10000));
        EXPECT_FALSE(reader.Pending());
        // A reader that goes while it reads stops, and hands over nothing.
        reader.Read("/directories.tif");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(handed, std::vector<std::string>{"/directories.tif"});
}
