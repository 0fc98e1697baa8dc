#pragma once
// Text colours chosen by their contrast with what they are drawn on, as the
// contrast ratio of the Web Content Accessibility Guidelines measures it.

#include <QColor>

namespace brellix::ui {

// From 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// `colour` where it reaches `wanted` on `background`; otherwise `colour`
// mixed towards white or black (whichever stands out more on the background)
// by the least share that reaches it, or all the way when none does.
QColor ReadableOn(const QColor& colour, const QColor& background, double wanted = 4.5);

}  // namespace brellix::ui
