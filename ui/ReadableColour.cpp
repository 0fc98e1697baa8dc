#include "ui/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace brellix::ui {
namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

QColor Mixed(const QColor& from, const QColor& to, double share) {
    auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double wanted) {
    if (ContrastRatio(colour, background) >= wanted) return colour;
    const QColor white(Qt::white), black(Qt::black);
    const QColor toward = ContrastRatio(white, background) >= ContrastRatio(black, background) ? white : black;
    constexpr int kSteps = 20;
    for (int step = 1; step < kSteps; ++step) {
        const QColor mixed = Mixed(colour, toward, static_cast<double>(step) / kSteps);
        if (ContrastRatio(mixed, background) >= wanted) return mixed;
    }
    return toward;
}

}  // namespace brellix::ui
