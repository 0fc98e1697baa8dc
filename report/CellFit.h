#pragma once
// Shortening a cell text to its column, so that a cut text never looks whole.

#include <string>

#include "report/ReportCanvas.h"

namespace brellix::report {

// The UTF-8 text as it fits `width` pixels in the canvas's current font: the
// whole text when its marks lie within the width (then nothing of it is
// clipped), otherwise its longest start (whole characters) that fits with
// "…" after it, or "…" alone when no character does.
std::string FitCellText(ReportCanvas& canvas, std::string text, int width);

}  // namespace brellix::report
