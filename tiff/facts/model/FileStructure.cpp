#include "tiff/facts/model/FileStructure.h"

#include <algorithm>
#include <unordered_set>

#include "tiff/facts/model/RangeBuilder.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {
namespace {

// Walks the file from its page chain, page by page and depth first under each
// page, reading each directory once. A directory's pointers are all judged
// before any of them is entered, as the listing shows them: siblings first.
class Walk {
public:
    Walk(ByteSource& file, FileStructure& s, const ModelBounds& bounds)
        : file_(file), s_(s), layout_(s.header.layout), bounds_(bounds) {}

    void Run() {
        for (std::size_t p = 0; p < s_.chain.offsets.size(); ++p) {
            const int32_t page = static_cast<int32_t>(p + 1);
            const int32_t index = AddDirectory(s_.chain.offsets[p], DirectoryKind::Page, page, -1, {});
            listedUnderPage_ = 0;
            limitGiven_ = false;
            way_.assign(1, s_.chain.offsets[p]);
            AddChildren(index, page);
        }
        Settle();
    }

private:
    int32_t AddDirectory(uint64_t offset, DirectoryKind kind, int32_t page, int32_t parent, const DirectoryStep& step) {
        DirectoryFacts d;
        d.offset = offset;
        d.kind = kind;
        d.page = page;
        d.parent = parent;
        d.step = step;
        IfdReader reader(file_, layout_, offset);
        d.countRead = reader.CountRead();
        d.declaredCount = reader.DeclaredCount();
        d.availableCount = reader.AvailableCount();
        if (d.countRead) {
            uint8_t field[8];
            d.nextRead = file_.ReadAt(d.NextField(layout_), field, layout_.OffsetSize()) == layout_.OffsetSize();
            if (d.nextRead) d.nextOffset = layout_.ReadOffset(field);
        }
        KeepEntries(reader, d);
        const int32_t index = static_cast<int32_t>(s_.directories.size());
        s_.byOffset.emplace(offset, static_cast<uint32_t>(index));
        s_.directories.push_back(d);
        return index;
    }

    // The directory's entries as they stand in the file, while the bound allows.
    void KeepEntries(IfdReader& reader, DirectoryFacts& d) {
        d.entryBytes = s_.entryStore.size();
        if (keptEntries_ + d.availableCount > bounds_.entries) return;  // read again from the file when asked for
        const uint32_t size = layout_.EntrySize();
        reader.ForEachRaw([&](const uint8_t* raw, uint64_t, uint64_t) {
            s_.entryStore.insert(s_.entryStore.end(), raw, raw + size);
            ++d.keptEntries;
        });
        if (d.keptEntries != d.availableCount) {
            // A read came back short: nothing is kept, so that the entries are read again when asked for.
            s_.entryStore.resize(d.entryBytes);
            d.keptEntries = 0;
            return;
        }
        keptEntries_ += d.keptEntries;
    }

    // What a pointer to `offset`, found while listing under the current page, reaches.
    DirectoryState Judge(uint64_t offset) {
        if (offset > s_.size) return DirectoryState::Outside;
        if (std::find(way_.begin(), way_.end(), offset) != way_.end()) return DirectoryState::Loop;
        if (s_.chain.HasPage(offset) || taken_.count(offset) != 0) return DirectoryState::Shared;
        if (listedUnderPage_ >= kMaxDirectoriesPerPage) {
            limitGiven_ = true;
            return DirectoryState::Limit;
        }
        ++listedUnderPage_;
        taken_.insert(offset);
        return DirectoryState::Listed;
    }

    void AddReach(ReachKind how, DirectoryState state, uint64_t fromOffset, uint64_t field, int32_t under,
                  const DirectoryStep& step) {
        s_.reaches.push_back({how, state, -1, field, under, step, -1});
        fromOffsets_.push_back(fromOffset);
    }

    // The pointers of directory `d`, judged in the order of its entries; then
    // each directory they list, with what lies under it.
    void AddChildren(int32_t d, int32_t page) {
        const std::size_t firstChild = s_.reaches.size();
        const uint64_t offset = s_.directories[static_cast<std::size_t>(d)].offset;
        s_.ForEachEntry(file_, static_cast<std::size_t>(d), [&](const TiffEntry& entry, uint64_t position, uint64_t) {
            if (limitGiven_ || !PointsToDirectories(entry, layout_)) return;
            const std::vector<uint64_t> offsets = DirectoryOffsets(file_, layout_, entry, position);
            for (uint64_t index = 0; index < offsets.size() && !limitGiven_; ++index) {
                if (offsets[index] == 0) continue;  // no directory
                const DirectoryStep step{position, entry.Tag, index, offsets.size(), offsets[index]};
                const DirectoryState state = Judge(step.offset);
                AddReach(ReachKind::Pointer, state, offset, position, d, step);
                if (entry.Tag == tag::kSubIFDs && state == DirectoryState::Listed) FollowSubIfdChain(d, step, offsets);
            }
        });
        const std::size_t children = s_.reaches.size() - firstChild;
        s_.directories[static_cast<std::size_t>(d)].firstChild = static_cast<uint32_t>(firstChild);
        s_.directories[static_cast<std::size_t>(d)].childCount = static_cast<uint32_t>(children);
        // Entering one may add directories, which moves them in memory: each is found again by its index.
        for (std::size_t r = firstChild; r < firstChild + children; ++r) {
            if (s_.reaches[r].state != DirectoryState::Listed) continue;
            const DirectoryStep step = s_.reaches[r].step;
            const int32_t child = AddDirectory(step.offset, KindOfPointer(step.tag), page, d, step);
            way_.push_back(step.offset);
            AddChildren(child, page);
            way_.pop_back();
        }
    }

    // The IFDs chained after a SubIFD by their next-IFD offsets (TIFF
    // Technical Note 1). A next offset that names a later member of the same
    // SubIFDs array ends the chain there: that member is one of the array.
    void FollowSubIfdChain(int32_t under, DirectoryStep step, const std::vector<uint64_t>& array) {
        std::vector<uint64_t> chain{step.offset};
        while (!limitGiven_) {
            const uint64_t holder = chain.back();
            uint8_t field[8];
            if (file_.ReadAt(holder, field, layout_.CountSize()) != layout_.CountSize()) return;
            const uint64_t nextField = layout_.NextFieldPosition(holder, layout_.ReadCount(field));
            if (file_.ReadAt(nextField, field, layout_.OffsetSize()) != layout_.OffsetSize()) return;
            const uint64_t next = layout_.ReadOffset(field);
            if (next == 0) return;
            DirectoryStep nextStep = step;
            nextStep.offset = next;
            ++nextStep.chain;
            const auto member = std::find(array.begin(), array.end(), next);
            const bool laterMember = member != array.end() && static_cast<uint64_t>(member - array.begin()) > step.index;
            DirectoryState state;
            if (laterMember) state = DirectoryState::Member;
            else if (member != array.end() || std::find(chain.begin(), chain.end(), next) != chain.end())
                state = DirectoryState::Loop;  // back to its own member, an earlier one, or into its own chain
            else state = Judge(next);
            AddReach(ReachKind::Next, state, holder, nextField, under, nextStep);
            if (state != DirectoryState::Listed) return;
            chain.push_back(next);
            step = nextStep;
        }
    }

    // The directories that pointers reach and the ones that hold them, now that every directory has its index.
    void Settle() {
        for (std::size_t r = 0; r < s_.reaches.size(); ++r) {
            DirectoryReach& reach = s_.reaches[r];
            reach.from = IndexOf(fromOffsets_[r]);
            if (reach.state != DirectoryState::Outside && reach.state != DirectoryState::Limit)
                reach.directory = IndexOf(reach.step.offset);
            if (reach.directory >= 0 && (reach.state == DirectoryState::Shared || reach.state == DirectoryState::Member))
                s_.otherReaches.push_back(static_cast<uint32_t>(r));
        }
        std::stable_sort(s_.otherReaches.begin(), s_.otherReaches.end(), [this](uint32_t a, uint32_t b) {
            return s_.reaches[a].directory < s_.reaches[b].directory;
        });
        for (std::size_t k = 0; k < s_.otherReaches.size(); ++k) {
            DirectoryFacts& d = s_.directories[static_cast<std::size_t>(s_.reaches[s_.otherReaches[k]].directory)];
            if (d.otherCount++ == 0) d.firstOther = static_cast<uint32_t>(k);
        }
    }

    int32_t IndexOf(uint64_t offset) const {
        const auto index = s_.IndexOf(offset);
        return index ? static_cast<int32_t>(*index) : -1;
    }

    ByteSource& file_;
    FileStructure& s_;
    TiffLayout layout_;
    ModelBounds bounds_;
    uint64_t keptEntries_ = 0;
    std::unordered_set<uint64_t> taken_;  // the directories listed under a pointer so far
    std::vector<uint64_t> way_;           // the offsets from the current page down to the directory being read
    std::vector<uint64_t> fromOffsets_;   // for each reach, the offset of the directory holding it
    int listedUnderPage_ = 0;
    bool limitGiven_ = false;
};

}  // namespace

const char* DirectoryStateName(DirectoryState state) {
    switch (state) {
        case DirectoryState::Outside: return "outside the file";
        case DirectoryState::Loop: return "loop";
        case DirectoryState::Limit: return "limit";
        case DirectoryState::Shared: return "shared";
        case DirectoryState::Listed:
        case DirectoryState::Member: break;
    }
    return "";
}

uint64_t DirectoryFacts::End(const TiffLayout& layout) const {
    if (!countRead) return offset + layout.CountSize();
    const uint64_t next = NextField(layout);
    return next > UINT64_MAX - layout.OffsetSize() ? UINT64_MAX : next + layout.OffsetSize();
}

DirectoryPath FileStructure::PathTo(std::size_t index) const {
    DirectoryPath path;
    for (int32_t at = static_cast<int32_t>(index); at >= 0 && directories[static_cast<std::size_t>(at)].parent >= 0;
         at = directories[static_cast<std::size_t>(at)].parent)
        path.insert(path.begin(), directories[static_cast<std::size_t>(at)].step);
    return path;
}

std::optional<std::size_t> FileStructure::IndexOf(uint64_t offset) const {
    const auto at = byOffset.find(offset);
    if (at == byOffset.end()) return std::nullopt;
    return at->second;
}

std::span<const DirectoryReach> FileStructure::Children(std::size_t index) const {
    const DirectoryFacts& d = directories[index];
    return std::span<const DirectoryReach>(reaches).subspan(d.firstChild, d.childCount);
}

std::vector<const DirectoryReach*> FileStructure::OtherReaches(std::size_t index) const {
    std::vector<const DirectoryReach*> others;
    const DirectoryFacts& d = directories[index];
    for (uint32_t k = d.firstOther; k < d.firstOther + d.otherCount; ++k) others.push_back(&reaches[otherReaches[k]]);
    return others;
}

std::optional<FileStructure> ReadFileStructure(ByteSource& file, const ModelBounds& bounds, ModelParts parts) {
    auto chain = ReadFileChain(file);
    if (!chain) return std::nullopt;
    FileStructure s;
    s.header = chain->header;
    s.size = chain->size;
    s.chain = std::move(chain->chain);
    Walk(file, s, bounds).Run();
    if (parts == ModelParts::Whole) BuildRanges(file, s, bounds);
    return s;
}

}  // namespace brellix
