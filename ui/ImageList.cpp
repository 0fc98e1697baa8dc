#include "ui/ImageList.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace brellix::ui {
namespace {

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 190);
const QColor kGreen(40, 150, 60);
const QColor kYellow(235, 190, 60);
const QColor kRed(200, 50, 40);
const QColor kPaper(250, 250, 245);

void Arrow(QPainter& p, bool right, const QColor& colour) {
    QPolygon shape;
    if (right) shape << QPoint(4, 3) << QPoint(12, 8) << QPoint(4, 13);
    else shape << QPoint(12, 3) << QPoint(4, 8) << QPoint(12, 13);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawPolygon(shape);
}

void Page(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(3, 1, 10, 14);
}

void Lines(QPainter& p, int from, int to) {
    p.setPen(QColor(120, 120, 120));
    for (int y = from; y <= to; y += 2) p.drawLine(5, y, 11, y);
}

void Text(QPainter& p, const QString& text, const QColor& colour) {
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

QPixmap Draw(int index) {
    QPixmap pixmap(ImageList::kSize, ImageList::kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (index) {
        case kOpenButtonPicture:
        case kOpenMenuPicture:
            p.setPen(kInk);
            p.setBrush(kYellow);
            p.drawRect(1, 5, 13, 9);
            p.setBrush(kYellow.lighter(120));
            p.drawPolygon(QPolygon() << QPoint(3, 8) << QPoint(15, 8) << QPoint(13, 14) << QPoint(1, 14));
            if (index == kOpenMenuPicture) Arrow(p, true, kGreen);
            break;
        case kSavePicture:
            p.setPen(kInk);
            p.setBrush(kBlue);
            p.drawRect(2, 2, 12, 12);
            p.setBrush(kPaper);
            p.drawRect(4, 2, 8, 5);
            break;
        case kMailPicture:
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawRect(1, 4, 14, 9);
            p.drawLine(1, 4, 8, 9);
            p.drawLine(15, 4, 8, 9);
            break;
        case kPrintPicture:
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawRect(4, 1, 8, 6);
            p.setBrush(QColor(170, 170, 170));
            p.drawRect(1, 6, 14, 6);
            p.setBrush(kPaper);
            p.drawRect(4, 10, 8, 5);
            break;
        case kInternetPicture: {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(kBlue.darker(130));
            p.setBrush(kBlue.lighter(150));
            p.drawEllipse(1, 1, 14, 14);
            p.drawLine(1, 8, 15, 8);
            p.drawEllipse(5, 1, 6, 14);
            break;
        }
        case kExportPicture:
            Page(p);
            Arrow(p, true, kGreen);
            break;
        case kViewerPicture:
            p.setPen(kInk);
            p.setBrush(QColor(120, 180, 230));
            p.drawRect(1, 2, 14, 11);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygon() << QPoint(2, 12) << QPoint(7, 6) << QPoint(11, 12));
            p.setBrush(kYellow);
            p.drawEllipse(10, 4, 3, 3);
            break;
        case kPreviousPicture:
            Arrow(p, false, kBlue);
            break;
        case kNextPicture:
            Arrow(p, true, kBlue);
            break;
        case kEditPicture:
            Page(p);
            Lines(p, 4, 8);
            p.setPen(QPen(kRed, 2));
            p.drawLine(6, 14, 14, 6);
            break;
        case kCalculatorPicture:
            p.setPen(kInk);
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(3, 1, 10, 14);
            p.setBrush(QColor(180, 220, 180));
            p.drawRect(5, 3, 6, 3);
            for (int y = 8; y <= 12; y += 2)
                for (int x = 5; x <= 10; x += 3) p.fillRect(x, y, 2, 1, kInk);
            break;
        case kHexPicture:
            Text(p, QStringLiteral("16"), kBlue);
            break;
        case kDecimalPicture:
            Text(p, QStringLiteral("10"), kGreen.darker(120));
            break;
        case kInfoPicture:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(kBlue);
            p.setBrush(kBlue);
            p.drawEllipse(1, 1, 14, 14);
            Text(p, QStringLiteral("i"), Qt::white);
            break;
        case kAboutPicture:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(kYellow.darker(150));
            p.setBrush(kYellow);
            p.drawEllipse(1, 1, 14, 14);
            Text(p, QStringLiteral("?"), kInk);
            break;
        case kExitPicture:
            p.setPen(kInk);
            p.setBrush(QColor(150, 100, 60));
            p.drawRect(4, 1, 8, 14);
            p.fillRect(10, 8, 1, 2, kYellow);
            break;
        case kSplitPicture:
            Page(p);
            p.setPen(QPen(kRed, 1, Qt::DashLine));
            p.drawLine(2, 8, 14, 8);
            break;
        case kCombinePicture:
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawRect(1, 1, 9, 11);
            p.drawRect(5, 4, 9, 11);
            break;
        default: {  // a page with a number, for pictures no command uses
            Page(p);
            Lines(p, 4, 12);
            break;
        }
    }
    return pixmap;
}

}  // namespace

QPixmap GreyedPicture(const QPixmap& picture) {
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 4);
        }
    }
    return QPixmap::fromImage(image);
}

ImageList::ImageList() {
    pictures_.reserve(kCount);
    for (int i = 0; i < kCount; ++i) pictures_.push_back(Draw(i));
    // The disabled pictures of the page and edit buttons.
    pictures_[kPreviousGreyPicture] = GreyedPicture(pictures_[kPreviousPicture]);
    pictures_[kNextGreyPicture] = GreyedPicture(pictures_[kNextPicture]);
    pictures_[kEditGreyPicture] = GreyedPicture(pictures_[kEditPicture]);
}

QIcon ImageList::Icon(int index) const {
    QIcon icon;
    const QPixmap& picture = Picture(index);
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(picture, QIcon::Disabled);
    icon.addPixmap(picture, QIcon::Active);
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

}  // namespace brellix::ui
