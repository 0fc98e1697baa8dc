#include "tiff/decode/ImageDirectory.h"

#include <map>

namespace brellix {

std::vector<ImageDirectory> ImageDirectoriesOf(const FileStructure& structure) {
    std::vector<ImageDirectory> images;
    std::map<int32_t, int> subIfdsOfPage;  // SubIFDs numbered from 1 under each page
    for (const DirectoryFacts& d : structure.directories) {
        const std::string page = "page " + std::to_string(d.page);
        if (d.kind == DirectoryKind::Page) {
            images.push_back({d.offset, page});
        } else if (d.kind == DirectoryKind::SubIfd) {
            const int n = ++subIfdsOfPage[d.page];
            images.push_back({d.offset, "SubIFD " + std::to_string(n) + " of " + page});
        }
    }
    return images;
}

}  // namespace brellix
