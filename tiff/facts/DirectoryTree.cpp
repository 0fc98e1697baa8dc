#include "tiff/facts/DirectoryTree.h"

#include "tiff/facts/IfdReader.h"

namespace brellix {

const char* DirectoryStateName(DirectoryState state) {
    switch (state) {
        case DirectoryState::Outside: return "outside the file";
        case DirectoryState::Loop: return "loop";
        case DirectoryState::Limit: return "limit";
        case DirectoryState::Listed: break;
    }
    return "";
}

DirectoryTree::DirectoryTree(ByteSource& file, const TiffLayout& layout, const PageChain& chain)
    : file_(file), layout_(layout), chain_(chain) {}

std::vector<DirectoryNode> DirectoryTree::Children(uint64_t ifd) {
    std::vector<DirectoryNode> nodes;
    if (limitGiven_) return nodes;
    IfdReader reader(file_, layout_, ifd);
    reader.ForEach([&](const TiffEntry& entry, uint64_t position, uint64_t) {
        if (limitGiven_ || !PointsToDirectories(entry, layout_)) return;
        const std::vector<uint64_t> offsets = DirectoryOffsets(file_, layout_, entry, position);
        for (uint64_t index = 0; index < offsets.size() && !limitGiven_; ++index) {
            const uint64_t offset = offsets[index];
            if (offset == 0) continue;  // no directory
            DirectoryNode node{DirectoryStep{position, entry.Tag, index, offsets.size(), offset}};
            if (offset > file_.Size()) {
                node.state = DirectoryState::Outside;
            } else if (listed_ >= kMaxDirectoriesPerPage) {
                node.state = DirectoryState::Limit;
                limitGiven_ = true;
            } else if (chain_.HasPage(offset) || !visited_.FirstVisit(offset)) {
                node.state = DirectoryState::Loop;
            } else {
                ++listed_;
            }
            nodes.push_back(node);
        }
    });
    return nodes;
}

}  // namespace brellix
