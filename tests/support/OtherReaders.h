#pragma once
// What other readers do with a file: whether libtiff's tools and GDAL read
// it whole, and the first line they said. The severity of a finding follows
// them: where they refuse a file, it is an error.

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace brellix::testing {

struct Verdict {
    bool failed = false;
    std::string said;  // the first line that says why
};

// Runs `command` with its errors in `errors`; it fails on a status other than 0 or on a line `fails` holds.
inline Verdict Judge(const std::string& command, const std::string& errors,
                     const std::function<bool(const std::string&)>& fails) {
    const int status = std::system((command + " >/dev/null 2>'" + errors + "'").c_str());
    std::istringstream lines(ReadWhole(errors));
    Verdict v;
    for (std::string line; std::getline(lines, line);) {
        if (!fails(line)) continue;
        v.failed = true;
        if (v.said.empty()) v.said = line;
    }
    v.failed = v.failed || status != 0;
    return v;
}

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
