#include "tiff/edit/AsciiEdit.h"

#include <algorithm>
#include <vector>

#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/PageChain.h"
#include "tiff/facts/read/TiffEntry.h"

namespace brellix {
namespace {

Refusal Changed() { return Refusal{kFileChangedMessage, true}; }

// A byte range [begin, end) of the file.
struct Span {
    uint64_t begin, end;
    bool Overlaps(const Span& other) const { return begin < other.end && other.begin < end; }
};

// The header, every IFD of the chain and of the path to a directory (entry
// count, entries, next offset).
std::vector<Span> StructureSpans(ByteSource& file, const TiffLayout& layout, const PageChain& chain,
                                 const DirectoryPath& path) {
    std::vector<Span> spans{{0, layout.HeaderSize()}};
    std::vector<uint64_t> ifds = chain.offsets;
    for (const DirectoryStep& step : path) ifds.push_back(step.offset);
    for (uint64_t ifd : ifds) {
        uint8_t field[8];
        uint64_t end = ifd + layout.CountSize();
        if (file.ReadAt(ifd, field, layout.CountSize()) == layout.CountSize())
            end = layout.NextFieldPosition(ifd, layout.ReadCount(field)) + layout.OffsetSize();
        spans.push_back({ifd, std::max(end, ifd)});
    }
    return spans;
}

}  // namespace

Expected<AsciiEditPlan> PlanAsciiEdit(const ListedEntry& listed, const TiffLayout& layout) {
    const TiffEntry& e = listed.entry;
    if (e.FieldType != kTypeAscii) return Refusal{kOnlyAsciiMessage};
    if (e.Count <= 1) return Refusal{kNothingToWriteMessage};
    if (e.Count - 1 > kMaxEditBytes) return Refusal{kTooLongMessage};
    // A value that fits in the entry's value field lives there, whatever number its bytes make.
    return AsciiEditPlan{listed.position, e.Tag, e.Count, ValuePosition(e, listed.position, layout), e.Count - 1};
}

uint32_t SingleByteCapital(uint32_t code) {
    if (code >= 'a' && code <= 'z') return code - 0x20;
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return code - 0x20;  // à to þ, but not ÷
    return code;
}

std::string FittedValue(std::string_view text, uint64_t length) {
    std::string value(text.substr(0, static_cast<std::size_t>(length)));
    value.resize(static_cast<std::size_t>(length), ' ');
    return value;
}

Expected<std::string> ReadListedValue(ByteSource& file, const ListedPlace& place, const AsciiEditPlan& plan) {
    const uint64_t size = file.Size();
    // Still a TIFF file of the same layout, with the page (and the directory) where they were.
    const auto now = FindListedPlace(file, place);
    if (!now) return Changed();
    const TiffLayout& layout = place.layout;

    // The entry is one of that IFD's and is still the listed ASCII entry.
    const auto entry = ReadEntryOf(file, layout, now->ifd, plan.entryPosition);
    if (!entry) return Changed();
    const bool inside = ValueFitsInEntry(*entry, layout);
    const uint64_t listedPosition = inside ? plan.entryPosition + 4 + layout.OffsetSize() : entry->ValueOffset;
    if (entry->Tag != plan.tag || entry->FieldType != kTypeAscii || entry->Count != plan.count ||
        listedPosition != plan.valuePosition)
        return Changed();

    // The value lies in the file, and an out-of-line value over no structure of it.
    if (plan.valuePosition > size || plan.length > size - plan.valuePosition) return Refusal{kOutsideFileMessage};
    const Span value{plan.valuePosition, plan.valuePosition + plan.length};
    if (!inside)
        for (const Span& structure : StructureSpans(file, layout, now->chain, place.path))
            if (value.Overlaps(structure)) return Refusal{kOverStructureMessage};

    std::string bytes(static_cast<std::size_t>(plan.length), '\0');
    if (file.ReadAt(plan.valuePosition, bytes.data(), bytes.size()) != bytes.size()) return Changed();
    return bytes;
}

Expected<EditWritten> ApplyAsciiEdit(EditTarget& file, const ListedPlace& place, const AsciiEditPlan& plan,
                                     std::string_view loadedValue, std::string_view newText) {
    const auto now = ReadListedValue(file, place, plan);
    if (!now) return now.Failure();
    if (*now != loadedValue) return Changed();  // another program changed the value meanwhile
    const std::string value = FittedValue(newText, plan.length);
    file.WriteAt(plan.valuePosition, value.data(), value.size());
    return EditWritten{};
}

}  // namespace brellix
