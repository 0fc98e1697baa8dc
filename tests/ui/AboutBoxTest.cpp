// The About box's blue labels on the palettes of light and dark desktops:
// the original blue where it can be read, a lighter one on a dark background.
#include <gtest/gtest.h>

#include <QLabel>

#include "tests/ui/DesktopPalette.h"
#include "ui/CaptionBar.h"
#include "ui/ReadableColour.h"
#include "ui/frmabout.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// What the dialog draws behind its labels, beside the first one.
QColor DrawnBackground(ui::TformAbout& about) {
    const QImage image = about.grab().toImage();
    return image.pixelColor(ui::TformAbout::kBorder + 4, ui::TformAbout::kBorder + ui::CaptionBar::Height() + 4);
}

// True when the label's text is drawn in its colour.
bool DrawnIn(QLabel* label, const QColor& colour) {
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) return true;
    return false;
}

}  // namespace

TEST(AboutBox, TheBlueLabelsCanBeReadOnLightAndDarkDesktops) {
    AppPalette palette;
    const struct {
        const char* desktop;
        QColor background, text;
        bool originalBlue;
    } desktops[] = {
        {"light", QColor(0xEF, 0xEF, 0xEF), Qt::black, true},
        {"classic grey", QColor(0xC0, 0xC0, 0xC0), Qt::black, true},
        {"white", Qt::white, Qt::black, true},
        {"dark", QColor(0x35, 0x35, 0x35), Qt::white, false},
        {"black", QColor(0x12, 0x12, 0x12), QColor(0xDD, 0xDD, 0xDD), false},
    };
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.desktop);
        palette.Set(Desktop(d.background, d.text));
        ui::TformAbout about(nullptr, QIcon(), [] {});
        const QColor drawn = DrawnBackground(about);
        ASSERT_EQ(drawn.rgb(), d.background.rgb());
        for (QLabel* label : {about.Label6, about.Label5}) {
            const QColor blue = label->palette().color(label->foregroundRole());
            if (d.originalBlue) {
                EXPECT_EQ(blue, QColor(Qt::blue));
            }
            EXPECT_GE(ui::ContrastRatio(blue, drawn), 4.5) << blue.name().toStdString();
            EXPECT_GT(blue.blue(), blue.red() + 40);  // still a blue
            EXPECT_EQ(blue.red(), blue.green());
            EXPECT_TRUE(DrawnIn(label, blue)) << label->objectName().toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));  // shown whole
        }
    }
}

TEST(AboutBox, TheBlueFollowsAChangeOfTheDesktopsPalette) {
    AppPalette palette;
    palette.Set(Desktop(QColor(0xEF, 0xEF, 0xEF), Qt::black));
    ui::TformAbout about(nullptr, QIcon(), [] {});
    about.show();
    EXPECT_EQ(about.Label5->palette().color(QPalette::WindowText), QColor(Qt::blue));
    palette.Set(Desktop(QColor(0x35, 0x35, 0x35), Qt::white));
    const QColor lighter = about.Label5->palette().color(QPalette::WindowText);
    EXPECT_GE(ui::ContrastRatio(lighter, QColor(0x35, 0x35, 0x35)), 4.5);
    palette.Set(Desktop(QColor(0xEF, 0xEF, 0xEF), Qt::black));
    EXPECT_EQ(about.Label5->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST(ReadableColour, TheLeastChangeThatReachesTheContrast) {
    const struct {
        QColor background;
        double wanted;
        QColor expected;
    } cases[] = {
        {Qt::white, 4.5, Qt::blue},                                 // 8.6 already
        {QColor(0xC0, 0xC0, 0xC0), 4.5, Qt::blue},                  // 4.7
        {QColor(0x35, 0x35, 0x35), 4.5, QColor(0x99, 0x99, 0xFF)},  // 0.60 of the way to white: 4.9 (0.55: 4.3)
        {QColor(0x80, 0x80, 0x80), 4.5, QColor(0x00, 0x00, 0x59)},  // 0.65 of the way to black: 4.6 (0.60: 4.46)
        {QColor(0x77, 0x77, 0x77), 7.0, Qt::black},                 // no mix reaches it: the end, 4.7
    };
    for (const auto& c : cases) {
        const QColor got = ui::ReadableOn(Qt::blue, c.background, c.wanted);
        EXPECT_EQ(got.name().toStdString(), c.expected.name().toStdString()) << c.background.name().toStdString();
    }
    EXPECT_NEAR(ui::ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ui::ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
}
