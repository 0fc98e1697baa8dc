#include "ui/DockColours.h"

#include "ui/ReadableColour.h"

namespace brellix::ui {
namespace {

QColor Mixed(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

LitColours Lit(const QColor& fill, const QColor& text) { return {fill, ReadableOn(text, fill, kLeastContrast)}; }

// The hue each kind of range starts from, before it is made to stand out on the window.
QColor MapHue(RangeKind kind) {
    switch (kind) {
        case RangeKind::Header: return QColor(0x44, 0x44, 0x44);
        case RangeKind::Ifd: return QColor(0x1F, 0x5F, 0xBF);
        case RangeKind::Value: return QColor(0x2E, 0x8B, 0x4A);
        case RangeKind::Strip: return QColor(0xA0, 0x80, 0x30);
        case RangeKind::Tile: return QColor(0x90, 0x60, 0xB0);
        case RangeKind::Jpeg: return QColor(0xB0, 0x60, 0x20);
        case RangeKind::Unused: return QColor(0x80, 0x80, 0x80);
    }
    return QColor(0x80, 0x80, 0x80);
}

}  // namespace

LitColours LitColoursOf(LightKind kind, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base), highlight = palette.color(QPalette::Highlight);
    switch (kind) {
        case LightKind::Entry: return Lit(Mixed(base, highlight, 0.55), palette.color(QPalette::Text));
        case LightKind::Value: return Lit(Mixed(base, highlight, 0.25), palette.color(QPalette::Text));
        case LightKind::Cursor: return Lit(highlight, palette.color(QPalette::HighlightedText));
    }
    return Lit(base, palette.color(QPalette::Text));
}

QColor SeverityColour(Severity severity, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    switch (severity) {
        case Severity::Error: return ReadableOn(QColor(0xC0, 0x20, 0x10), base, kLeastContrast);
        case Severity::Warning: return ReadableOn(QColor(0x9A, 0x5A, 0x00), base, kLeastContrast);
        case Severity::Info: break;
    }
    return ReadableOn(palette.color(QPalette::Text), base, kLeastContrast);
}

QColor ProblemMarkColour(const QPalette& palette) {
    return ReadableOn(QColor(0xD0, 0x30, 0x20), palette.color(QPalette::Base), kLeastContrast);
}

QColor MapColour(RangeKind kind, const QPalette& palette) {
    return ReadableOn(MapHue(kind), palette.color(QPalette::Window), kLeastContrast);
}

QColor MapOverlapColour(const QPalette& palette) {
    return ReadableOn(QColor(0xE0, 0x20, 0x20), palette.color(QPalette::Window), kLeastContrast);
}

QColor MapMarkerColour(const QPalette& palette) {
    return ReadableOn(palette.color(QPalette::WindowText), palette.color(QPalette::Window), kLeastContrast);
}

}  // namespace brellix::ui
