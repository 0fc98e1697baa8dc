#pragma once
// Where listed rows came from (the file, its layout, the page and the path to
// a directory), and whether a file still holds that place as it was listed.

#include <cstdint>
#include <optional>
#include <string>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/read/PageChain.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

struct ListedPlace {
    std::string fileName;
    TiffLayout layout;
    int32_t page = 0;        // from 1
    uint64_t ifdOffset = 0;  // the page's IFD
    DirectoryPath path;      // from the page's IFD to the listed directory; empty for the page
};

// The file as it is now, checked against the place.
struct PlaceNow {
    uint64_t ifd = 0;  // the listed IFD: the page's, or the directory's
    PageChain chain;   // the file's chain of pages
};

// When the file is still a TIFF file of the place's layout, whose chain still
// has the page at the same IFD and from which the path still leads to the
// same directory: the listed IFD and the chain. Otherwise nothing.
std::optional<PlaceNow> FindListedPlace(ByteSource& file, const ListedPlace& place);

}  // namespace brellix
