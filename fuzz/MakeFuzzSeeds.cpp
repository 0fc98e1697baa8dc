// Writes the fuzzers' seed corpora: make-fuzz-seeds DIR
// (DIR/listing, DIR/edit and DIR/report).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/TiffBuilder.h"

namespace {

using Data = std::vector<uint8_t>;
using namespace brellix::build;

void Write(const std::filesystem::path& path, const Data& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Data Small(bool big) {
    TiffBuilder b(big);
    b.AddPage({Short(256, {850}), Rational(282, {{100, 1}}), Ascii(305, "ABCDE"), Ascii(306, "ab"),
               Long(257, {7, 8}), brellix::build::Bytes(700, 1, {1, 2, 3, 4, 5})});
    b.AddPage({Ascii(270, "second page"), Rational(283, {{5, 2}}), Short(296, {3})});
    return b.Build();
}

template <typename T>
void Put(Data& out, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-fuzz-seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    for (const char* sub : {"listing", "edit", "report"}) std::filesystem::create_directories(dir / sub);

    const std::vector<Data> files = {SampleTiff(false), SampleTiff(true), Small(false), Small(true), LargePageTiff(40)};
    int n = 0;
    for (const Data& f : files) {
        Write(dir / "listing" / ("file" + std::to_string(n) + ".tif"), f);
        Write(dir / "listing" / ("half" + std::to_string(n) + ".tif"), Data(f.begin(), f.begin() + f.size() / 2));
        // Edit seeds: a choice byte, a row number, then the file.
        for (uint16_t row : {5, 7, 8, 10, 12}) {
            for (uint8_t choice : {0, 1}) {
                Data seed;
                Put<uint8_t>(seed, choice);
                Put<uint16_t>(seed, row);
                seed.insert(seed.end(), f.begin(), f.end());
                Write(dir / "edit" / ("f" + std::to_string(n) + "-r" + std::to_string(row) + "-c" + std::to_string(choice)), seed);
            }
        }
        ++n;
    }

    // Report seeds: the worked example, the tie and precision cases, an A4 page at 1200 dpi.
    struct Metrics {
        int32_t w, h, x, y, rowHeight;
        int64_t rows;
        std::vector<int32_t> widths;
    };
    const std::vector<int32_t> list = {30, 60, 60, 150, 205, 100, 50, 60};
    const Metrics metrics[] = {{476, 681, 10, 10, 9, 63, list},      {315, 400, 0, 0, 9, 3, {1, 1, 1}},
                               {623, 400, 0, 0, 9, 1, {1}},          {9583, 13699, 200, 200, 166, 65542, list},
                               {476, 681, 10, 10, 0, 5, list},       {476, 681, 10, 10, 9, 0, {0, 0}}};
    int m = 0;
    for (const Metrics& k : metrics) {
        Data seed;
        Put(seed, k.w);
        Put(seed, k.h);
        Put(seed, k.x);
        Put(seed, k.y);
        Put(seed, k.rowHeight);
        Put(seed, k.rows);
        Put<uint8_t>(seed, static_cast<uint8_t>(k.widths.size()));
        for (int32_t w : k.widths) Put(seed, w);
        Write(dir / "report" / ("metrics" + std::to_string(m++)), seed);
    }
    return 0;
}
