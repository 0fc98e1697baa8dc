#include "tiff/facts/model/FileStructure.h"

#include "tiff/facts/read/IfdReader.h"

namespace brellix {
namespace {

DirectoryFacts ReadDirectory(ByteSource& file, const TiffLayout& layout, uint64_t offset) {
    DirectoryFacts d;
    d.offset = offset;
    const IfdReader reader(file, layout, offset);
    d.countRead = reader.CountRead();
    d.declaredCount = reader.DeclaredCount();
    d.availableCount = reader.AvailableCount();
    if (d.countRead) {
        uint8_t field[8];
        const uint64_t at = layout.NextFieldPosition(offset, d.declaredCount);
        d.nextRead = file.ReadAt(at, field, layout.OffsetSize()) == layout.OffsetSize();
        if (d.nextRead) d.nextOffset = layout.ReadOffset(field);
    }
    return d;
}

// Adds the directories under directory `parent`, depth first.
void AddChildren(ByteSource& file, const TiffLayout& layout, DirectoryTree& tree, FileStructure& s, int32_t parent) {
    const uint64_t offset = s.directories[static_cast<std::size_t>(parent)].offset;
    const int32_t page = s.directories[static_cast<std::size_t>(parent)].page;
    for (const DirectoryNode& node : tree.Children(offset)) {
        if (node.state != DirectoryState::Listed) {
            s.unlisted.push_back({parent, node.step, node.state});
            continue;
        }
        DirectoryFacts d = ReadDirectory(file, layout, node.step.offset);
        d.kind = KindOfPointer(node.step.tag);
        d.page = page;
        d.parent = parent;
        d.step = node.step;
        s.directories.push_back(d);
        AddChildren(file, layout, tree, s, static_cast<int32_t>(s.directories.size() - 1));
    }
}

}  // namespace

uint64_t DirectoryFacts::End(const TiffLayout& layout) const {
    if (!countRead) return offset + layout.CountSize();
    const uint64_t next = layout.NextFieldPosition(offset, declaredCount);
    return next > UINT64_MAX - layout.OffsetSize() ? UINT64_MAX : next + layout.OffsetSize();
}

DirectoryPath FileStructure::PathTo(std::size_t index) const {
    DirectoryPath path;
    for (int32_t at = static_cast<int32_t>(index); at >= 0 && directories[static_cast<std::size_t>(at)].parent >= 0;
         at = directories[static_cast<std::size_t>(at)].parent)
        path.insert(path.begin(), directories[static_cast<std::size_t>(at)].step);
    return path;
}

std::optional<FileStructure> ReadFileStructure(ByteSource& file) {
    auto chain = ReadFileChain(file);
    if (!chain) return std::nullopt;
    FileStructure s;
    s.header = chain->header;
    s.size = chain->size;
    s.chain = std::move(chain->chain);
    const TiffLayout& layout = s.header.layout;
    for (std::size_t p = 0; p < s.chain.offsets.size(); ++p) {
        DirectoryFacts page = ReadDirectory(file, layout, s.chain.offsets[p]);
        page.page = static_cast<int32_t>(p + 1);
        s.directories.push_back(page);
        // Each page's directories are found as its listing finds them.
        DirectoryTree tree(file, layout, s.chain);
        AddChildren(file, layout, tree, s, static_cast<int32_t>(s.directories.size() - 1));
    }
    return s;
}

}  // namespace brellix
