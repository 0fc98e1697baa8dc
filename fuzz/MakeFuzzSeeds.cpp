// Writes the fuzzers' seed corpora: make-fuzz-seeds DIR
// (DIR/listing, DIR/edit, DIR/report, DIR/check, DIR/map, which has the check's, and DIR/data).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/DataSeeds.h"
#include "tests/support/CheckFixtures.h"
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

// A page whose Exif and SubIFD entries point to IFDs that are not in its chain.
Data Pointers(bool big) {
    auto build = [big](uint32_t exif, uint32_t sub1, uint32_t sub2) {
        TiffBuilder b(big);
        b.AddPage({Short(256, {8}), Long(34665, {exif}), Long(330, {sub1, sub2})});
        b.AddPage({Ascii(36867, "2026:01:01 00:00:00"), Long(40965, {exif})});
        b.AddPage({Short(256, {4}), Ascii(305, "reduced")});
        Data bytes = b.Build();
        return std::make_pair(bytes, b.IfdOffsets());
    };
    const auto [first, offsets] = build(0, 0, 0);
    Data bytes = build(offsets[1], offsets[2], offsets[1]).first;
    Store32(bytes, offsets[0] + 2 + 12 * 3, 0, big);  // the page's chain ends with it
    return bytes;
}

// A BigTIFF page: a SHORT, an ASCII value inside its entry, a LONG8, a
// RATIONAL inside its entry, and an IFD8 entry pointing to a second IFD.
Data BigTiff(bool big) {
    Data b(16);
    auto put = [&](std::size_t at, uint64_t v, int size) {
        if (b.size() < at + size) b.resize(at + size);
        for (int i = 0; i < size; ++i) b[at + (big ? size - 1 - i : i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = b[1] = big ? 'M' : 'I';
    put(2, 43, 2);
    put(4, 8, 2);
    put(8, 16, 8);
    const struct {
        uint16_t tag, type;
        uint64_t count, field;
    } entries[] = {{256, 3, 1, big ? 640ull << 48 : 640}, {305, 2, 6, 0}, {273, 16, 1, 1ull << 33},
                   {282, 5, 1, big ? (300ull << 32) | 1 : (1ull << 32) | 300}, {330, 18, 1, 140}};
    put(16, 5, 8);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t at = 24 + 20 * i;
        put(at, entries[i].tag, 2);
        put(at + 2, entries[i].type, 2);
        put(at + 4, entries[i].count, 8);
        put(at + 12, entries[i].field, 8);
    }
    for (std::size_t i = 0; i < 6; ++i) b[24 + 20 + 12 + i] = static_cast<uint8_t>("BIGTF"[i]);
    put(124, 0, 8);
    put(140, 1, 8);
    put(148, 257, 2);
    put(150, 4, 2);
    put(152, 1, 8);
    put(160, big ? 480ull << 32 : 480, 8);
    put(168, 0, 8);
    return b;
}

// A page with what the check hands to Little CMS and expat and reads of the
// IPTC datasets (an ICC header without tags, an XMP packet, two datasets) and
// DNGVersion with a CFA raw image in a SubIFD. The profile's class and tag
// count may be given: a class no version defines, a count past the profile.
Data Metadata(bool big, uint32_t iccClass = 0x6D6E7472 /* 'mntr' */, uint32_t iccTags = 0) {
    Data icc(132, 0);
    Store32(icc, 0, 132, true);
    icc[8] = 4;
    Store32(icc, 12, iccClass, true);
    Store32(icc, 128, iccTags, true);
    for (std::size_t i = 0; i < 4; ++i) {
        icc[16 + i] = static_cast<uint8_t>("RGB "[i]);
        icc[20 + i] = static_cast<uint8_t>("XYZ "[i]);
        icc[36 + i] = static_cast<uint8_t>("acsp"[i]);
    }
    const std::string xmp = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></x:xmpmeta>"
                            "<?xpacket end='w'?>";
    const Data iptc = {0x1C, 2, 25, 0, 5, 'a', 'l', 'p', 'h', 'a', 0x1C, 2, 90, 0, 5, 'P', 'a', 'r', 'i', 's', 0, 0};
    TiffBuilder b(big);
    const std::size_t raw = b.AddDirectory({Long(254, {0}), Short(256, {4}), Short(257, {4}), Short(258, {16}),
                                            Short(262, {32803}), Short(33421, {2, 2}), Bytes(33422, 1, {0, 1, 1, 2})});
    b.AddPage({Long(254, {1}), Short(256, {4}), Short(257, {4}), Bytes(700, 1, Data(xmp.begin(), xmp.end())),
               Pointer(330, {raw}), Bytes(33723, 7, iptc), Bytes(34675, 7, icc), Bytes(50706, 1, {1, 4, 0, 0}),
               Ascii(50708, "Camera"), Rational(50736, {{24, 1}, {70, 1}, {0, 0}, {0, 0}})});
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
    for (const char* sub : {"listing", "edit", "report", "check", "map", "data", "library", "policy"})
        std::filesystem::create_directories(dir / sub);
    brellix::fuzz::WriteDataSeeds(dir / "data");

    const std::vector<Data> files = {SampleTiff(false), SampleTiff(true), Small(false),    Small(true), LargePageTiff(40),
                                     Pointers(false),  Pointers(true),  BigTiff(false), BigTiff(true),
                                     DirectoriesTiff(false), DirectoriesTiff(true), Metadata(false), Metadata(true),
                                     Metadata(false, 0xC6F20072), Metadata(true, 0xC6F20072, 0xFFFFFFFF)};
    int n = 0;
    for (const Data& f : files) {
        Write(dir / "listing" / ("file" + std::to_string(n) + ".tif"), f);
        Write(dir / "listing" / ("half" + std::to_string(n) + ".tif"), Data(f.begin(), f.begin() + f.size() / 2));
        Write(dir / "check" / ("file" + std::to_string(n) + ".tif"), f);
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

    // Check seeds besides: images in strips, tiles and with an Exif IFD, and a chain that loops.
    using namespace brellix::testing;
    for (bool big : {false, true}) {
        Built looping = GreyFile(big);
        looping.SetNext(0, looping.ifds[0]);
        const std::vector<Data> images = {GreyFile(big).bytes, TiledFile(big).bytes, ExifFile(big).bytes, looping.bytes};
        for (const Data& f : images) Write(dir / "check" / ("image" + std::to_string(n++) + ".tif"), f);
    }

    for (const auto& seed : std::filesystem::directory_iterator(dir / "check")) {
        std::filesystem::copy_file(seed.path(), dir / "map" / seed.path().filename());
        std::filesystem::copy_file(seed.path(), dir / "library" / seed.path().filename());
    }

    // Policy seeds: an archive's policy with each part a policy has, and small ones with a mistake.
    const std::vector<std::string> policies = {
        "name = \"City archive: masters\"\nprofiles = [\"baseline\"]\nignore = [\"ascii-non-7bit\"]\n"
        "[severity]\nrequired-tag-missing = \"info\"\n[page]\nrequired = [\"Artist\", \"DateTime\"]\n"
        "forbidden = [\"JPEGTables\"]\n[page.rules]\nlossless = \"Compression in [1, 5]\"\n"
        "dpi = { test = \"XResolution >= 300\", severity = \"warning\", hint = \"Scan at 300 dpi.\" }\n"
        "[exif.rules]\nversion = \"ExifVersion == '0232'\"\n[file.rules]\none-page = \"pages <= 1\"\n",
        "[page.rules]\nwide = \"ImageWidth > 0x40\"\nsoftware = \"Software != 'x'\"\n",
        "[page]\nrequired = [\"Compresion\"]\n",
        "[severity]\nno-such-code = \"error\"\n",
        "[file.rules]\npages = \"pages <= 1.5\"\n"};
    int p = 0;
    for (const std::string& text : policies)
        Write(dir / "policy" / ("policy" + std::to_string(p++) + ".toml"), Data(text.begin(), text.end()));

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
