// Writes the benchmark's TIFF files, one a page shape, into a folder:
//   make-bench-shapes FOLDER
//   a.tif      65,535 entries of known tags, 5 in 8 a 17-byte text out of line
//   b.tif      65,535 entries of the tags 1 to 65,535: texts, rationals, shorts
//   c.tif      65,535 LONG entries of 16 values each
//   d.tif      a.tif in big-endian order
//   e.tif      255 pages of 200 entries like a.tif's
//   f.tif      a.tif as BigTIFF
//   chain.tif  100,000 pages of 10 entries
// It stands alone, so that what the benchmarks read does not depend on the
// code they measure.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum : uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

struct Field {
    uint16_t tag;
    uint16_t type;
    uint64_t count;
    std::vector<uint8_t> data;  // the values, already in the file's byte order
};

class Writer {
public:
    Writer(bool bigEndian, bool bigTiff) : be_(bigEndian), big_(bigTiff) {}

    void Number(std::vector<uint8_t>& out, uint64_t v, int bytes) const {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * (be_ ? bytes - 1 - i : i))));
    }

    Field Text(uint16_t tag, const std::string& text) const {
        Field f{tag, kAscii, text.size() + 1, std::vector<uint8_t>(text.begin(), text.end())};
        f.data.push_back(0);
        return f;
    }
    Field Numbers(uint16_t tag, uint16_t type, const std::vector<uint32_t>& values) const {
        Field f{tag, type, type == kRational ? values.size() / 2 : values.size(), {}};
        for (uint32_t v : values) Number(f.data, v, type == kShort ? 2 : 4);
        return f;
    }

    // Each page's IFD, then the values that do not fit in their entries.
    std::vector<uint8_t> Build(const std::vector<std::vector<Field>>& pages) const {
        std::vector<uint8_t> out;
        out.push_back(be_ ? 'M' : 'I');
        out.push_back(be_ ? 'M' : 'I');
        Number(out, big_ ? 43 : 42, 2);
        if (big_) {
            Number(out, 8, 2);
            Number(out, 0, 2);
        }
        std::size_t nextField = out.size();
        Number(out, 0, OffsetSize());
        const int offsetSize = OffsetSize(), countSize = big_ ? 8 : 2, entrySize = big_ ? 20 : 12;
        for (const auto& fields : pages) {
            if (out.size() % 2 != 0) out.push_back(0);
            Patch(out, nextField, out.size());
            const std::size_t ifd = out.size();
            Number(out, fields.size(), countSize);
            out.resize(ifd + countSize + entrySize * fields.size());
            nextField = out.size();
            Number(out, 0, offsetSize);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const Field& f = fields[i];
                std::vector<uint8_t> entry;
                Number(entry, f.tag, 2);
                Number(entry, f.type, 2);
                Number(entry, f.count, big_ ? 8 : 4);
                if (f.data.size() <= static_cast<std::size_t>(offsetSize)) {
                    entry.insert(entry.end(), f.data.begin(), f.data.end());
                    entry.resize(static_cast<std::size_t>(entrySize), 0);
                } else {
                    if (out.size() % 2 != 0) out.push_back(0);
                    Number(entry, out.size(), offsetSize);
                    out.insert(out.end(), f.data.begin(), f.data.end());
                }
                std::copy(entry.begin(), entry.end(), out.begin() + static_cast<std::ptrdiff_t>(ifd + countSize + entrySize * i));
            }
        }
        return out;
    }

private:
    int OffsetSize() const { return big_ ? 8 : 4; }
    void Patch(std::vector<uint8_t>& out, std::size_t at, uint64_t v) const {
        std::vector<uint8_t> bytes;
        Number(bytes, v, OffsetSize());
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    }

    bool be_, big_;
};

// Tags every TIFF reader knows, in the order of their numbers.
constexpr uint16_t kKnownTags[] = {254, 256, 257, 258, 259, 262, 269, 270, 271, 272, 273, 274, 277,
                                   278, 279, 282, 283, 284, 285, 296, 297, 305, 306, 315, 316};

// Entry i of a page of known tags: five in eight a text of 17 bytes, then a
// SHORT, a LONG and a RATIONAL.
Field KnownTagEntry(const Writer& w, uint32_t i) {
    const uint16_t tag = kKnownTags[i % std::size(kKnownTags)];
    char text[32];
    std::snprintf(text, sizeof text, "entry text %06u", i % 1000000);
    switch (i % 8) {
        case 5: return w.Numbers(tag, kShort, {i % 65536});
        case 6: return w.Numbers(tag, kLong, {i * 7});
        case 7: return w.Numbers(tag, kRational, {i * 3 + 1, 4});
        default: return w.Text(tag, text);
    }
}

std::vector<Field> KnownTagPage(const Writer& w, uint32_t entries) {
    std::vector<Field> page;
    for (uint32_t i = 0; i < entries; ++i) page.push_back(KnownTagEntry(w, i));
    return page;
}

std::vector<Field> NumberedTagPage(const Writer& w) {
    std::vector<Field> page;
    for (uint32_t i = 0; i < 65535; ++i) {
        const auto tag = static_cast<uint16_t>(i + 1);
        switch (i % 3) {
            case 0: page.push_back(w.Text(tag, "entry text " + std::to_string(i))); break;
            case 1: page.push_back(w.Numbers(tag, kRational, {i * 3 + 1, 2})); break;
            default: page.push_back(w.Numbers(tag, kShort, {i % 65536})); break;
        }
    }
    return page;
}

std::vector<Field> LongArrayPage(const Writer& w) {
    std::vector<Field> page;
    for (uint32_t i = 0; i < 65535; ++i) {
        std::vector<uint32_t> values;
        for (uint32_t k = 0; k < 16; ++k) values.push_back(i * 16 + k);
        page.push_back(w.Numbers(static_cast<uint16_t>(i + 1), kLong, values));
    }
    return page;
}

// A small image's page: its size, resolution and strip, and its software.
std::vector<Field> ChainPage(const Writer& w, uint32_t n) {
    return {w.Numbers(256, kLong, {640 + n % 1000}),
            w.Numbers(257, kLong, {480 + n % 700}),
            w.Numbers(258, kShort, {8}),
            w.Numbers(259, kShort, {1}),
            w.Numbers(262, kShort, {1}),
            w.Numbers(273, kLong, {n * 8}),
            w.Numbers(279, kLong, {(640 + n % 1000) * (480 + n % 700)}),
            w.Numbers(282, kRational, {72 + n % 600, 1}),
            w.Numbers(283, kRational, {72 + n % 600, 1}),
            w.Text(305, "chain page " + std::to_string(n + 1))};
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-bench-shapes FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const Writer le(false, false), be(true, false), big(false, true);
    std::vector<std::vector<Field>> pages, chain;
    for (int p = 0; p < 255; ++p) pages.push_back(KnownTagPage(le, 200));
    for (uint32_t n = 0; n < 100000; ++n) chain.push_back(ChainPage(le, n));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } files[] = {
        {"a.tif", le.Build({KnownTagPage(le, 65535)})},
        {"b.tif", le.Build({NumberedTagPage(le)})},
        {"c.tif", le.Build({LongArrayPage(le)})},
        {"d.tif", be.Build({KnownTagPage(be, 65535)})},
        {"e.tif", le.Build(pages)},
        {"f.tif", big.Build({KnownTagPage(big, 65535)})},
        {"chain.tif", le.Build(chain)},
    };
    for (const auto& file : files) {
        if (!Save(folder + "/" + file.name, file.bytes)) {
            std::fprintf(stderr, "make-bench-shapes: cannot write %s/%s\n", folder.c_str(), file.name);
            return 1;
        }
    }
    return 0;
}
