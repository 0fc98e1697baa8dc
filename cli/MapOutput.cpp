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

void WriteJson(const std::string& name, uint64_t size, const std::vector<ByteRange>& ranges, OutputBuffer& out,
               bool lineEnd) {
    std::string& text = out.Text();
    AppendJsonFileHead(text, name);
    text += ", \"size\": ";
    text += UnsignedChars(size).View();
    text += ", \"ranges\": [";
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const ByteRange& r = ranges[i];
        text += i == 0 ? "{\"start\": " : ", {\"start\": ";
        text += UnsignedChars(r.start).View();
        text += ", \"end\": ";
        text += UnsignedChars(r.end).View();
        text += ", \"kind\": \"";
        text += RangeKindName(r.kind);
        text += "\", \"ifd\": ";
        text += r.ifd ? std::string(UnsignedChars(*r.ifd).View()) : "null";
        text += ", \"tag\": ";
        text += r.tag ? std::string(UnsignedChars(*r.tag).View()) : "null";
        text += '}';
        out.Checkpoint();
    }
    text += "]}";
    if (lineEnd) text += '\n';
}

void WriteTable(const std::vector<ByteRange>& ranges, OutputBuffer& out) {
    constexpr std::array<const char*, 6> kCaptions = {"Start", "End", "Length", "Kind", "IFD", "Tag"};
    constexpr std::array<bool, 6> kRight = {true, true, true, false, true, true};
    const auto cells = [](const ByteRange& r) {
        return std::array<std::string, 6>{std::string(UnsignedChars(r.start).View()), std::string(UnsignedChars(r.end).View()),
                                          std::string(UnsignedChars(r.end - r.start).View()), RangeKindName(r.kind),
                                          r.ifd ? std::string(UnsignedChars(*r.ifd).View()) : "",
                                          r.tag ? std::string(UnsignedChars(*r.tag).View()) : ""};
    };
    std::array<std::size_t, 6> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::char_traits<char>::length(kCaptions[c]);
    for (const ByteRange& r : ranges) {
        const auto row = cells(r);
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    const auto line = [&](const std::array<std::string, 6>& row) {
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
    std::array<std::string, 6> captions, rules;
    for (std::size_t c = 0; c < captions.size(); ++c) {
        captions[c] = kCaptions[c];
        rules[c] = std::string(widths[c], '-');
    }
    line(captions);
    line(rules);
    for (const ByteRange& r : ranges) line(cells(r));
}

}  // namespace

std::optional<FileProblem> WriteMap(const std::string& name, ByteSource& source, const DumpOptions& options,
                                    OutputBuffer& out, bool inJsonArray) {
    const auto structure = ReadFileStructure(source);
    if (!structure) return NotTiff(source);
    const std::vector<ByteRange> ranges = MapFile(source, *structure);
    if (SourceShrank(source)) return FileProblem{"changed", "the file shrank while it was read; its map is left out"};
    if (options.AnyJson()) WriteJson(name, structure->size, ranges, out, !inJsonArray);
    else WriteTable(ranges, out);
    return std::nullopt;
}

}  // namespace brellix::cli
