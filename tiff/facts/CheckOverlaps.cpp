// The structure check of byte ranges: values, directories and image data
// that lie over one another or over the header.
#include <algorithm>

#include "tiff/facts/CheckContext.h"
#include "tiff/facts/HeaderDiagnosis.h"
#include "tiff/facts/StructureCheck.h"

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

void ValueOverlaps(Context& c, const Range& value, const Range& other) {
    const bool shared = other.kind == RangeKind::Value && other.start == value.start && other.end == value.end;
    const Severity severity = other.kind != RangeKind::Value ? Severity::Error
                              : shared                        ? Severity::Info
                                                              : Severity::Warning;
    c.Report(value.directory, Phase::Entries, value.item, "value-overlap", severity, value.start, value.tag,
             EntryName(value.item, value.tag) + ": its value (" + Bytes(value) + ") " +
                 (shared ? "is the same bytes as " : "overlaps ") + What(c, other),
             kRule, "values that overlap");
}

void BlockOverlaps(Context& c, const Range& block, const Range& other) {
    c.Report(block.directory, Phase::Image, 0, block.tiled ? "tile-overlaps-ifd" : "strip-overlaps-ifd",
             Severity::Error, block.start, block.tag,
             What(c, block) + " (" + Bytes(block) + ") overlaps " + What(c, other),
             block.tiled ? "TIFF 6.0, p. 68" : "TIFF 6.0, p. 40",
             block.tiled ? "tiles over directories" : "strips over directories");
}

}  // namespace

void CheckOverlaps(Context& c) {
    if (c.rangesFull)
        c.Report(0, Phase::Directory, 2, "check-limit", Severity::Info, c.Offset(0), std::nullopt,
                 "the file has more than " + GroupedNumber(kMaxRangesKept) +
                     " directories, values and blocks; overlaps are looked for among the first of them",
                 "", "limits reached");
    std::vector<Range>& ranges = c.ranges;
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
    // For each kind, the range seen so far that reaches furthest: any range of
    // that kind which began before and overlaps the current one, this one does.
    std::array<std::optional<std::size_t>, 4> furthest;
    std::vector<bool> reported(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const Range& r = ranges[i];
        const auto over = [&](RangeKind kind) -> std::optional<std::size_t> {
            const auto& f = furthest[static_cast<std::size_t>(kind)];
            if (f && ranges[*f].end > r.start) return f;
            return std::nullopt;
        };
        const auto reportValue = [&](std::size_t value, const Range& other) {
            if (reported[value]) return;
            reported[value] = true;
            ValueOverlaps(c, ranges[value], other);
        };
        switch (r.kind) {
            case RangeKind::Value:
                if (auto o = over(RangeKind::Header)) reportValue(i, ranges[*o]);
                else if (auto o = over(RangeKind::Directory)) reportValue(i, ranges[*o]);
                else if (auto o = over(RangeKind::Value)) reportValue(i, ranges[*o]);
                break;
            case RangeKind::Directory:
                if (auto o = over(RangeKind::Directory); o && ranges[*o].start != r.start)
                    c.Report(r.directory, Phase::Directory, 0, "ifd-overlap", Severity::Error, r.start, std::nullopt,
                             IfdName(r.start) + " (" + Bytes(r) + ") overlaps " + What(c, ranges[*o]),
                             "TIFF 6.0, p. 14", "directories that overlap");
                if (auto o = over(RangeKind::Value)) reportValue(*o, r);
                if (auto o = over(RangeKind::Block)) BlockOverlaps(c, ranges[*o], r);
                break;
            case RangeKind::Block:
                if (auto o = over(RangeKind::Header)) BlockOverlaps(c, r, ranges[*o]);
                else if (auto o = over(RangeKind::Directory)) BlockOverlaps(c, r, ranges[*o]);
                break;
            case RangeKind::Header:  // what begins where the header does
                if (auto o = over(RangeKind::Value)) reportValue(*o, r);
                if (auto o = over(RangeKind::Block)) BlockOverlaps(c, ranges[*o], r);
                break;
        }
        auto& f = furthest[static_cast<std::size_t>(r.kind)];
        if (!f || r.end > ranges[*f].end) f = i;
    }
}

}  // namespace brellix::check
