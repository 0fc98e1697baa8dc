// The structure check of a directory's entries: their order, their types,
// and where their values lie.
#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {
namespace {

constexpr const char* kSortRule = "TIFF 6.0, p. 15";
constexpr const char* kTypeRule = "TIFF 6.0, p. 16";
constexpr const char* kValueRule = "TIFF 6.0, p. 15";

}  // namespace

void CheckEntries(Context& c, std::size_t d, DirectoryTags& tags) {
    const DirectoryFacts& f = c.s.directories[d];
    if (!f.countRead) return;
    std::vector<uint16_t> seen;
    uint16_t previous = 0;
    c.s.ForEachEntry(c.file, d, [&](const TiffEntry& e, uint64_t position, uint64_t number) {
        const auto name = [&] { return EntryName(number, e.Tag); };  // made only for a finding
        if (number > 1 && e.Tag < previous)
            c.Report(
                d, Phase::Entries, number, "entries-unsorted", Severity::Warning, position, e.Tag,
                [&] { return name() + " is out of order: it follows tag " + std::to_string(previous) + ", and tags must ascend"; },
                kSortRule, "entries out of order");
        previous = e.Tag;
        if (const uint32_t first = c.seenTypes[e.Tag]) {
            // A second text is less harm: some writers (tifffile) keep their metadata in a second description.
            const bool texts = first == kTypeAscii + 1u && e.FieldType == kTypeAscii;
            c.Report(
                d, Phase::Entries, number, "duplicate-tag", texts ? Severity::Info : Severity::Error, position, e.Tag,
                [&] {
                    return name() + " repeats the tag of an earlier entry; " +
                           (texts ? "readers take one of the two texts" : "readers take one of them");
                },
                kSortRule, "repeated tags");
        } else {
            c.seenTypes[e.Tag] = static_cast<uint8_t>(std::min<uint16_t>(e.FieldType, 254) + 1u);
            seen.push_back(e.Tag);
            tags.Add(TagSlot{e, position, number});
        }

        const uint32_t size = DecodedValueSize(e.FieldType, c.layout);
        if (size == 0) {
            const bool bigType = e.FieldType >= 16 && e.FieldType <= 18;
            c.Report(d, Phase::Entries, number, "unknown-type", Severity::Warning, position, e.Tag,
                     [&] {
                         return name() + " has field type " + std::to_string(e.FieldType) +
                                (bigType ? ", a BigTIFF type, in a classic TIFF file" : ", which no standard defines") +
                                "; readers skip it";
                     },
                     kTypeRule, "entries of unknown types");
            return;
        }
        CheckTagRules(c, d, e, position, number);
        if (const auto values = OutsideValueSpan(e, c.layout)) {
            const uint64_t at = values->start;
            if (at > c.size || values->length > c.size - at) {
                c.Report(d, Phase::Entries, number, "value-beyond-eof", Severity::Error, position, e.Tag,
                         [&] {
                             return name() + ": its " + GroupedNumber(e.Count) + " " + TypeName(e.FieldType) +
                                    " values at " + GroupedNumber(at) + " reach beyond the end of the file (" +
                                    GroupedNumber(c.size) + " bytes)";
                         },
                         kValueRule, "values beyond the end of the file");
                CheckPointerEntry(c, d, e, position, number);
                return;
            }
            if (at % 2 != 0)
                c.Report(d, Phase::Entries, number, "value-odd-offset", Severity::Warning, at, e.Tag,
                         [&] {
                             return name() + ": its value begins at the odd offset " + GroupedNumber(at) +
                                    "; values begin on a word boundary";
                         },
                         kValueRule, "values at odd offsets");
        }
        CheckValues(c, d, e, position, number);
        CheckPointerEntry(c, d, e, position, number);
    });
    for (uint16_t tag : seen) c.seenTypes[tag] = 0;
}

}  // namespace brellix::check
