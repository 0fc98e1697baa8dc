// The structure check of the page chain and the directories' own bytes:
// where each IFD lies, whether it is whole, and where pointers lead.
#include <algorithm>

#include "tiff/facts/check/CheckContext.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/read/IfdReader.h"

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

bool SameChain(const DirectoryStep& a, const DirectoryStep& b) {
    return a.entryPosition == b.entryPosition && a.index == b.index && a.tag == b.tag;
}

// The directories found under the page of directory `d`: the page and the
// ones after it up to the next page (at most kMaxDirectoriesPerPage + 1).
std::pair<std::size_t, std::size_t> PageDirectories(const Context& c, std::size_t d) {
    std::size_t first = d;
    while (c.s.directories[first].parent >= 0) first = static_cast<std::size_t>(c.s.directories[first].parent);
    std::size_t end = first + 1;
    while (end < c.s.directories.size() && c.s.directories[end].parent >= 0) ++end;
    return {first, end};
}

// A directory under the same page reached through the same pointer entry
// (and SubIFD chain), at `offset`; nothing when there is none.
std::optional<std::size_t> ReachedThroughEntry(const Context& c, const UnlistedDirectory& u, uint64_t offset,
                                               bool previousInChain) {
    const auto [first, end] = PageDirectories(c, static_cast<std::size_t>(u.parent));
    for (std::size_t d = first; d < end; ++d) {
        const DirectoryFacts& f = c.s.directories[d];
        if (f.parent != u.parent || f.step.entryPosition != u.step.entryPosition) continue;
        if (previousInChain ? SameChain(f.step, u.step) && f.step.chain + 1 == u.step.chain : f.offset == offset)
            return d;
    }
    return std::nullopt;
}

// True when following the pointer comes back to a directory on the way
// there: its page, or an ancestor.
bool LeadsBack(const Context& c, const UnlistedDirectory& u) {
    for (int32_t at = u.parent; at >= 0; at = c.s.directories[static_cast<std::size_t>(at)].parent)
        if (c.s.directories[static_cast<std::size_t>(at)].offset == u.step.offset) return true;
    return false;
}

void CheckChainEnd(Context& c) {
    const PageChain& chain = c.s.chain;
    std::size_t last = 0;
    for (std::size_t d = 0; d < c.s.directories.size(); ++d)
        if (c.s.directories[d].parent < 0) last = d;
    const DirectoryFacts& f = c.s.directories[last];
    const std::string label = DirectoryLabel(c, last);
    switch (chain.end) {
        case ChainEnd::Loop:
            c.Report(last, Phase::Directory, 1, "ifd-loop", Severity::Error, f.offset, std::nullopt,
                     "the next-IFD offset of " + label + " leads back to " + IfdName(f.nextOffset) +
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

void CheckUnlisted(Context& c, const UnlistedDirectory& u) {
    const std::size_t parent = static_cast<std::size_t>(u.parent);
    const DirectoryStep& step = u.step;
    const uint64_t number = EntryNumber(c, parent, step.entryPosition);
    const std::string pointer = EntryName(number, step.tag);
    const bool exif = IsExifKind(KindOfPointer(step.tag));
    switch (u.state) {
        case DirectoryState::Outside:
            if (step.chain > 0) {
                // The IFD chained before it holds the offset.
                if (const auto d = ReachedThroughEntry(c, u, step.offset, true))
                    c.Report(*d, Phase::Directory, 1, "next-ifd-beyond-eof", Severity::Error, c.Offset(*d),
                             std::nullopt,
                             "the next-IFD offset of " + DirectoryLabel(c, *d) + " is " + GroupedNumber(step.offset) +
                                 ", beyond the end of the file (" + GroupedNumber(c.size) + " bytes)",
                             kSubIfdRule, "next-IFD offsets beyond the end of the file");
                return;
            }
            c.Report(parent, Phase::Entries, number, exif ? "exif-ifd-beyond-eof" : "subifd-beyond-eof",
                     Severity::Error, step.entryPosition, step.tag,
                     pointer + " points to " + DirectoryName(step) + " at " + GroupedNumber(step.offset) +
                         ", beyond the end of the file (" + GroupedNumber(c.size) + " bytes)",
                     exif ? kExifPointerRule : kSubIfdRule, "directories beyond the end of the file");
            return;
        case DirectoryState::Loop: {
            // A SubIFD chain that also lists its IFDs in the entry (as libtiff and tifffile
            // write them), or a chain that comes back into itself.
            const auto sameEntry = ReachedThroughEntry(c, u, step.offset, false);
            if (sameEntry && step.chain == 0) return;
            const bool back = sameEntry || LeadsBack(c, u);
            const bool page = c.s.chain.HasPage(step.offset);
            const std::string what = step.chain > 0 ? "the next-IFD offset of " + DirectoryName(step) : pointer;
            if (back) {
                c.Report(parent, Phase::Entries, number, "ifd-loop", Severity::Error, step.entryPosition, step.tag,
                         what + " leads back to " + IfdName(step.offset) + ", on the way to it", kIfdRule, "loops");
            } else {
                c.Report(parent, Phase::Entries, number, "ifd-shared", page ? Severity::Warning : Severity::Info,
                         step.entryPosition, step.tag,
                         what + " points to " + IfdName(step.offset) + ", which the file reaches already as " +
                             (page ? "a page of its chain" : "another directory"),
                         kIfdRule, "directories reached twice");
            }
            return;
        }
        case DirectoryState::Limit:
            c.Report(parent, Phase::Entries, number, "check-limit", Severity::Info, step.entryPosition, step.tag,
                     "more than " + std::to_string(kMaxDirectoriesPerPage) + " directories under page " +
                         std::to_string(c.s.directories[parent].page) + "; " + pointer +
                         " and the pointers after it are not followed",
                     "", "limits reached");
            return;
        case DirectoryState::Listed: return;
    }
}

}  // namespace

void CheckChain(Context& c) {
    CheckChainEnd(c);
    for (const UnlistedDirectory& u : c.s.unlisted) CheckUnlisted(c, u);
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
