#pragma once
// The colours of the docks, made from the palette they are drawn with, so that
// they read in a light and a dark look alike: every text and every mark has a
// contrast of at least 4.5:1 with what it is drawn on.

#include <QColor>
#include <QPalette>

#include "tiff/facts/check/Finding.h"
#include "tiff/facts/map/ByteMap.h"

namespace brellix::ui {

// The least contrast of a dock's text or mark with its ground.
inline constexpr double kLeastContrast = 4.5;

// A lit cell: its fill, and its text's colour on that fill.
struct LitColours {
    QColor fill;
    QColor text;
};

// What the bytes view lights: the chosen entry's bytes, its values outside
// it, and the byte the cursor is on.
enum class LightKind { Entry, Value, Cursor };
LitColours LitColoursOf(LightKind kind, const QPalette& palette);

// A severity's text on the palette's base; the palette's text for info.
QColor SeverityColour(Severity severity, const QPalette& palette);

// The tree's mark of a directory with problems, on the palette's base.
QColor ProblemMarkColour(const QPalette& palette);

// The byte map's colour of a kind of range, of overlapping claims, and of the
// mark of the current byte, each on the palette's window colour.
QColor MapColour(RangeKind kind, const QPalette& palette);
QColor MapOverlapColour(const QPalette& palette);
QColor MapMarkerColour(const QPalette& palette);

}  // namespace brellix::ui
