// How long the Picture dock's decoding takes: picture-timing FILE [WIDTH HEIGHT]
// decodes page 1 of FILE for a box of WIDTH x HEIGHT (1000 x 1000) and prints
// the seconds it took, the picture's size and where it was read from.
#include <chrono>
#include <cstdio>
#include <string>

#include "tiff/decode/Picture.h"
#include "tiff/facts/read/FileByteSource.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/read/TiffLayout.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture-timing FILE [WIDTH HEIGHT]\n");
        return 2;
    }
    const int width = argc > 3 ? std::stoi(argv[2]) : 1000, height = argc > 3 ? std::stoi(argv[3]) : 1000;
    const auto start = std::chrono::steady_clock::now();
    brellix::FileByteSource file(argv[1]);
    const brellix::HeaderReading header = brellix::ReadHeader(file);
    if (header.diagnosis.fault != brellix::HeaderFault::None) return 1;
    const brellix::Picture p = brellix::DecodePicture(file, header.firstIfd, width, height);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto failed = static_cast<int>(p.failed.size() + p.failedNotNamed);
    std::printf("%.3f s, %d x %d of %u x %u from %s, %d blocks failed%s%s\n", seconds, p.width, p.height, p.imageWidth,
                p.imageLength, p.shownFrom.c_str(), failed, p.whyNot.empty() ? "" : ": ", p.whyNot.c_str());
    return p.whyNot.empty() ? 0 : 1;
}
