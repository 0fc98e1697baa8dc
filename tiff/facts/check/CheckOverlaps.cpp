// The structure check of byte ranges: values, directories and image data
// that lie over one another or over the header.
#include <algorithm>

#include "tiff/facts/check/CheckContext.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/check/StructureCheck.h"

namespace brellix::check {
namespace {

constexpr const char* kRule = "TIFF 6.0, p. 15";

std::string Bytes(const Range& r) { return "bytes " + GroupedNumber(r.start) + "-" + GroupedNumber(r.end - 1); }

std::string What(const Context& c, const Range& r) {
    switch (r.kind) {
        case RangeKind::Header: return "the file header";
        case RangeKind::Directory: return IfdName(c.Offset(r.directory));
        case RangeKind::Value:
            return "the value of " + EntryName(r.item, r.tag) + " of " + IfdName(c.Offset(r.directory));
        case RangeKind::Block: return std::string(r.tiled ? "tile " : "strip ") + GroupedNumber(r.item + 1u);
    }
    return "";
}

bool SameBytes(const Range& a, const Range& b) { return a.start == b.start && a.end == b.end; }

}  // namespace

void ReportOverlap(Context& c, const Range& mine, const Range& other) {
    if (mine.kind == RangeKind::Block) {
        c.Report(mine.directory, Phase::Image, 0, mine.tiled ? "tile-overlaps-ifd" : "strip-overlaps-ifd",
                 Severity::Error, mine.start, mine.tag,
                 What(c, mine) + " (" + Bytes(mine) + ") overlaps " + What(c, other),
                 mine.tiled ? "TIFF 6.0, p. 68" : "TIFF 6.0, p. 40",
                 mine.tiled ? "tiles over directories" : "strips over directories");
        return;
    }
    const bool shared = other.kind == RangeKind::Value && SameBytes(mine, other);
    const Severity severity = other.kind != RangeKind::Value ? Severity::Error
                              : shared                        ? Severity::Info
                                                              : Severity::Warning;
    c.Report(mine.directory, Phase::Entries, mine.item, "value-overlap", severity, mine.start, mine.tag,
             EntryName(mine.item, mine.tag) + ": its value (" + Bytes(mine) + ") " +
                 (shared ? "is the same bytes as " : "overlaps ") + What(c, other),
             kRule, "values that overlap");
}

void CheckOverlaps(Context& c) {
    // Directories over one another: each against the one before it that reaches furthest.
    for (std::size_t k = 1; k < c.structure.size(); ++k) {
        const Range& r = c.structure[k];
        const Range& before = c.structure[c.furthest[k - 1]];
        if (r.kind != RangeKind::Directory || before.end <= r.start) continue;
        if (before.kind == RangeKind::Header) continue;  // reported as ifd-overlaps-header
        c.Report(r.directory, Phase::Directory, 0, "ifd-overlap", Severity::Error, r.start, std::nullopt,
                 IfdName(r.start) + " (" + Bytes(r) + ") overlaps " + What(c, before), "TIFF 6.0, p. 14",
                 "directories that overlap");
    }
    // Values over one another: each against the one before it that reaches furthest.
    if (c.rangesFull)
        c.Report(0, Phase::Directory, 2, "check-limit", Severity::Info, c.Offset(0), std::nullopt,
                 "the file has more than " + GroupedNumber(kMaxRangesKept) +
                     " values outside their entries; overlaps among them are looked for among the first",
                 "", "limits reached");
    std::vector<Range>& values = c.ranges;
    std::sort(values.begin(), values.end(),
              [](const Range& a, const Range& b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
    std::size_t reach = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[reach].end > values[i].start) ReportOverlap(c, values[i], values[reach]);
        if (values[i].end > values[reach].end) reach = i;
    }
}

}  // namespace brellix::check
