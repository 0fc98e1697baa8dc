#include "tiff/facts/model/DirectoryTree.h"

#include "tiff/facts/read/IfdReader.h"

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

DirectoryNode DirectoryTree::Reach(const DirectoryStep& step) {
    DirectoryNode node{step};
    if (step.offset > file_.Size()) {
        node.state = DirectoryState::Outside;
    } else if (listed_ >= kMaxDirectoriesPerPage) {
        node.state = DirectoryState::Limit;
        limitGiven_ = true;
    } else if (chain_.HasPage(step.offset) || !visited_.FirstVisit(step.offset)) {
        node.state = DirectoryState::Loop;
    } else {
        ++listed_;
    }
    return node;
}

std::vector<DirectoryNode> DirectoryTree::Children(uint64_t ifd) {
    std::vector<DirectoryNode> nodes;
    if (limitGiven_) return nodes;
    IfdReader reader(file_, layout_, ifd);
    reader.ForEach([&](const TiffEntry& entry, uint64_t position, uint64_t) {
        if (limitGiven_ || !PointsToDirectories(entry, layout_)) return;
        const std::vector<uint64_t> offsets = DirectoryOffsets(file_, layout_, entry, position);
        for (uint64_t index = 0; index < offsets.size() && !limitGiven_; ++index) {
            if (offsets[index] == 0) continue;  // no directory
            DirectoryStep step{position, entry.Tag, index, offsets.size(), offsets[index]};
            nodes.push_back(Reach(step));
            // A SubIFD's own chain: the IFDs its next offsets lead to, by the same rules.
            while (entry.Tag == kTagSubIfds && nodes.back().state == DirectoryState::Listed) {
                const auto next = NextIfdOffset(file_, layout_, step.offset);
                if (!next || *next == 0) break;
                step.offset = *next;
                ++step.chain;
                nodes.push_back(Reach(step));
            }
        }
    });
    return nodes;
}

}  // namespace brellix
