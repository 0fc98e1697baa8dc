#include "report/CellFit.h"

#include <vector>

#include "tiff/listing/DisplayText.h"

namespace brellix::report {

std::string FitCellText(ReportCanvas& canvas, std::string text, int width) {
    if (text.empty() || canvas.InkWidth(text) <= width) return text;
    const std::vector<std::size_t> starts = Utf8CharacterStarts(text);
    const auto shortened = [&](std::size_t characters) {
        return text.substr(0, characters < starts.size() ? starts[characters] : text.size()).append(kCutMark);
    };
    // The most characters that fit with the mark; none at all when even one does not.
    std::size_t fit = 0, over = starts.size();
    while (over - fit > 1) {
        const std::size_t mid = fit + (over - fit) / 2;
        if (canvas.InkWidth(shortened(mid)) <= width) fit = mid;
        else over = mid;
    }
    return shortened(fit);
}

}  // namespace brellix::report
