#pragma once
// One reading of a whole file: every directory once, keyed by its offset,
// with every pointer that reaches it, its entries as they were read, and the
// byte ranges of everything the file's structure claims, all under one set of
// bounds for the whole file. The listing of sub-directories, the check, the
// map, the byte owner and the window's docks read this model; none of them
// walks the file again.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "tiff/facts/model/ByteRanges.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/facts/read/PageChain.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// The most directories found under one page, besides the page; a bound against hostile files.
inline constexpr int kMaxDirectoriesPerPage = 255;

// Bounds against hostile files, for the whole file. Past `entries` the
// entries of further directories are read from the file when asked for
// rather than kept; past `ranges` no more byte ranges are kept (the model
// says so in rangesCut).
struct ModelBounds {
    uint64_t entries = 1u << 21;
    uint64_t ranges = 1u << 19;
};

// What became of one pointer to a directory.
enum class DirectoryState : uint8_t {
    Listed,   // it lists the directory: the first way the walk reached it
    Outside,  // it points beyond the end of the file
    Loop,     // it leads back to a directory on its own way there (its page or one above it), or
              // a SubIFD's next-IFD offset leads back into the chain or array it belongs to
    Limit,    // the bound of directories under a page was reached
    Shared,   // the directory was reached before another way (another page's Exif IFD, a page of the chain)
    Member,   // a SubIFD's next-IFD offset names a later member of its own SubIFDs array, as libtiff
              // and tifffile link the members: that member is listed as one of the array
};

// The lister's JSON name of a directory that is not listed where this
// pointer is: "outside the file", "loop", "limit", "shared"; "" for Listed and Member.
const char* DirectoryStateName(DirectoryState state);

// How a pointer is held.
enum class ReachKind : uint8_t {
    Pointer,  // an entry's offset: SubIFDs, the Exif, GPS and Interoperability pointers, an entry of type IFD
    Next,     // the next-IFD offset of a SubIFD or of an IFD chained after one
};

// One pointer to a directory, other than the page chain's (which PageChain holds).
struct DirectoryReach {
    ReachKind how = ReachKind::Pointer;
    DirectoryState state = DirectoryState::Listed;
    int32_t from = -1;        // the directory whose entry or next-IFD field holds the pointer
    uint64_t field = 0;       // where that entry, or that next-IFD field, begins
    int32_t under = -1;       // the directory it is listed under (a SubIFD's chain under the SubIFDs' IFD)
    DirectoryStep step;       // the listing's step from `under`: the entry, which of its offsets, the chain
    int32_t directory = -1;   // the directory reached; -1 when none is (Outside, Limit)
};

// One directory as the walk found it.
struct DirectoryFacts {
    uint64_t offset = 0;
    DirectoryKind kind = DirectoryKind::Page;
    int32_t page = 0;     // the page it is listed under, from 1
    int32_t parent = -1;  // the directory whose entry lists it; -1 for a page
    DirectoryStep step;   // that entry, and which of its offsets (for a page: none)
    // The IFD as read: its entry count, the entries that lie in the file, its next offset.
    bool countRead = false;
    uint64_t declaredCount = 0;
    uint64_t availableCount = 0;
    bool nextRead = false;
    uint64_t nextOffset = 0;
    // Where its entries' bytes are kept in the model, and how many are (all
    // available ones, or none past the bound on entries).
    uint64_t entryBytes = 0;
    uint64_t keptEntries = 0;
    // The pointers it lists, in the order of its entries: indices into FileStructure::reaches.
    uint32_t firstChild = 0;
    uint32_t childCount = 0;
    // The other pointers that reach it: indices into FileStructure::otherReaches.
    uint32_t firstOther = 0;
    uint32_t otherCount = 0;

    // The bytes the IFD takes: its count, its entries and its next offset,
    // as far as its count says (the end may lie beyond the file).
    uint64_t End(const TiffLayout& layout) const;
    // Where its next-IFD field begins.
    uint64_t NextField(const TiffLayout& layout) const { return layout.NextFieldPosition(offset, declaredCount); }
};

struct FileStructure {
    TiffHeader header;
    uint64_t size = 0;
    PageChain chain;
    std::vector<DirectoryFacts> directories;  // each page, then the directories first reached under it, depth first
    std::vector<DirectoryReach> reaches;      // grouped by the directory they are listed under, in its entries' order
    std::vector<uint32_t> otherReaches;       // the reaches (Shared, Member) of directories listed another way, by directory
    std::vector<ByteRange> ranges;            // sorted by start: see ByteRanges.h
    std::vector<RangeOverlap> overlaps;       // the ranges over each other, at most kMaxOverlaps
    bool rangesCut = false;                   // the bound on ranges was reached
    bool overlapsCut = false;                 // more overlaps than kMaxOverlaps

    // The steps from its page to directory `index`; empty for a page.
    DirectoryPath PathTo(std::size_t index) const;
    // The directory at that offset, if the walk found one there.
    std::optional<std::size_t> IndexOf(uint64_t offset) const;
    // The pointers directory `index` lists, in order.
    std::span<const DirectoryReach> Children(std::size_t index) const;
    // The pointers that reach directory `index` besides the one that lists it (loops aside).
    std::vector<const DirectoryReach*> OtherReaches(std::size_t index) const;
    // The page a directory is listed under, or 0 when the reach lists none.
    int32_t PageOf(const DirectoryReach& reach) const {
        return reach.directory < 0 ? 0 : directories[static_cast<std::size_t>(reach.directory)].page;
    }

    // Calls visit(entry, position, number) for each entry of directory `index`
    // that lies in the file, in file order, from the model's own copy when it
    // kept one and otherwise from the file.
    template <typename Visit>
    void ForEachEntry(ByteSource& file, std::size_t index, Visit&& visit) const;

    std::vector<uint8_t> entryStore;                  // the kept entries' bytes, directory after directory
    std::unordered_map<uint64_t, uint32_t> byOffset;  // directory offset -> index
};

// How much of the model to read: everything, or the directories without the byte ranges.
enum class ModelParts : uint8_t { Whole, Directories };

// The file's structure; nothing when it is not TIFF (see DiagnoseHeader).
std::optional<FileStructure> ReadFileStructure(ByteSource& file, const ModelBounds& bounds = {},
                                               ModelParts parts = ModelParts::Whole);

template <typename Visit>
void FileStructure::ForEachEntry(ByteSource& file, std::size_t index, Visit&& visit) const {
    const DirectoryFacts& d = directories[index];
    const TiffLayout& layout = header.layout;
    if (d.keptEntries == d.availableCount) {
        const uint8_t* raw = entryStore.data() + d.entryBytes;
        uint64_t position = layout.EntryPosition(d.offset, 0);
        for (uint64_t k = 0; k < d.keptEntries; ++k, raw += layout.EntrySize(), position += layout.EntrySize())
            visit(DecodeEntry(raw, layout), position, k + 1);
        return;
    }
    IfdReader reader(file, layout, d.offset);
    reader.ForEach(visit);
}

}  // namespace brellix
