#include "cli/MapOutput.h"

#include <algorithm>
#include <array>

#include "cli/CellText.h"
#include "cli/DumpListing.h"
#include "cli/InputFile.h"
#include "cli/JsonListingView.h"
#include "tiff/facts/map/ByteMap.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

bool IsBlock(const ByteRange& r) { return r.kind == RangeKind::Strip || r.kind == RangeKind::Tile; }

void WriteJson(const std::string& name, const FileStructure& structure, OutputBuffer& out, bool lineEnd) {
    std::string& text = out.Text();
    AppendJsonFileHead(text, name);
    text += ", \"size\": ";
    text += UnsignedChars(structure.size).View();
    text += structure.rangesCut ? ", \"complete\": false" : ", \"complete\": true";
    text += ", \"ranges\": [";
    bool first = true;
    ForEachMapRange(structure, [&](const ByteRange& r) {
        text += first ? "{\"start\": " : ", {\"start\": ";
        first = false;
        text += UnsignedChars(r.start).View();
        text += ", \"end\": ";
        text += UnsignedChars(r.end).View();
        text += ", \"kind\": \"";
        text += RangeKindName(r.kind);
        text += "\", \"ifd\": ";
        text += r.ifd ? std::string(UnsignedChars(*r.ifd).View()) : "null";
        text += ", \"tag\": ";
        text += r.tag ? std::string(UnsignedChars(*r.tag).View()) : "null";
        if (r.kind != RangeKind::Unused) {
            text += ", \"claims\": ";
            text += UnsignedChars(r.claims).View();
        }
        if (IsBlock(r)) {
            text += ", \"first\": ";
            text += UnsignedChars(r.first).View();
            text += ", \"blocks\": ";
            text += UnsignedChars(r.blocks).View();
        }
        text += '}';
        out.Checkpoint();
    });
    text += "]}";
    if (lineEnd) text += '\n';
}

void WriteTable(const FileStructure& structure, OutputBuffer& out) {
    constexpr std::array<const char*, 8> kCaptions = {"Start", "End", "Length", "Kind", "IFD", "Tag", "Blocks", "Claims"};
    constexpr std::array<bool, 8> kRight = {true, true, true, false, true, true, true, true};
    const auto cells = [](const ByteRange& r) {
        // A run of blocks is "first-last"; claims are shown where bytes are claimed more than once.
        std::string blocks;
        if (IsBlock(r)) {
            blocks = UnsignedChars(r.first).View();
            if (r.blocks > 1) blocks.append("-").append(UnsignedChars(r.first + r.blocks - 1).View());
        }
        return std::array<std::string, 8>{std::string(UnsignedChars(r.start).View()), std::string(UnsignedChars(r.end).View()),
                                          std::string(UnsignedChars(r.end - r.start).View()), RangeKindName(r.kind),
                                          r.ifd ? std::string(UnsignedChars(*r.ifd).View()) : "",
                                          r.tag ? std::string(UnsignedChars(*r.tag).View()) : "", blocks,
                                          r.claims > 1 ? std::string(UnsignedChars(r.claims).View()) : ""};
    };
    std::array<std::size_t, 8> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::char_traits<char>::length(kCaptions[c]);
    ForEachMapRange(structure, [&](const ByteRange& r) {
        const auto row = cells(r);
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    });
    const auto line = [&](const std::array<std::string, 8>& row) {
        std::string& text = out.Text();
        const std::size_t start = text.size();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += "  ";
            const std::size_t pad = widths[c] - row[c].size();
            if (kRight[c]) text.append(pad, ' ');
            text += row[c];
            if (!kRight[c]) text.append(pad, ' ');
        }
        while (text.size() > start && text.back() == ' ') text.pop_back();
        text += '\n';
        out.Checkpoint();
    };
    std::array<std::string, 8> captions, rules;
    for (std::size_t c = 0; c < captions.size(); ++c) {
        captions[c] = kCaptions[c];
        rules[c] = std::string(widths[c], '-');
    }
    line(captions);
    line(rules);
    ForEachMapRange(structure, [&](const ByteRange& r) { line(cells(r)); });
}

}  // namespace

std::optional<FileProblem> WriteMap(const std::string& name, ByteSource& source, const DumpOptions& options,
                                    OutputBuffer& out, bool inJsonArray) {
    const auto structure = ReadFileStructure(source);
    if (!structure) return NotTiff(source);
    if (SourceShrank(source)) return FileProblem{"changed", "the file shrank while it was read; its map is left out"};
    if (options.AnyJson()) WriteJson(name, *structure, out, !inJsonArray);
    else WriteTable(*structure, out);
    return std::nullopt;
}

}  // namespace brellix::cli
