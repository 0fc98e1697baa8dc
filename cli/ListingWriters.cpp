#include "cli/ListingWriters.h"

#include <algorithm>

#include "cli/CellText.h"
#include "tiff/DisplayText.h"

namespace brellix::cli {
namespace {

void AppendButton(std::string& out, const char* name, const ButtonState& b) {
    out += '"';
    out += name;
    out += "\": {\"enabled\": ";
    out += b.enabled ? "true" : "false";
    out += ", \"image\": ";
    out += std::to_string(b.imageIndex);
    out += '}';
}

bool RightAligned(int column) { return kColumnRightAligned[column]; }

// Cells longer than this do not widen their column for the other rows.
constexpr std::size_t kMaxAlignedWidth = 48;

}  // namespace

void JsonListingWriter::Begin(std::string& out, const TiffDocument& document) {
    out += "{\"file\": ";
    AppendJsonPath(out, document.FileName());
    out += ", \"byteOrder\": ";
    AppendJsonString(out, document.ByteOrderText());
    out += ", \"pageCount\": " + std::to_string(document.PageCount());
    out += ", \"pageOffsets\": [";
    for (int k = 1; k <= document.PageCount(); ++k) {
        if (k > 1) out += ", ";
        out += std::to_string(document.PageOffsets()[static_cast<std::size_t>(k)]);
    }
    out += "], \"pages\": [";
    firstPage_ = true;
}

bool JsonListingWriter::Page(ChunkedOutput& output, const PageSnapshot& s) {
    std::string& out = output.Text();
    if (!firstPage_) out += ", ";
    firstPage_ = false;
    out += "{\"page\": " + std::to_string(s.page) + ", \"status\": [";
    for (std::size_t k = 0; k < s.status.size(); ++k) {
        if (k > 0) out += ", ";
        if (k == 0) AppendJsonPath(out, s.status[k]);  // panel 0 names the file
        else AppendJsonString(out, s.status[k]);
    }
    out += "], ";
    AppendButton(out, "previous", s.previous);
    out += ", ";
    AppendButton(out, "next", s.next);
    out += ", \"rows\": [";
    for (std::size_t r = 0; r < s.rows.size(); ++r) {
        const ListingRow& row = s.rows[r];
        if (r > 0) out += ", ";
        out += '[';
        AppendJsonCell(out, row, 0);
        for (int k = 0; k < row.SubItemCount(); ++k) {
            out += ", ";
            AppendJsonCell(out, row, k + 1);
        }
        out += ']';
        if (!output.Checkpoint()) return false;
    }
    out += "]}";
    return true;
}

void JsonListingWriter::End(std::string& out) { out += "]}\n"; }

void WritePageTable(std::string& out, const PageSnapshot& s, bool firstPage) {
    if (!firstPage) out += '\n';
    // Every cell as it will be printed, with its width on screen.
    struct Cell {
        std::string text;
        std::size_t width = 0;
    };
    std::vector<std::array<Cell, kColumnCount>> cells(s.rows.size());
    std::array<std::size_t, kColumnCount> columnWidth{};
    for (int c = 0; c < kColumnCount; ++c) columnWidth[c] = std::char_traits<char>::length(kColumnCaptions[c]);
    for (std::size_t r = 0; r < s.rows.size(); ++r) {
        const ListingRow& row = s.rows[r];
        for (int c = 0; c < kColumnCount; ++c) {
            Cell& cell = cells[r][c];
            cell.width = AppendRowCellDisplay(cell.text, row, c);
            if (cell.width <= kMaxAlignedWidth) columnWidth[c] = std::max(columnWidth[c], cell.width);
        }
    }
    auto appendLine = [&](const std::array<Cell, kColumnCount>& line) {
        const std::size_t start = out.size();
        for (int c = 0; c < kColumnCount; ++c) {
            const std::size_t pad = columnWidth[c] > line[c].width ? columnWidth[c] - line[c].width : 0;
            if (c > 0) out += "  ";
            if (RightAligned(c)) out.append(pad, ' ');
            out += line[c].text;
            if (!RightAligned(c)) out.append(pad, ' ');
        }
        while (out.size() > start && out.back() == ' ') out.pop_back();
        out += '\n';
    };
    std::array<Cell, kColumnCount> header, rule;
    for (int c = 0; c < kColumnCount; ++c) {
        header[c] = {kColumnCaptions[c], std::char_traits<char>::length(kColumnCaptions[c])};
        rule[c] = {std::string(columnWidth[c], '-'), columnWidth[c]};
    }
    appendLine(header);
    appendLine(rule);
    for (const auto& line : cells) appendLine(line);
    out += '\n';
    for (std::size_t k = 0; k < s.status.size(); ++k) {
        if (k == 0) AppendPathDisplay(out, s.status[k]);  // panel 0 names the file
        else AppendCellDisplay(out, s.status[k]);
        out += '\n';
    }
}

bool ChunkedOutput::Flush() {
    if (!file_) return true;
    const bool ok = text_.empty() || std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
    text_.clear();
    return ok && std::fflush(file_) == 0;
}

}  // namespace brellix::cli
