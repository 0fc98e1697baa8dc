// The structure check of the model's byte ranges: directories, values, image
// data and JPEG data that lie over one another or over the header, and the
// bytes that more than one part claims. These are exactly the overlaps the
// byte map draws, by the same rule.
#include <algorithm>

#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {
namespace {

constexpr const char* kRule = "TIFF 6.0, p. 15";

bool IsBlock(RangeKind kind) { return kind == RangeKind::Strip || kind == RangeKind::Tile; }

std::string Bytes(const ByteRange& r) { return "bytes " + GroupedNumber(r.start) + "-" + GroupedNumber(r.end - 1); }

uint64_t EntryNumber(const Context& c, const ByteRange& r) {
    const uint64_t first = c.layout.EntryPosition(c.Offset(static_cast<std::size_t>(r.directory)), 0);
    return r.entry < first ? 0 : (r.entry - first) / c.layout.EntrySize() + 1;
}

// "strip 3", "tiles 0-15": the blocks a range holds, numbered from 0.
std::string BlocksName(const ByteRange& r) {
    const std::string kind = r.kind == RangeKind::Tile ? "tile" : "strip";
    if (r.blocks <= 1 || r.claims == r.blocks) return kind + " " + GroupedNumber(r.first);
    return kind + "s " + GroupedNumber(r.first) + "-" + GroupedNumber(r.first + r.blocks - 1);
}

std::string What(const Context& c, const ByteRange& r) {
    const std::string of = r.directory >= 0 ? " of " + IfdName(c.Offset(static_cast<std::size_t>(r.directory))) : "";
    switch (r.kind) {
        case RangeKind::Header: return "the file header";
        case RangeKind::Ifd: return IfdName(r.start);
        case RangeKind::Value: return "the value of " + EntryName(EntryNumber(c, r), r.tag.value_or(0)) + of;
        case RangeKind::Strip:
        case RangeKind::Tile: return BlocksName(r) + of;
        case RangeKind::Jpeg: return "the JPEG data" + of;
        case RangeKind::Unused: break;
    }
    return "";
}

bool IsStructure(RangeKind kind) { return kind == RangeKind::Header || kind == RangeKind::Ifd; }

// Old-style JPEG images point their strips into their own JPEG interchange data.
bool InOwnJpeg(const ByteRange& block, const ByteRange& jpeg) {
    return jpeg.kind == RangeKind::Jpeg && IsBlock(block.kind) && block.directory == jpeg.directory &&
           block.start >= jpeg.start && block.end <= jpeg.end;
}

void ReportOverlap(Context& c, const ByteRange& earlier, const ByteRange& later) {
    // A directory's own fault is reported with the directory (ifd-overlaps-header), and a block's with the block.
    if (IsStructure(earlier.kind) && IsStructure(later.kind)) {
        if (earlier.kind == RangeKind::Header || later.kind == RangeKind::Header) return;
        c.Report(static_cast<std::size_t>(later.directory), Phase::Directory, 0, "ifd-overlap", Severity::Error,
                 later.start, std::nullopt, What(c, later) + " (" + Bytes(later) + ") overlaps " + What(c, earlier),
                 "TIFF 6.0, p. 14", "directories that overlap");
        return;
    }
    const ByteRange& mine = IsStructure(later.kind)                          ? earlier
                            : IsStructure(earlier.kind)                      ? later
                            : IsBlock(earlier.kind) && !IsBlock(later.kind) ? earlier
                                                                             : later;
    const ByteRange& other = &mine == &later ? earlier : later;
    if (InOwnJpeg(mine, other) || InOwnJpeg(other, mine)) return;
    const std::size_t d = static_cast<std::size_t>(mine.directory);
    const bool overStructure = IsStructure(other.kind);
    const std::string text = What(c, mine) + " (" + Bytes(mine) + ") overlaps " + What(c, other);
    switch (mine.kind) {
        case RangeKind::Value:
            c.Report(d, Phase::Entries, EntryNumber(c, mine), "value-overlap",
                     overStructure ? Severity::Error : Severity::Warning, mine.start, mine.tag, text, kRule,
                     "values that overlap");
            return;
        case RangeKind::Strip:
        case RangeKind::Tile: {
            const bool tiled = mine.kind == RangeKind::Tile;
            const char* rule = tiled ? "TIFF 6.0, p. 68" : "TIFF 6.0, p. 40";
            if (overStructure)
                c.Report(d, Phase::Image, mine.first, tiled ? "tile-overlaps-ifd" : "strip-overlaps-ifd", Severity::Error,
                         mine.start, mine.tag, text, rule, tiled ? "tiles over directories" : "strips over directories");
            else
                c.Report(d, Phase::Image, mine.first, tiled ? "tile-overlap" : "strip-overlap", Severity::Warning,
                         mine.start, mine.tag, text + "; the bytes cannot be both", rule,
                         tiled ? "tiles over other data" : "strips over other data");
            return;
        }
        case RangeKind::Jpeg:
            c.Report(d, Phase::Image, 0, "jpeg-overlap", overStructure ? Severity::Error : Severity::Warning, mine.start,
                     mine.tag, text, "TIFF 6.0, p. 95", "JPEG data over other data");
            return;
        default: return;
    }
}

// Bytes more than one part claims as the same kind: shared on purpose, as a
// rule, so they are told but are no fault.
void ReportShared(Context& c, const ByteRange& r) {
    if (r.claims < 2 || r.directory < 0) return;
    const std::size_t d = static_cast<std::size_t>(r.directory);
    const std::string times = GroupedNumber(r.claims) + " times";
    if (r.kind == RangeKind::Value) {
        c.Report(d, Phase::Entries, EntryNumber(c, r), "value-overlap", Severity::Info, r.start, r.tag,
                 What(c, r) + " (" + Bytes(r) + ") is claimed " + times + ": other entries name the very same bytes",
                 kRule, "values that overlap");
    } else if (IsBlock(r.kind)) {
        const bool tiled = r.kind == RangeKind::Tile;
        c.Report(d, Phase::Image, r.first, tiled ? "tile-shared" : "strip-shared", Severity::Info, r.start, r.tag,
                 What(c, r) + " (" + Bytes(r) + ") is claimed " + times +
                     ": other " + (tiled ? "tiles" : "strips") + ", of this image or another, name the very same bytes",
                 tiled ? "TIFF 6.0, p. 68" : "TIFF 6.0, p. 40", tiled ? "tiles claimed again" : "strips claimed again");
    }
}

}  // namespace

void CheckOverlaps(Context& c) {
    const FileStructure& s = c.s;
    for (const RangeOverlap& o : s.overlaps) ReportOverlap(c, s.ranges[o.earlier], s.ranges[o.later]);
    for (const ByteRange& r : s.ranges) ReportShared(c, r);
    if (s.rangesCut || s.overlapsCut)
        c.Report(0, Phase::Directory, 2, "check-limit", Severity::Info, c.Offset(0), std::nullopt,
                 s.rangesCut ? "the file's structure claims more than " + GroupedNumber(s.ranges.size()) +
                                   " ranges of bytes; overlaps among those beyond are not looked for"
                             : "more than " + GroupedNumber(kMaxOverlaps) + " overlaps; those beyond are not listed",
                 "", "limits reached");
}

}  // namespace brellix::check
