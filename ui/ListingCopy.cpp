#include "ui/ListingCopy.h"

#include "tiff/listing/DisplayText.h"
#include "tiff/listing/ListingView.h"

namespace brellix::ui {
namespace {

// A shown cell never holds a tab or a line end: control characters are written out.
void AppendRow(std::string& out, const ListingRow& row) {
    for (int column = 0; column < kColumnCount; ++column) {
        if (column > 0) out += '\t';
        const std::size_t start = out.size();
        AppendRowCellDisplay(out, row, column);
        if (column == kTagInfo + 1)
            while (out.size() > start && out.back() == ' ') out.pop_back();
    }
    out += '\n';
}

}  // namespace

std::string RowsText(const std::vector<ListingRow>& rows, const std::vector<int>& which) {
    std::string text;
    for (const int row : which) AppendRow(text, rows.at(static_cast<std::size_t>(row)));
    return text;
}

std::string RowsText(const std::vector<ListingRow>& rows) {
    std::string text;
    for (const ListingRow& row : rows) AppendRow(text, row);
    return text;
}

}  // namespace brellix::ui
