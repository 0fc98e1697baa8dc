// The Picture dock on files ImageMagick writes: the pixels of a known 4 x 2
// image read back from the view, a broken strip outlined in red, a click
// naming the strip under it, and a page that cannot be shown saying why.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "tests/support/ScratchFolder.h"
#include "tests/support/TiffSurgery.h"
#include "tiff/facts/names/TagNumbers.h"
#include "ui/PictureDock.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

using tag::kStripByteCounts, tag::kStripOffsets;

// Two rows of four colours, one strip a row, LZW as ImageMagick writes it.
const QColor kColours[2][4] = {{QColor("#204080"), QColor("#30c050"), QColor("#e0e0e0"), QColor("#101010")},
                               {QColor("#808000"), QColor("#00a0a0"), QColor("#a000a0"), QColor("#f0f0f0")}};

std::string KnownImage(const ScratchFolder& dir) {
    std::string command = "convert";
    for (const auto& row : kColours) {
        command += " \\(";
        for (const QColor& c : row) command += " xc:'" + c.name().toStdString() + "'";
        command += " +append \\)";
    }
    const std::string path = dir / "known.tif";
    command += " -append -depth 8 -compress lzw -define tiff:rows-per-strip=1 '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? path : std::string();
}

void Rewrite(const std::string& path, const std::function<void(TiffSurgery&)>& damage) {
    const std::string text = ReadWhole(path);
    TiffSurgery t(std::vector<uint8_t>(text.begin(), text.end()));
    damage(t);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(t.Bytes().data()), static_cast<std::streamsize>(t.Bytes().size()));
}

// The dock at a fixed size, shown offscreen, with page 1 of `path` decoded.
struct ShownDock {
    explicit ShownDock(const std::string& path) {
        dock.resize(420, 260);
        dock.show();
        QSignalSpy shown(&dock, &ui::PictureDock::pictureShown);
        const std::string bytes = ReadWhole(path);
        dock.ShowImage(path, bytes.empty() ? 0 : TiffSurgery(std::vector<uint8_t>(bytes.begin(), bytes.end())).FirstIfd());
        ok = shown.wait(10000);
        view = dock.View();
        image = view->grab().toImage();
    }
    ui::PictureDock dock;
    ui::PictureView* view = nullptr;
    QImage image;
    bool ok = false;
};

// The centre of the picture's pixel (x, y) within the view.
QPoint Centre(const ui::PictureView& view, int x, int y) {
    const QRect r = view.PictureRect();
    return {r.x() + (2 * x + 1) * r.width() / 8, r.y() + (2 * y + 1) * r.height() / 4};
}

bool IsFailureRed(QColor c) { return c.red() > 180 && c.green() < 60 && c.blue() < 60; }

}  // namespace

TEST(PictureDock, ShowsTheKnownPixelsOfAPage) {
    ScratchFolder dir;
    const std::string path = KnownImage(dir);
    if (path.empty()) GTEST_SKIP() << "ImageMagick's convert is missing";
    ShownDock d(path);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(d.view->Message().isEmpty()) << d.view->Message().toStdString();
    EXPECT_EQ(d.view->Shown().width, 4);
    EXPECT_EQ(d.view->Shown().height, 2);
    const QRect r = d.view->PictureRect();
    EXPECT_EQ(r.width(), 2 * r.height());  // the aspect kept
    EXPECT_GE(r.width(), 200);             // scaled up to the dock
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const QColor got = d.image.pixelColor(Centre(*d.view, x, y));
            EXPECT_EQ(got.name().toStdString(), kColours[y][x].name().toStdString()) << "pixel " << x << ", " << y;
        }
    // No strip failed, so nothing is outlined.
    for (int x = 0; x < d.image.width(); ++x)
        for (int y = 0; y < d.image.height(); ++y) ASSERT_FALSE(IsFailureRed(d.image.pixelColor(x, y))) << x << "," << y;
    // A name that is not UTF-8 is opened by its bytes, as the list opens it.
    const std::string latin1 = dir / "b\xE4" "d.tif";
    std::filesystem::copy_file(path, latin1);
    ShownDock named(latin1);
    ASSERT_TRUE(named.ok);
    EXPECT_TRUE(named.view->Message().isEmpty()) << named.view->Message().toStdString();
    EXPECT_EQ(named.image, d.image);
}

TEST(PictureDock, OutlinesABrokenStripAndNamesTheStripClicked) {
    ScratchFolder dir;
    const std::string path = KnownImage(dir);
    if (path.empty()) GTEST_SKIP() << "ImageMagick's convert is missing";
    Rewrite(path, [](TiffSurgery& t) { t.Scramble(1, 3); });
    ShownDock d(path);
    ASSERT_TRUE(d.ok);
    const Picture& p = d.view->Shown();
    ASSERT_EQ(p.BlockCount(), 2u);
    EXPECT_FALSE(BlockOf(p, 0).failed);
    ASSERT_TRUE(BlockOf(p, 1).failed);
    EXPECT_NE(BlockOf(p, 1).failure.find("Using code not yet in table"), std::string::npos) << BlockOf(p, 1).failure;
    // The lower half's edge is red, the upper half's is not.
    const QRect r = d.view->PictureRect();
    const int middle = r.x() + r.width() / 2;
    EXPECT_TRUE(IsFailureRed(d.image.pixelColor(middle, r.bottom() - 1)));
    EXPECT_TRUE(IsFailureRed(d.image.pixelColor(r.left() + 1, r.y() + 3 * r.height() / 4)));
    EXPECT_FALSE(IsFailureRed(d.image.pixelColor(middle, r.top() + 1)));
    EXPECT_FALSE(IsFailureRed(d.image.pixelColor(r.left() + 1, r.y() + r.height() / 4)));
    // A click on either row names its strip; one beside the picture names none.
    QSignalSpy clicked(&d.dock, &ui::PictureDock::blockClicked);
    QTest::mouseClick(d.view, Qt::LeftButton, {}, Centre(*d.view, 2, 1));
    QTest::mouseClick(d.view, Qt::LeftButton, {}, Centre(*d.view, 0, 0));
    QTest::mouseClick(d.view, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked[0][0].toLongLong(), 1);
    EXPECT_EQ(clicked[1][0].toLongLong(), 0);
}

TEST(PictureDock, SaysWhyAPageCannotBeShown) {
    ScratchFolder dir;
    const std::string path = KnownImage(dir);
    if (path.empty()) GTEST_SKIP() << "ImageMagick's convert is missing";
    Rewrite(path, [](TiffSurgery& t) { t.Set(tag::kPhotometricInterpretation, 32844); });  // LogL on 8-bit RGB data
    ShownDock d(path);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(d.view->PictureRect().isEmpty());
    EXPECT_EQ(d.view->Message().left(28).toStdString(), "This page cannot be shown: l") << d.view->Message().toStdString();
    ShownDock missing(dir / "no such file.tif");
    ASSERT_TRUE(missing.ok);
    EXPECT_TRUE(missing.view->Message().startsWith("This page cannot be shown: ")) << missing.view->Message().toStdString();
}

// A picture scaled down for a small dock is decoded again, sharper, once the
// dock has grown well past it; the picture stays in sight meanwhile.
TEST(PictureDock, DecodesAgainForALargerDock) {
    ScratchFolder dir;
    const std::string path = dir / "large.tif";
    if (std::system(("convert -size 2400x1600 plasma:fractal -depth 8 -compress lzw '" + path + "' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "ImageMagick's convert is missing";
    ShownDock d(path);
    ASSERT_TRUE(d.ok);
    const int small = d.view->Shown().width;
    ASSERT_LT(small, 600);
    QSignalSpy shown(&d.dock, &ui::PictureDock::pictureShown);
    d.dock.resize(1400, 1000);
    EXPECT_TRUE(d.view->Message().isEmpty());  // the old picture shown until the new one comes
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_GT(d.view->Shown().width, 2 * small);
    // Grown by less than a quarter, it is not decoded again.
    d.dock.resize(1450, 1030);
    EXPECT_FALSE(shown.wait(800));
}
