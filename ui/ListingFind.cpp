#include "ui/ListingFind.h"

#include <string>

#include "tiff/listing/DisplayText.h"
#include "tiff/listing/ListingView.h"

namespace brellix::ui {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The columns searched: the window's columns of the tag number, label and value.
constexpr int kSearchedColumns[] = {kTagNr + 1, kTagInfo + 1, kValue + 1};

}  // namespace

int FindRow(const std::vector<ListingRow>& rows, std::string_view text, int after) {
    if (text.empty() || rows.empty()) return -1;
    std::string needle(text);
    for (char& c : needle) c = Lower(c);
    std::string cell;
    const int count = static_cast<int>(rows.size());
    const int start = after < -1 || after >= count ? -1 : after;
    for (int step = 1; step <= count; ++step) {
        const int row = (start + step) % count;
        for (const int column : kSearchedColumns) {
            cell.clear();
            AppendRowCellDisplay(cell, rows[static_cast<std::size_t>(row)], column);
            if (cell.size() < needle.size()) continue;
            for (char& c : cell) c = Lower(c);
            if (cell.find(needle) != std::string::npos) return row;
        }
    }
    return -1;
}

}  // namespace brellix::ui
