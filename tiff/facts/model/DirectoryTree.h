#pragma once
// The directories reachable from a page through its pointer entries, found
// with the rules of the page chain: a directory already seen (a page of the
// chain among them) is not listed again, nor one beyond the end of the file,
// and at most kMaxDirectoriesPerPage directories are listed from one page.

#include <cstdint>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/read/PageChain.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// The most directories listed from one page; a bound against hostile files.
inline constexpr int kMaxDirectoriesPerPage = 255;

enum class DirectoryState : uint8_t { Listed, Outside, Loop, Limit };

// The lister's JSON name of a directory that is not listed: "outside the file", "loop", "limit".
const char* DirectoryStateName(DirectoryState state);

struct DirectoryNode {
    DirectoryStep step;
    DirectoryState state = DirectoryState::Listed;
};

class DirectoryTree {
public:
    // The chain's pages count as seen; it must outlive the tree.
    DirectoryTree(ByteSource& file, const TiffLayout& layout, const PageChain& chain);
    DirectoryTree(ByteSource&, const TiffLayout&, PageChain&&) = delete;

    // The directories the IFD at `ifd` points to, in the order of its entries
    // and of each entry's offsets; each SubIFD is followed by the IFDs chained
    // after it. Those marked Listed count as seen from now on. Once the limit
    // is reached one Limit node is given, then no more.
    std::vector<DirectoryNode> Children(uint64_t ifd);

private:
    // The node of a directory a step reaches, marked as the rules say.
    DirectoryNode Reach(const DirectoryStep& step);

    ByteSource& file_;
    TiffLayout layout_;
    const PageChain& chain_;
    VisitedOffsets visited_;  // the directories listed
    int listed_ = 0;
    bool limitGiven_ = false;
};

}  // namespace brellix
