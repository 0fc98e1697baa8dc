#include "cli/MapOutput.h"

#include <algorithm>
#include <array>

#include "brellix/ByteMap.h"
#include "brellix/Error.h"
#include "brellix/File.h"
#include "cli/CellText.h"
#include "cli/JsonListingView.h"
#include "cli/LibrarySource.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

bool IsBlock(const api::ByteRange& r) { return r.kind() == api::RangeKind::Strip || r.kind() == api::RangeKind::Tile; }

// Calls visit(range) for each range of the map, in order.
template <typename Visit>
void ForEachRange(const api::ByteMap& map, Visit&& visit) {
    for (std::size_t i = 0; i < map.rangeCount(); ++i) visit(map.range(i));
}

void WriteJson(const std::string& name, const api::ByteMap& map, OutputBuffer& out, bool lineEnd) {
    std::string& text = out.Text();
    AppendJsonFileHead(text, name);
    text += ", \"size\": ";
    text += UnsignedChars(map.size()).View();
    text += map.complete() ? ", \"complete\": true" : ", \"complete\": false";
    text += ", \"ranges\": [";
    bool first = true;
    ForEachRange(map, [&](const api::ByteRange& r) {
        text += first ? "{\"start\": " : ", {\"start\": ";
        first = false;
        text += UnsignedChars(r.start()).View();
        text += ", \"end\": ";
        text += UnsignedChars(r.end()).View();
        text += ", \"kind\": \"";
        text += api::name(r.kind());
        text += "\", \"ifd\": ";
        text += r.ifd() ? std::string(UnsignedChars(*r.ifd()).View()) : "null";
        text += ", \"tag\": ";
        text += r.tag() ? std::string(UnsignedChars(*r.tag()).View()) : "null";
        if (r.kind() != api::RangeKind::Unused) {
            text += ", \"claims\": ";
            text += UnsignedChars(r.claims()).View();
        }
        if (IsBlock(r)) {
            text += ", \"first\": ";
            text += UnsignedChars(r.first()).View();
            text += ", \"blocks\": ";
            text += UnsignedChars(r.blocks()).View();
        }
        text += '}';
        out.Checkpoint();
    });
    text += "]}";
    if (lineEnd) text += '\n';
}

void WriteTable(const api::ByteMap& map, OutputBuffer& out) {
    constexpr std::array<const char*, 8> kCaptions = {"Start", "End", "Length", "Kind", "IFD", "Tag", "Blocks", "Claims"};
    constexpr std::array<bool, 8> kRight = {true, true, true, false, true, true, true, true};
    const auto cells = [](const api::ByteRange& r) {
        // A run of blocks is "first-last"; claims are shown where bytes are claimed more than once.
        std::string blocks;
        if (IsBlock(r)) {
            blocks = UnsignedChars(r.first()).View();
            if (r.blocks() > 1) blocks.append("-").append(UnsignedChars(r.first() + r.blocks() - 1).View());
        }
        return std::array<std::string, 8>{std::string(UnsignedChars(r.start()).View()), std::string(UnsignedChars(r.end()).View()),
                                          std::string(UnsignedChars(r.end() - r.start()).View()), api::name(r.kind()),
                                          r.ifd() ? std::string(UnsignedChars(*r.ifd()).View()) : "",
                                          r.tag() ? std::string(UnsignedChars(*r.tag()).View()) : "", blocks,
                                          r.claims() > 1 ? std::string(UnsignedChars(r.claims()).View()) : ""};
    };
    std::array<std::size_t, 8> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::char_traits<char>::length(kCaptions[c]);
    ForEachRange(map, [&](const api::ByteRange& r) {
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
    ForEachRange(map, [&](const api::ByteRange& r) { line(cells(r)); });
}

}  // namespace

std::optional<FileProblem> WriteMap(const std::string& name, ByteSource& source, const DumpOptions& options,
                                    OutputBuffer& out, bool inJsonArray) {
    std::optional<api::ByteMap> map;
    try {
        map = api::File::open(LibrarySource(source, name)).map();
    } catch (const api::Error& e) {
        // Not TIFF, or cut short; or shrunk while it was read, which leaves no map made from bytes that were not there.
        if (e.code() == api::ErrorCode::Changed)
            return FileProblem{"changed", "the file shrank while it was read; its map is left out"};
        return FileProblem{api::name(e.code()), e.what()};
    }
    if (options.AnyJson()) WriteJson(name, *map, out, !inJsonArray);
    else WriteTable(*map, out);
    return std::nullopt;
}

}  // namespace brellix::cli
