// The structure check of the page chain and the directories' own bytes:
// where each IFD lies, whether it is whole, and where pointers lead.
#include <algorithm>

#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::check {
namespace {

constexpr const char* kHeaderRule = "TIFF 6.0, p. 13";
constexpr const char* kIfdRule = "TIFF 6.0, p. 14";
constexpr const char* kSubIfdRule = "TIFF/EP, SubIFDs (tag 330)";
constexpr const char* kExifPointerRule = "Exif 2.32, 4.6.3";

// "page 3 (IFD at 1,234)", "SubIFD 2 at 5,678", "Exif IFD at 90".
std::string DirectoryLabel(const Context& c, std::size_t d) {
    const DirectoryFacts& f = c.s.directories[d];
    if (f.parent < 0) return "page " + std::to_string(f.page) + " (" + IfdName(f.offset) + ")";
    return DirectoryName(f.step) + " at " + GroupedNumber(f.offset);
}

uint64_t EntryNumber(const Context& c, std::size_t d, uint64_t position) {
    const uint64_t first = c.layout.EntryPosition(c.Offset(d), 0);
    return position < first ? 0 : (position - first) / c.layout.EntrySize() + 1;
}

void CheckChainEnd(Context& c) {
    const PageChain& chain = c.s.chain;
    std::size_t last = 0;
    for (std::size_t d = 0; d < c.s.directories.size(); ++d)
        if (c.s.directories[d].parent < 0) last = d;
    const DirectoryFacts& f = c.s.directories[last];
    const std::string label =
        DirectoryLabel(c, last) + " (at byte " + GroupedNumber(f.NextField(c.layout)) + ")";
    switch (chain.end) {
        case ChainEnd::Loop:
            c.Report(last, Phase::Directory, 1, "ifd-loop", Severity::Error, f.offset, std::nullopt,
                     "the next-IFD offset of " + label + " leads back to " +
                         (c.s.IndexOf(f.nextOffset) ? DirectoryLabel(c, *c.s.IndexOf(f.nextOffset)) : IfdName(f.nextOffset)) +
                         ", already in the chain of pages",
                     kIfdRule, "loops");
            break;
        case ChainEnd::Outside:
            c.Report(last, Phase::Directory, 1, "next-ifd-beyond-eof", Severity::Error, f.offset, std::nullopt,
                     "the next-IFD offset of " + label + " is " + GroupedNumber(f.nextOffset) +
                         ", beyond the end of the file (" + GroupedNumber(c.size) + " bytes)",
                     kIfdRule, "next-IFD offsets beyond the end of the file");
            break;
        case ChainEnd::Limit:
            c.Report(last, Phase::Directory, 1, "check-limit", Severity::Info, f.offset, std::nullopt,
                     "the chain goes on after " + GroupedNumber(chain.offsets.size()) +
                         " pages; the pages beyond are not checked",
                     "", "limits reached");
            break;
        case ChainEnd::End:
        case ChainEnd::Unreadable:  // the last IFD is reported as cut short
            break;
    }
}

// Where a reach's pointer is, in words: "entry 14 (tag 330)", or "the next-IFD
// offset of SubIFD 1 at 1,020 (at byte 1,142)".
std::string PointerText(const Context& c, const DirectoryReach& r) {
    if (r.how == ReachKind::Pointer)
        return EntryName(EntryNumber(c, static_cast<std::size_t>(r.from), r.field), r.step.tag);
    return "the next-IFD offset of " + DirectoryLabel(c, static_cast<std::size_t>(r.from)) + " (at byte " +
           GroupedNumber(r.field) + ")";
}

// The directory a finding about a reach belongs to, and its place there: a
// pointer entry's, or the directory whose next-IFD field it is.
void ReportReach(Context& c, const DirectoryReach& r, const char* code, Severity severity, std::string message,
                 const char* rule, const char* more) {
    const std::size_t holder = static_cast<std::size_t>(r.from);
    if (r.how == ReachKind::Pointer)
        c.Report(holder, Phase::Entries, EntryNumber(c, holder, r.field), code, severity, r.field, r.step.tag,
                 std::move(message), rule, more);
    else
        c.Report(holder, Phase::Directory, 1, code, severity, c.Offset(holder), std::nullopt, std::move(message), rule,
                 more);
}

// How many of the directory's first entries (at most `look`) have a field
// type no standard defines: bytes that are no directory have mostly such.
uint64_t UndefinedTypes(Context& c, std::size_t d, uint64_t look, uint64_t& seen) {
    uint64_t undefined = 0;
    seen = 0;
    c.s.ForEachEntry(c.file, d, [&](const TiffEntry& e, uint64_t, uint64_t) {
        if (seen >= look) return;
        ++seen;
        undefined += DecodedValueSize(e.FieldType, c.layout) == 0;
    });
    return undefined;
}

// A SubIFD the pointer names where no directory can be: its entry count
// cannot be read, is 0, or claims more entries than the file holds, or most
// of its entries have types no standard defines. libtiff cannot enter it, as
// ExifTool says "Bad SubIFD directory".
void CheckSubIfdTarget(Context& c, const DirectoryReach& r) {
    if (r.how != ReachKind::Pointer || r.step.tag != tag::kSubIFDs || r.state != DirectoryState::Listed ||
        r.directory < 0)
        return;
    const DirectoryFacts& f = c.s.directories[static_cast<std::size_t>(r.directory)];
    std::string why;
    if (!f.countRead) why = "its entry count lies beyond the end of the file";
    else if (f.declaredCount == 0) why = "its entry count is 0";
    else if (f.availableCount < f.declaredCount && f.availableCount < kMaxListedEntries)
        why = "it claims " + GroupedNumber(f.declaredCount) + " entries, of which the file holds " +
              GroupedNumber(f.availableCount);
    uint64_t seen = 0;
    if (why.empty()) {
        const uint64_t undefined = UndefinedTypes(c, static_cast<std::size_t>(r.directory), 32, seen);
        if (seen > 0 && 2 * undefined > seen)
            why = std::to_string(undefined) + " of its first " + std::to_string(seen) +
                  " entries have field types no standard defines";
    }
    if (why.empty()) return;
    ReportReach(c, r, "subifd-not-ifd", Severity::Error,
                PointerText(c, r) + " points to " + GroupedNumber(f.offset) + ", where no directory lies: " + why,
                kSubIfdRule, "SubIFDs that are no directories");
}

void CheckReach(Context& c, const DirectoryReach& r) {
    if (r.from < 0) return;
    CheckSubIfdTarget(c, r);
    const bool exif = IsExifKind(KindOfPointer(r.step.tag));
    const std::string pointer = PointerText(c, r);
    const std::string reached = r.directory >= 0 ? DirectoryLabel(c, static_cast<std::size_t>(r.directory)) : "";
    switch (r.state) {
        case DirectoryState::Outside: {
            const std::string beyond = ", beyond the end of the file (" + GroupedNumber(c.size) + " bytes)";
            if (r.how == ReachKind::Next)
                ReportReach(c, r, "next-ifd-beyond-eof", Severity::Error,
                            pointer + " is " + GroupedNumber(r.step.offset) + beyond, kSubIfdRule,
                            "next-IFD offsets beyond the end of the file");
            else
                ReportReach(c, r, exif ? "exif-ifd-beyond-eof" : "subifd-beyond-eof", Severity::Error,
                            pointer + " points to " + DirectoryName(r.step) + " at " + GroupedNumber(r.step.offset) +
                                beyond,
                            exif ? kExifPointerRule : kSubIfdRule, "directories beyond the end of the file");
            return;
        }
        case DirectoryState::Loop:
            ReportReach(c, r, "ifd-loop", Severity::Error,
                        pointer + " leads back to " + (reached.empty() ? IfdName(r.step.offset) : reached) +
                            (r.how == ReachKind::Next ? ", which is already in its chain or its SubIFDs"
                                                      : ", which lies on the way to it") +
                            ": following it would never end",
                        kIfdRule, "loops");
            return;
        case DirectoryState::Shared: {
            const bool page = c.s.chain.HasPage(r.step.offset);
            ReportReach(c, r, "ifd-shared", page ? Severity::Warning : Severity::Info,
                        pointer + " points to " + IfdName(r.step.offset) + ", which the file reaches already as " +
                            (reached.empty() ? std::string("another directory") : reached),
                        kIfdRule, "directories reached twice");
            return;
        }
        case DirectoryState::Limit:
            ReportReach(c, r, "check-limit", Severity::Info,
                        "more than " + std::to_string(kMaxDirectoriesPerPage) + " directories under page " +
                            std::to_string(c.s.directories[static_cast<std::size_t>(r.from)].page) + "; " + pointer +
                            " and the pointers after it are not followed",
                        "", "limits reached");
            return;
        case DirectoryState::Listed:
        case DirectoryState::Member: return;
    }
}

// BigTIFF is no TIFF 6.0: baseline readers do not open it.
void CheckBaselineHeader(Context& c) {
    if (!c.layout.IsBig() || c.s.directories.empty()) return;
    const RuleScope baseline(c, Profile::Baseline);
    c.Report(0, Phase::Directory, 0, "not-baseline", Severity::Warning, 2, std::nullopt,
             "the header's version is 43: a BigTIFF file, which TIFF 6.0 readers do not open", kHeaderRule,
             "fields beyond baseline TIFF");
}

}  // namespace

void CheckChain(Context& c) {
    CheckBaselineHeader(c);
    CheckChainEnd(c);
    for (const DirectoryReach& r : c.s.reaches) CheckReach(c, r);
}

void CheckDirectory(Context& c, std::size_t d) {
    const DirectoryFacts& f = c.s.directories[d];
    const auto label = [&] { return DirectoryLabel(c, d); };  // made only for a finding
    if (f.offset % 2 != 0)
        c.Report(d, Phase::Directory, 0, "ifd-odd-offset", Severity::Warning, f.offset, std::nullopt,
                 label() + " begins at an odd offset; an IFD must begin on a word boundary", kHeaderRule,
                 "IFDs at odd offsets");
    if (f.offset < c.layout.HeaderSize())
        c.Report(d, Phase::Directory, 0, "ifd-overlaps-header", Severity::Error, f.offset, std::nullopt,
                 label() + " begins inside the " + std::to_string(c.layout.HeaderSize()) + "-byte header", kHeaderRule,
                 "IFDs over the header");
    if (!f.countRead) {
        c.Report(d, Phase::Directory, 0, "ifd-truncated", Severity::Error, f.offset, std::nullopt,
                 label() + ": its entry count lies beyond the end of the file (" + GroupedNumber(c.size) + " bytes)",
                 kIfdRule, "IFDs cut short");
        return;
    }
    if (f.declaredCount == 0)
        c.Report(d, Phase::Directory, 0, "zero-entries", Severity::Error, f.offset, std::nullopt,
                 label() + " has no entries; each IFD must have at least one", kIfdRule, "IFDs without entries");
    if (f.availableCount < f.declaredCount) {
        const uint64_t first = c.layout.EntryPosition(f.offset, 0);
        const bool bounded = f.availableCount == kMaxListedEntries && first <= c.size &&
                             (c.size - first) / c.layout.EntrySize() > kMaxListedEntries;
        if (bounded)
            c.Report(d, Phase::Directory, 0, "check-limit", Severity::Info, f.offset, std::nullopt,
                     label() + " claims " + GroupedNumber(f.declaredCount) + " entries; the first " +
                         GroupedNumber(kMaxListedEntries) + " are checked",
                     "", "limits reached");
        else
            c.Report(d, Phase::Directory, 0, "ifd-truncated", Severity::Error, f.offset, std::nullopt,
                     label() + " is cut short: " + GroupedNumber(f.availableCount) + " of its " +
                         GroupedNumber(f.declaredCount) + " entries lie in the file (" + GroupedNumber(c.size) +
                         " bytes)",
                     kIfdRule, "IFDs cut short");
    } else if (!f.nextRead) {
        c.Report(d, Phase::Directory, 0, "ifd-truncated", Severity::Error, f.offset, std::nullopt,
                 label() + " is cut short: its next-IFD offset lies beyond the end of the file (" +
                     GroupedNumber(c.size) + " bytes)",
                 kIfdRule, "IFDs cut short");
    }
}

}  // namespace brellix::check
