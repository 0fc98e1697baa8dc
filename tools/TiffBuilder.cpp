#include "tools/TiffBuilder.h"

#include <bit>
#include <stdexcept>

namespace brellix::build {
namespace {

uint32_t ElementSize(uint16_t type) {
    switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        default: return 4;  // LONG, SLONG, FLOAT, and each half of a rational
    }
}

void Pad(std::vector<uint8_t>& out) {
    if (out.size() % 2 != 0) out.push_back(0);
}

}  // namespace

void Store16(std::vector<uint8_t>& out, std::size_t at, uint32_t v, bool bigEndian) {
    if (out.size() < at + 2) out.resize(at + 2);
    out[at + (bigEndian ? 1 : 0)] = static_cast<uint8_t>(v);
    out[at + (bigEndian ? 0 : 1)] = static_cast<uint8_t>(v >> 8);
}

void Store32(std::vector<uint8_t>& out, std::size_t at, uint32_t v, bool bigEndian) {
    if (out.size() < at + 4) out.resize(at + 4);
    for (int i = 0; i < 4; ++i) out[at + (bigEndian ? 3 - i : i)] = static_cast<uint8_t>(v >> (8 * i));
}

TiffField Ascii(uint16_t tag, const std::string& text) {
    TiffField f{tag, 2, static_cast<uint32_t>(text.size() + 1), {}};
    for (unsigned char c : text) f.elements.push_back(c);
    f.elements.push_back(0);
    return f;
}

TiffField Bytes(uint16_t tag, uint16_t type, const std::vector<uint8_t>& bytes) {
    TiffField f{tag, type, static_cast<uint32_t>(bytes.size()), {}};
    for (uint8_t b : bytes) f.elements.push_back(b);
    return f;
}

TiffField Short(uint16_t tag, std::vector<uint32_t> values) {
    const auto n = static_cast<uint32_t>(values.size());
    return TiffField{tag, 3, n, std::move(values)};
}

TiffField Long(uint16_t tag, std::vector<uint32_t> values) {
    const auto n = static_cast<uint32_t>(values.size());
    return TiffField{tag, 4, n, std::move(values)};
}

TiffField Rational(uint16_t tag, std::vector<std::pair<uint32_t, uint32_t>> values) {
    TiffField f{tag, 5, static_cast<uint32_t>(values.size()), {}};
    for (auto [n, d] : values) {
        f.elements.push_back(n);
        f.elements.push_back(d);
    }
    return f;
}

TiffField RawEntry(uint16_t tag, uint16_t type, uint32_t count, const uint8_t field[4]) {
    TiffField f{tag, type, count, {}};
    f.raw = true;
    for (int i = 0; i < 4; ++i) f.rawField[i] = field[i];
    return f;
}

TiffField Doubles(uint16_t tag, std::vector<double> values) {
    TiffField f{tag, 12, static_cast<uint32_t>(values.size()), {}};
    for (double v : values) {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        f.elements.push_back(static_cast<uint32_t>(bits >> 32));  // written high half first, swapped for little-endian
        f.elements.push_back(static_cast<uint32_t>(bits));
    }
    return f;
}

TiffField Pointer(uint16_t tag, std::vector<std::size_t> directories, uint16_t type) {
    TiffField f{tag, type, static_cast<uint32_t>(directories.size()), std::vector<uint32_t>(directories.size(), 0)};
    f.pointsTo = std::move(directories);
    return f;
}

void TiffBuilder::Put16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) const { Store16(out, at, v, bigEndian_); }
void TiffBuilder::Put32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) const { Store32(out, at, v, bigEndian_); }

uint32_t TiffBuilder::AddBlob(std::vector<uint8_t> bytes) {
    if (!pages_.empty()) throw std::logic_error("blobs go before the pages");
    std::size_t at = 8;
    for (const auto& b : blobs_) at += b.size() + (b.size() % 2);
    blobs_.push_back(std::move(bytes));
    return static_cast<uint32_t>(at);
}

void TiffBuilder::AddPage(std::vector<TiffField> fields) { pages_.push_back(std::move(fields)); }

std::size_t TiffBuilder::AddDirectory(std::vector<TiffField> fields, std::optional<std::size_t> next) {
    directories_.push_back(Directory{std::move(fields), next});
    return directories_.size() - 1;
}

std::vector<uint8_t> TiffBuilder::Encode(const TiffField& field) const {
    std::vector<uint8_t> out;
    const uint32_t size = ElementSize(field.type);
    if (field.type == 12) {  // each double as two halves, in the file's order
        for (std::size_t i = 0; i + 1 < field.elements.size(); i += 2) {
            Put32(out, out.size(), bigEndian_ ? field.elements[i] : field.elements[i + 1]);
            Put32(out, out.size(), bigEndian_ ? field.elements[i + 1] : field.elements[i]);
        }
        return out;
    }
    for (uint32_t e : field.elements) {
        const std::size_t at = out.size();
        if (size == 1) out.push_back(static_cast<uint8_t>(e));
        else if (size == 2) Put16(out, at, e);
        else Put32(out, at, e);
    }
    return out;
}

std::size_t TiffBuilder::WriteIfd(std::vector<uint8_t>& out, const std::vector<TiffField>& fields,
                                  std::vector<Patch>& patches) const {
    Pad(out);
    const std::size_t ifd = out.size();
    const std::size_t entryCount = fields.size();
    out.resize(ifd + 2 + 12 * entryCount + 4, 0);
    Put16(out, ifd, static_cast<uint32_t>(entryCount));
    for (std::size_t i = 0; i < entryCount; ++i) {
        const TiffField& f = fields[i];
        const std::size_t entry = ifd + 2 + 12 * i;
        Put16(out, entry, f.tag);
        Put16(out, entry + 2, f.type);
        Put32(out, entry + 4, f.count);
        if (f.raw) {
            for (int k = 0; k < 4; ++k) out[entry + 8 + k] = f.rawField[k];
            continue;
        }
        const std::vector<uint8_t> data = Encode(f);
        std::size_t at = entry + 8;
        if (data.size() <= 4) {
            for (std::size_t k = 0; k < data.size(); ++k) out[entry + 8 + k] = data[k];
        } else {
            Pad(out);
            at = out.size();
            Put32(out, entry + 8, static_cast<uint32_t>(at));
            out.insert(out.end(), data.begin(), data.end());
        }
        for (std::size_t k = 0; k < f.pointsTo.size(); ++k) patches.push_back({at + 4 * k, f.pointsTo[k]});
    }
    Put32(out, ifd + 2 + 12 * entryCount, 0);
    return ifd;
}

std::vector<uint8_t> TiffBuilder::Build() {
    std::vector<uint8_t> out(8, 0);
    out[0] = out[1] = bigEndian_ ? 'M' : 'I';
    Put16(out, 2, 42);
    for (const auto& b : blobs_) {
        out.insert(out.end(), b.begin(), b.end());
        Pad(out);
    }
    ifdOffsets_.clear();
    std::vector<Patch> patches;
    std::size_t previousNextField = 4;  // the header's first-IFD field
    for (const auto& fields : pages_) {
        const std::size_t ifd = WriteIfd(out, fields, patches);
        ifdOffsets_.push_back(static_cast<uint32_t>(ifd));
        Put32(out, previousNextField, static_cast<uint32_t>(ifd));
        previousNextField = ifd + 2 + 12 * fields.size();
    }
    std::vector<std::size_t> directoryOffsets;
    for (const Directory& d : directories_) directoryOffsets.push_back(WriteIfd(out, d.fields, patches));
    for (std::size_t i = 0; i < directories_.size(); ++i)
        if (directories_[i].next) patches.push_back({directoryOffsets[i] + 2 + 12 * directories_[i].fields.size(), *directories_[i].next});
    for (const Patch& p : patches) Put32(out, p.at, static_cast<uint32_t>(directoryOffsets.at(p.directory)));
    return out;
}

std::vector<uint8_t> SampleTiff(bool bigEndian) {
    constexpr uint32_t kWidth = 96, kHeight = 64;
    const char* names[] = {"Brellix sample page one", "Brellix sample page two", "Brellix sample page three"};
    TiffBuilder b(bigEndian);
    std::vector<uint32_t> strips;
    for (uint32_t page = 0; page < 3; ++page) {
        std::vector<uint8_t> pixels(kWidth * kHeight);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
                pixels[y * kWidth + x] = static_cast<uint8_t>(((x + page * 32) * 255 / (kWidth + 64)) ^ ((y / 8 % 2) * 0x40));
        strips.push_back(b.AddBlob(std::move(pixels)));
    }
    for (uint32_t page = 0; page < 3; ++page) {
        b.AddPage({
            Long(254, {page == 0 ? 0u : 2u}),
            Short(256, {kWidth}),
            Short(257, {kHeight}),
            Short(258, {8}),
            Short(259, {1}),
            Short(262, {1}),
            Ascii(269, "sample.tif"),
            Ascii(270, names[page]),
            Long(273, {strips[page]}),
            Short(277, {1}),
            Short(278, {kHeight}),
            Long(279, {kWidth * kHeight}),
            Rational(282, {{72 + 24 * page, 1}}),
            Rational(283, {{72 + 24 * page, 1}}),
            Short(296, {2}),
            Short(297, {page, 3}),
            Ascii(305, "Brellix sample maker"),
            Ascii(306, "2026:12:22 12:00:00"),
            Ascii(315, "Brellix"),
        });
    }
    return b.Build();
}

namespace {

// A small XMP packet, as writers embed it.
std::vector<uint8_t> Xmp() {
    const std::string packet =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Brellix directories</dc:title></rdf:Description>"
        "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    return std::vector<uint8_t>(packet.begin(), packet.end());
}

}  // namespace

std::vector<uint8_t> DirectoriesTiff(bool bigEndian) {
    TiffBuilder b(bigEndian);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(16 * 8, 0x80));
    // Reduced images of the page, 8 by 4 and 4 by 2 pixels, each with its strip.
    const auto reduced = [&](uint32_t width, uint32_t height) {
        const uint32_t data = b.AddBlob(std::vector<uint8_t>(width * height, 0x40));
        return std::vector<TiffField>{Long(254, {1}),  Short(256, {width}), Short(257, {height}), Short(258, {8}),
                                      Short(259, {1}), Short(262, {1}),     Long(273, {data}),    Short(277, {1}),
                                      Short(278, {height}), Long(279, {width * height})};
    };
    const std::size_t subChained = b.AddDirectory(reduced(4, 2));
    const std::size_t sub = b.AddDirectory(reduced(8, 4), subChained);
    const std::size_t interop = b.AddDirectory({Ascii(1, "R98"), Bytes(2, 7, {'0', '1', '0', '0'})});
    const std::size_t exif = b.AddDirectory({
        Rational(33434, {{1, 250}}),
        Rational(33437, {{28, 10}}),
        Short(34850, {2}),
        Bytes(36864, 7, {'0', '2', '3', '0'}),
        Ascii(36867, "2026:12:22 11:59:58"),
        Bytes(37121, 7, {1, 2, 3, 0}),
        Short(37385, {0x19}),
        Bytes(37510, 7, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'n', 'o', 't', 'e'}),
        Pointer(40965, {interop}),
    });
    const std::size_t gps = b.AddDirectory({
        Bytes(0, 1, {2, 3, 0, 0}),
        Ascii(1, "N"),
        Rational(2, {{48, 1}, {51, 1}, {296, 10}}),
        Ascii(3, "W"),
        Rational(4, {{2, 1}, {17, 1}, {405, 10}}),
        Bytes(5, 1, {1}),
        Rational(6, {{35, 1}}),
    });
    b.AddPage({
        Long(254, {0}),
        Short(256, {16}),
        Short(257, {8}),
        Short(258, {8}),
        Short(259, {1}),
        Short(262, {1}),
        Long(273, {strip}),
        Short(277, {1}),
        Short(278, {8}),
        Long(279, {16 * 8}),
        Rational(282, {{300, 1}}),
        Rational(283, {{300, 1}}),
        Short(296, {2}),
        Pointer(330, {sub}),
        Bytes(700, 1, Xmp()),
        Doubles(33550, {0.5, 0.5, 0}),
        Doubles(33922, {0, 0, 0, 10, 50, 0}),
        Pointer(34665, {exif}),
        Short(34735, {1, 1, 0, 4, 1024, 0, 1, 2, 1025, 0, 1, 1, 2048, 0, 1, 4326, 2049, 34737, 7, 0}),
        Ascii(34737, "WGS 84|"),
        Pointer(34853, {gps}),
    });
    return b.Build();
}

std::vector<uint8_t> LargePageTiff(uint32_t entries, bool bigEndian) {
    TiffBuilder b(bigEndian);
    std::vector<TiffField> fields;
    fields.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        const auto tag = static_cast<uint16_t>(i % 65535 + 1);
        switch (i % 3) {
            case 0: fields.push_back(Ascii(tag, "entry text " + std::to_string(i))); break;
            case 1: fields.push_back(Rational(tag, {{i * 3 + 1, 2}})); break;
            default: fields.push_back(Short(tag, {i % 65536})); break;
        }
    }
    b.AddPage(std::move(fields));
    return b.Build();
}

}  // namespace brellix::build
