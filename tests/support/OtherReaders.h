#pragma once
// What other readers do with a file: whether libtiff's tools and GDAL read
// it whole, and the first line they said. The severity of a finding follows
// them: where they refuse a file, it is an error.

#include <string>

#include "tests/support/OtherPrograms.h"

namespace brellix::testing {

// tiffinfo -D: libtiff reads every directory and decodes every strip and tile.
inline Verdict TiffinfoDecode(const std::string& path) {
    return Judge("tiffinfo -D '" + path + "'", path + ".tiffinfo",
                 [](const std::string& line) { return line.find("Warning") == std::string::npos; });
}

// tiffcp: libtiff copies the file, decoding and encoding every strip and tile.
inline Verdict TiffcpCopy(const std::string& path) {
    return Judge("tiffcp '" + path + "' '" + path + ".copy.tif'", path + ".tiffcp",
                 [](const std::string& line) { return line.find("Warning") == std::string::npos; });
}

// gdalinfo -checksum: GDAL opens the file and reads every pixel of every band.
inline Verdict GdalChecksum(const std::string& path) {
    return Judge("gdalinfo -checksum '" + path + "'", path + ".gdal",
                 [](const std::string& line) { return line.rfind("ERROR", 0) == 0; });
}

}  // namespace brellix::testing
