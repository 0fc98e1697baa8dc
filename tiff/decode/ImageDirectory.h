#pragma once
// The directories whose image data are decoded: each page and each SubIFD,
// by offset, with the label a finding names them by.

#include <cstdint>
#include <string>
#include <vector>

#include "tiff/facts/model/FileStructure.h"

namespace brellix {

struct ImageDirectory {
    uint64_t offset = 0;
    std::string label;  // "page 3", "SubIFD 1 of page 2"
};

// The pages and SubIFDs of the file's structure, in its order.
std::vector<ImageDirectory> ImageDirectoriesOf(const FileStructure& structure);

}  // namespace brellix
