#pragma once
// Every directory of a file, found from its header by the rules of the
// listing: the page chain, and under each page the directories its entries
// point to (SubIFDs and the IFDs chained after each, Exif, GPS and
// Interoperability IFDs, entries of type IFD or IFD8), depth first.

#include <cstdint>
#include <optional>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/model/DirectoryTree.h"
#include "tiff/facts/read/PageChain.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// One directory as the walk found it.
struct DirectoryFacts {
    uint64_t offset = 0;
    DirectoryKind kind = DirectoryKind::Page;
    int32_t page = 0;     // the page it is found under, from 1
    int32_t parent = -1;  // the directory whose entry leads here; -1 for a page
    DirectoryStep step;   // that entry, and which of its offsets (for a page: none)
    // The IFD as read: its entry count, the entries that lie in the file, its next offset.
    bool countRead = false;
    uint64_t declaredCount = 0;
    uint64_t availableCount = 0;
    bool nextRead = false;
    uint64_t nextOffset = 0;

    // The bytes the IFD takes: its count, its entries and its next offset,
    // as far as its count says (the end may lie beyond the file).
    uint64_t End(const TiffLayout& layout) const;
};

// A directory that a pointer names and the walk does not enter.
struct UnlistedDirectory {
    int32_t parent = -1;
    DirectoryStep step;
    DirectoryState state = DirectoryState::Outside;
};

struct FileStructure {
    TiffHeader header;
    uint64_t size = 0;
    PageChain chain;
    std::vector<DirectoryFacts> directories;  // each page, then the directories under it
    std::vector<UnlistedDirectory> unlisted;

    // The steps from its page to directory `index`; empty for a page.
    DirectoryPath PathTo(std::size_t index) const;
};

// The file's structure; nothing when it is not TIFF (see DiagnoseHeader).
std::optional<FileStructure> ReadFileStructure(ByteSource& file);

}  // namespace brellix
