// Writes the project's sample TIFF, a single page with many entries, or a
// page with directories of every kind:
//   make-sample-tiff OUT.tif [--big-endian] [--entries N | --directories]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/TiffBuilder.h"

int main(int argc, char** argv) {
    const char* out = nullptr;
    bool bigEndian = false;
    long entries = -1;
    bool directories = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--big-endian") == 0) {
            bigEndian = true;
        } else if (std::strcmp(argv[i], "--directories") == 0) {
            directories = true;
        } else if (std::strcmp(argv[i], "--entries") == 0 && i + 1 < argc) {
            entries = std::strtol(argv[++i], nullptr, 10);
        } else if (!out && argv[i][0] != '-') {
            out = argv[i];
        } else {
            out = nullptr;
            break;
        }
    }
    if (!out || entries == 0 || entries > 65535 || (entries < 0 && entries != -1)) {
        std::fprintf(stderr, "usage: make-sample-tiff OUT.tif [--big-endian] [--entries 1..65535 | --directories]\n");
        return 2;
    }
    const auto bytes = directories ? brellix::build::DirectoriesTiff(bigEndian)
                       : entries > 0 ? brellix::build::LargePageTiff(static_cast<uint32_t>(entries), bigEndian)
                                     : brellix::build::SampleTiff(bigEndian);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "make-sample-tiff: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
