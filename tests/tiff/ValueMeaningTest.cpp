// What values mean: each case decodes an entry's stored bytes the way the
// listing does, with the directory's other entries beside it, and reads the
// meaning the entry window and the JSON show.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/names/ValueMeaning.h"
#include "tiff/facts/read/Utf8.h"

using namespace brellix;

namespace {

using Bytes = std::vector<uint8_t>;

// An entry's stored values, little-endian: numbers of its type's size, rationals as pairs.
struct Stored {
    uint16_t type;
    Bytes bytes;
    uint64_t count;
};

Stored Numbers(uint16_t type, std::vector<uint64_t> numbers) {
    const bool pairs = type == kTypeRational || type == kTypeSRational;
    const uint32_t size = pairs ? 4 : FieldTypeSize(type);
    Bytes b;
    for (uint64_t n : numbers)
        for (uint32_t i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
    return {type, b, pairs ? numbers.size() / 2 : numbers.size()};
}

Stored Text(uint16_t type, const std::string& text) { return {type, Bytes(text.begin(), text.end()), text.size()}; }

Stored Doubles(std::vector<double> values) {
    std::vector<uint64_t> bits;
    for (double d : values) bits.push_back(std::bit_cast<uint64_t>(d));
    return Numbers(kTypeDouble, bits);
}

uint64_t Neg(int64_t n) { return static_cast<uint64_t>(n); }

// Decodes the values as the listing reads them: from the value field when
// they fit, from offset 16 of the file otherwise.
EntryValueList Decode(uint16_t tag, const Stored& s, TiffEntry* entryOut = nullptr) {
    Bytes file(16, 0);
    file.insert(file.end(), s.bytes.begin(), s.bytes.end());
    MemoryByteSource source(file);
    TiffEntry entry;
    entry.Tag = tag;
    entry.FieldType = s.type;
    entry.Count = s.count;
    entry.ValueOffset = 16;
    if (s.bytes.size() <= 4) std::copy(s.bytes.begin(), s.bytes.end(), entry.ValueField.begin());
    EntryValueList values;
    ReadEntryValues(source, TiffLayout{}, entry, 0, values);
    if (entryOut) *entryOut = entry;
    return values;
}

// The directory's other entries, decoded.
class OtherEntries : public DirectoryValues {
public:
    explicit OtherEntries(std::map<uint16_t, EntryValueList> values) : values_(std::move(values)) {}
    const EntryValueList* ValuesOf(uint16_t tag) override {
        const auto found = values_.find(tag);
        return found == values_.end() ? nullptr : &found->second;
    }

private:
    std::map<uint16_t, EntryValueList> values_;
};

std::optional<std::string> Meaning(DirectoryKind kind, uint16_t tag, const Stored& stored,
                                   const std::map<uint16_t, Stored>& others = {}, bool bigEndian = false) {
    TiffEntry entry;
    const EntryValueList values = Decode(tag, stored, &entry);
    std::map<uint16_t, EntryValueList> decoded;
    for (const auto& [otherTag, otherStored] : others) decoded[otherTag] = Decode(otherTag, otherStored);
    OtherEntries directory(std::move(decoded));
    TiffLayout layout;
    layout.bigEndian = bigEndian;
    return ValueMeaning(layout, kind, entry, values, directory);
}

const std::string kNothing = "(nothing)";

std::string Shown(const std::optional<std::string>& meaning) { return meaning ? *meaning : kNothing; }

// A GeoKey directory: the header, then each key's four numbers.
Stored GeoKeys(std::vector<uint64_t> keys, uint64_t keyCount = 0) {
    std::vector<uint64_t> all = {1, 1, 0, keyCount ? keyCount : keys.size() / 4};
    all.insert(all.end(), keys.begin(), keys.end());
    return Numbers(kTypeShort, all);
}

}  // namespace

TEST(ValueMeaning, ValuesInWords) {
    using K = DirectoryKind;
    const std::map<uint16_t, Stored> north = {{1, Text(kTypeAscii, std::string("N\0", 2))}};
    const std::map<uint16_t, Stored> west = {{3, Text(kTypeAscii, std::string("W\0", 2))}};
    const Stored paris = Numbers(kTypeRational, {48, 1, 51, 1, 296, 10});
    const struct {
        K kind;
        uint16_t tag;
        Stored stored;
        std::map<uint16_t, Stored> others;
        std::string meaning;
        bool bigEndian = false;
    } cases[] = {
        // Rationals as fractions and decimals.
        {K::Exif, 33434, Numbers(kTypeRational, {1, 250}), {}, "1/250 = 0.004"},
        {K::Page, 282, Numbers(kTypeRational, {300, 1}), {}, "300/1 = 300"},
        {K::Page, 318, Numbers(kTypeRational, {3127, 10000, 329, 1000}), {}, "3127/10000 = 0.3127, 329/1000 = 0.329"},
        {K::Exif, 37380, Numbers(kTypeSRational, {Neg(-7), 10}), {}, "-7/10 = -0.7"},
        {K::Page, 283, Numbers(kTypeRational, {5, 0}), {}, "5/0 (denominator 0)"},
        {K::Page, 2, paris, {}, "48/1 = 48, 51/1 = 51, 296/10 = 29.6"},  // a page's tag 2 is no coordinate
        // Named values, and codes that are not.
        {K::Page, 259, Numbers(kTypeShort, {5}), {}, "LZW"},
        {K::SubIfd, 259, Numbers(kTypeShort, {34892}), {}, "Lossy JPEG"},
        {K::Page, 259, Numbers(kTypeShort, {9999}), {}, "9999 (unknown)"},
        {K::Page, 296, Numbers(kTypeShort, {3}), {}, "Centimeter"},
        {K::Page, 339, Numbers(kTypeShort, {1, 1, 3}), {}, "Unsigned integer, Unsigned integer, IEEE floating point"},
        {K::Page, 50778, Numbers(kTypeShort, {21}), {}, "D65"},
        {K::Exif, 41728, Numbers(kTypeUndefined, {3}), {}, "Digital still camera"},
        {K::Exif, 34864, Numbers(kTypeShort, {2}), {}, "Recommended exposure index"},
        {K::Interop, 1, Text(kTypeAscii, std::string("R98\0", 4)), {}, "DCF basic file (sRGB)"},
        {K::Gps, 1, Text(kTypeAscii, std::string("Q\0", 2)), {}, "\"Q\" (unknown)"},
        {K::Gps, 16, Text(kTypeAscii, std::string("T\0", 2)), {}, "True direction"},
        // A code of the file's bytes that are no UTF-8 shows them as escapes.
        {K::Gps, 1, Text(kTypeAscii, std::string("\xE9\0", 2)), {}, "\"\\xE9\" (unknown)"},
        {K::Interop, 1, Text(kTypeAscii, std::string("R\xE9" "8\0", 4)), {}, "\"R\\xE98\" (unknown)"},
        {K::Gps, 1, Text(kTypeAscii, std::string("\xC3\xA9\0", 3)), {}, "\"\xC3\xA9\" (unknown)"},
        {K::Gps, 1, Text(kTypeAscii, std::string("\x1B\0", 2)), {}, "\"\\x1B\" (unknown)"},
        // Bit flags.
        {K::Exif, 37385, Numbers(kTypeShort, {0x1F}), {}, "Fired, Return detected, Auto mode"},
        {K::Exif, 37385, Numbers(kTypeShort, {0x10}), {}, "Did not fire, Compulsory suppression"},
        {K::Exif, 37385, Numbers(kTypeShort, {0x81}), {}, "Fired, bit 7 (unknown)"},
        {K::Page, 254, Numbers(kTypeLong, {0}), {}, "Full-resolution image"},
        {K::Page, 254, Numbers(kTypeLong, {5}), {}, "Reduced-resolution image, Transparency mask"},
        {K::Page, 254, Numbers(kTypeLong, {0x10001}), {}, "Alternative preview image"},
        // Versions and components.
        {K::Exif, 36864, Text(kTypeUndefined, "0230"), {}, "0230"},
        {K::Exif, 40960, Text(kTypeUndefined, "0100"), {}, "0100"},
        {K::Interop, 2, Text(kTypeUndefined, "0100"), {}, "0100"},
        {K::Exif, 36864, Text(kTypeUndefined, "02\x01x"), {}, kNothing},
        {K::Gps, 0, Numbers(kTypeByte, {2, 3, 0, 0}), {}, "2.3.0.0"},
        {K::Page, 50706, Numbers(kTypeByte, {1, 7, 1, 0}), {}, "1.7.1.0"},
        {K::Exif, 37121, Numbers(kTypeUndefined, {1, 2, 3, 0}), {}, "Y Cb Cr -"},
        {K::Exif, 37121, Numbers(kTypeUndefined, {4, 5, 6, 9}), {}, "R G B (9)"},
        // Comments with their character code.
        {K::Exif, 37510, Text(kTypeUndefined, std::string("ASCII\0\0\0Hello  ", 15)), {}, "ASCII: Hello"},
        {K::Exif, 37510, Text(kTypeUndefined, std::string("UNICODE\0h\0\xe9\0!\0", 14)), {}, "Unicode: h\xc3\xa9!"},
        {K::Exif, 37510, Text(kTypeUndefined, std::string("UNICODE\0\0h\0\xe9", 12)), {}, "Unicode: h\xc3\xa9", true},
        // DEL is written out in both kinds of text.
        {K::Exif, 37510, Text(kTypeUndefined, std::string("UNICODE\0a\0\x7f\0b\0", 14)), {}, "Unicode: a\\x7Fb"},
        {K::Exif, 37510, Text(kTypeUndefined, std::string("ASCII\0\0\0a\x7f" "b", 11)), {}, "ASCII: a\\x7Fb"},
        {K::Exif, 37510, Text(kTypeUndefined, std::string("JIS\0\0\0\0\0\x30\x21\x30\x22", 12)), {},
         "JIS: 4 bytes of JIS X 0208 text"},
        {K::Exif, 37510, Text(kTypeUndefined, std::string(8, '\0') + "note\x01"), {}, "undefined character code: note\\x01"},
        {K::Exif, 37510, Text(kTypeUndefined, std::string(12, '\0')), {}, "undefined character code"},
        {K::Exif, 37510, Text(kTypeUndefined, "ASC"), {}, "too short for its 8-byte character code"},
        {K::Gps, 27, Text(kTypeUndefined, std::string("ASCII\0\0\0GPS", 11)), {}, "ASCII: GPS"},
        // GPS coordinates with each reference, times and altitudes.
        {K::Gps, 2, paris, north, "48° 51' 29.6\" N = 48.858222°"},
        {K::Gps, 2, paris, {{1, Text(kTypeAscii, std::string("S\0", 2))}}, "48° 51' 29.6\" S = -48.858222°"},
        {K::Gps, 4, Numbers(kTypeRational, {2, 1, 17, 1, 4020, 100}), west, "2° 17' 40.2\" W = -2.294500°"},
        {K::Gps, 4, Numbers(kTypeRational, {2, 1, 17, 1, 4020, 100}), {{3, Text(kTypeAscii, std::string("E\0", 2))}},
         "2° 17' 40.2\" E = 2.294500°"},
        {K::Gps, 20, paris, {{19, Text(kTypeAscii, std::string("N\0", 2))}}, "48° 51' 29.6\" N = 48.858222°"},
        {K::Gps, 22, Numbers(kTypeRational, {122, 1, 25, 1, 0, 1}), {{21, Text(kTypeAscii, std::string("W\0", 2))}},
         "122° 25' 0\" W = -122.416667°"},
        {K::Gps, 2, paris, {}, "48° 51' 29.6\" = 48.858222° (no reference)"},
        {K::Gps, 2, paris, west, "48° 51' 29.6\" = 48.858222° (no reference)"},  // 3 is the longitude's
        {K::Gps, 2, paris, {{1, Text(kTypeAscii, std::string("E\0", 2))}},
         "48° 51' 29.6\" = 48.858222° (reference \"E\" is neither N nor S)"},
        {K::Gps, 2, paris, {{1, Text(kTypeAscii, std::string("\xE9\0", 2))}},
         "48° 51' 29.6\" = 48.858222° (reference \"\\xE9\" is neither N nor S)"},
        {K::Gps, 2, Numbers(kTypeRational, {48, 1, 51, 0, 0, 1}), north, "minutes with a denominator of 0"},
        {K::Gps, 2, Numbers(kTypeRational, {48, 1, 51, 1}), north, "expected 3 rationals, found 2 rationals"},
        {K::Gps, 2, Numbers(kTypeShort, {48, 51, 29}), north, "expected 3 rationals, found 3 numbers"},
        {K::Gps, 7, Numbers(kTypeRational, {10, 1, 20, 1, 3050, 100}), {}, "10:20:30.50"},
        {K::Gps, 7, Numbers(kTypeRational, {7, 1, 5, 1, 0, 1}), {}, "07:05:00.00"},
        {K::Gps, 7, Numbers(kTypeRational, {10, 1, 20, 1}), {}, "expected 3 rationals, found 2 rationals"},
        {K::Gps, 6, Numbers(kTypeRational, {355, 10}), {{5, Numbers(kTypeByte, {0})}}, "35.5 m above sea level"},
        {K::Gps, 6, Numbers(kTypeRational, {12, 1}), {{5, Numbers(kTypeByte, {1})}}, "12 m below sea level"},
        {K::Gps, 6, Numbers(kTypeRational, {12, 1}), {{5, Numbers(kTypeByte, {7})}},
         "12 m (altitude reference 7 is not known)"},
        {K::Gps, 6, Numbers(kTypeRational, {12, 1}), {}, "12 m (no altitude reference)"},
        {K::Gps, 5, Numbers(kTypeByte, {1}), {}, "Below sea level"},
        // XMP as its text.
        {K::Page, 700, Text(kTypeByte, "<x:xmpmeta>caf\xc3\xa9</x:xmpmeta>\n"), {}, "<x:xmpmeta>caf\xc3\xa9</x:xmpmeta>\n"},
        {K::Page, 700, Text(kTypeUndefined, std::string("<x>\xff</x>\0\0", 10)), {}, "<x>\\xFF</x>"},
        // ASCII values in UTF-8 as the text they spell, one line a string; nothing for
        // plain ASCII and for bytes that are no UTF-8, which the values show.
        {K::Page, 270, Text(kTypeAscii, std::string("Caf\xC3\xA9 Z\xC3\xBCrich \xC2\xA9\0", 17)), {},
         "Caf\xC3\xA9 Z\xC3\xBCrich \xC2\xA9"},
        {K::Exif, 42036, Text(kTypeAscii, std::string("\xC3\xA9\0two\0", 7)), {}, "\xC3\xA9\ntwo"},
        {K::Gps, 18, Text(kTypeAscii, std::string("\xE2\x82\xAC\x1B[2J\0", 8)), {}, "\xE2\x82\xAC\\x1B[2J"},
        {K::Page, 270, Text(kTypeAscii, std::string("Caf\xE9\0", 5)), {}, kNothing},
        {K::Page, 270, Text(kTypeAscii, std::string("\xC3\xA9\0\xE9\0", 5)), {}, kNothing},
        {K::Page, 270, Text(kTypeAscii, std::string("\xC0\xA9\0", 3)), {}, kNothing},  // an overlong form
        // The numbers say it all.
        {K::Page, 34858, Numbers(kTypeSShort, {Neg(-5)}), {}, kNothing},
        {K::Page, 33550, Doubles({0.5, 0.5, 0}), {}, kNothing},
        {K::Page, 271, Text(kTypeAscii, std::string("Brellix\0", 8)), {}, kNothing},
        {K::Page, 256, Numbers(kTypeShort, {640}), {}, kNothing},
        {K::Page, 37724, Text(kTypeUndefined, "8BIM"), {}, kNothing},
        {K::Exif, 37510, Text(kTypeAscii, std::string("text\0", 5)), {}, kNothing},  // not UNDEFINED
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(DirectoryKindName(c.kind)) + " " + std::to_string(c.tag) + ": " + c.meaning);
        EXPECT_EQ(Shown(Meaning(c.kind, c.tag, c.stored, c.others, c.bigEndian)), c.meaning);
    }
}

TEST(ValueMeaning, GeoKeyDirectories) {
    const Stored doubles = Doubles({6378137, 298.257223563});
    const Stored ascii = Text(kTypeAscii, std::string("WGS 84 / UTM 33N|WGS 84|\0", 25));
    const std::map<uint16_t, Stored> params = {{34736, doubles}, {34737, ascii}};
    const struct {
        Stored directory;
        std::map<uint16_t, Stored> others;
        std::string meaning;
    } cases[] = {
        {GeoKeys({1024, 0, 1, 1, 1025, 0, 1, 1, 1026, 34737, 17, 0, 2049, 34737, 7, 17, 2054, 0, 1, 9102,
                  2057, 34736, 1, 0, 2059, 34736, 1, 1, 3072, 0, 1, 32633, 3076, 0, 1, 9001}),
         params,
         "Version 1, revision 1.0, 9 keys\n"
         "1024 GTModelTypeGeoKey = 1 (ModelTypeProjected)\n"
         "1025 GTRasterTypeGeoKey = 1 (RasterPixelIsArea)\n"
         "1026 GTCitationGeoKey = \"WGS 84 / UTM 33N\"\n"
         "2049 GeogCitationGeoKey = \"WGS 84\"\n"
         "2054 GeogAngularUnitsGeoKey = 9102 (Angular_Degree)\n"
         "2057 GeogSemiMajorAxisGeoKey = 6378137\n"
         "2059 GeogInvFlatteningGeoKey = 298.2572236\n"
         "3072 ProjectedCSTypeGeoKey = 32633\n"
         "3076 ProjLinearUnitsGeoKey = 9001 (Linear_Meter)"},
        {GeoKeys({2062, 34736, 2, 0, 4099, 0, 1, 32767, 5000, 0, 1, 7, 1024, 34735, 2, 4}), params,
         "Version 1, revision 1.0, 4 keys\n"
         "2062 GeogTOWGS84GeoKey = 6378137, 298.2572236\n"
         "4099 VerticalUnitsGeoKey = 32767 (user-defined)\n"
         "5000 (unknown key) = 7\n"
         "1024 GTModelTypeGeoKey = 2062, 34736"},
        // Hostile directories: counts and offsets outside their arrays, missing parameters.
        {GeoKeys({1024, 0, 1, 2}, 5), params,
         "Version 1, revision 1.0, 5 keys (room for 1)\n1024 GTModelTypeGeoKey = 2 (ModelTypeGeographic)"},
        {GeoKeys({2057, 34736, 2, 5, 2049, 34737, 100, 20, 1026, 34737, 65535, 65535}), params,
         "Version 1, revision 1.0, 3 keys\n"
         "2057 GeogSemiMajorAxisGeoKey = (values 5 to 7 of GeoDoubleParams, which holds 2)\n"
         "2049 GeogCitationGeoKey = (characters 20 to 120 of GeoAsciiParams, which holds 25)\n"
         "1026 GTCitationGeoKey = (characters 65535 to 131070 of GeoAsciiParams, which holds 25)"},
        {GeoKeys({2057, 34736, 1, 0, 1026, 34737, 5, 0}), {},
         "Version 1, revision 1.0, 2 keys\n"
         "2057 GeogSemiMajorAxisGeoKey = (in GeoDoubleParams, which this directory does not hold as DOUBLE values)\n"
         "1026 GTCitationGeoKey = (in GeoAsciiParams, which this directory does not hold as ASCII)"},
        {GeoKeys({2057, 34736, 1, 0}), {{34736, Numbers(kTypeLong, {6378137})}},
         "Version 1, revision 1.0, 1 key\n"
         "2057 GeogSemiMajorAxisGeoKey = (in GeoDoubleParams, which this directory does not hold as DOUBLE values)"},
        {GeoKeys({1024, 1234, 1, 0, 1025, 0, 3, 1, 1026, 34735, 9, 65535, 2057, 34736, 0, 0}), params,
         "Version 1, revision 1.0, 4 keys\n"
         "1024 GTModelTypeGeoKey = (in tag 1234, which holds no GeoKey values)\n"
         "1025 GTRasterTypeGeoKey = 1 (RasterPixelIsArea) (count 3, not 1)\n"
         "1026 GTCitationGeoKey = (outside the key directory)\n"
         "2057 GeogSemiMajorAxisGeoKey = (values 0 to 0 of GeoDoubleParams, which holds 2)"},
        {GeoKeys({}, 65535), params, "Version 1, revision 1.0, 65535 keys (room for 0)"},
        {Numbers(kTypeShort, {1, 1}), params, "too short for its header of 4 numbers"},
        {Doubles({1, 1, 0, 0}), params, "expected SHORT values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        EXPECT_EQ(Shown(Meaning(DirectoryKind::Page, 34735, c.directory, c.others)), c.meaning);
    }
}

TEST(ValueMeaning, LongListsAreCountedNotSpelledOut) {
    std::vector<uint64_t> numbers;
    for (uint64_t i = 0; i < 2 * 9000; ++i) numbers.push_back(i % 2 ? 2 : i);
    const std::string meaning = Shown(Meaning(DirectoryKind::Page, 282, Numbers(kTypeRational, numbers)));
    EXPECT_EQ(meaning.rfind("0/2 = 0, 2/2 = 1, ", 0), 0u) << meaning.substr(0, 40);
    // 8192 rationals fit in 64 KiB; 1024 of them are written.
    const std::string end = ", … 7168 more (the values beyond 64 KiB are not read)";
    ASSERT_GE(meaning.size(), end.size());
    EXPECT_EQ(meaning.substr(meaning.size() - end.size()), end);
}

TEST(ValueMeaning, UnicodeTextCutAt64KiBEndsBeforeTheCutCharacter) {
    // "é", then letters up to byte 65535, the first of another "é": the decoded part ends inside it.
    const std::string start = "\xC3\xA9" + std::string(65533, 'a');
    const std::string rest = "\xC3\xA9 and more" + std::string(1, '\0');
    const std::string note = "\n(the bytes beyond 64 KiB are not read)";
    const std::string cut = Shown(Meaning(DirectoryKind::Page, 270, Text(kTypeAscii, start + rest)));
    EXPECT_TRUE(cut == start + note) << cut.size() << " bytes: " << cut.substr(0, 20);
    // Cut after a whole character, the text keeps it.
    const std::string shorter = start.substr(0, start.size() - 1);
    const std::string whole = Shown(Meaning(DirectoryKind::Page, 270, Text(kTypeAscii, shorter + rest)));
    EXPECT_TRUE(whole == shorter + "\xC3\xA9" + note) << whole.size() << " bytes: " << whole.substr(0, 20);
}

namespace {

bool IsUtf8(const std::string& s) { return IsWellFormedUtf8(s); }

}  // namespace

// Every tag of every table, and the companions its meaning reads, given
// bytes of every type and of many counts: the meaning is UTF-8 of a bounded
// length, whatever the bytes say.
TEST(ValueMeaning, AnyBytesOfAnyTypeGiveTextOrNothing) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    Bytes file(70000);
    for (auto& b : file) b = next();
    // Small numbers make GeoKey directories whose keys point into their parameters.
    for (std::size_t i = 0; i < 4096; ++i) file[i] = next() % 8;
    MemoryByteSource source(file);
    const uint16_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 0, 99};
    const uint64_t counts[] = {0, 1, 2, 3, 4, 9, 40, 70000};
    const uint16_t companions[] = {1, 3, 5, 19, 21, 34736, 34737};
    const DirectoryKind kinds[] = {DirectoryKind::Page, DirectoryKind::Exif, DirectoryKind::Gps, DirectoryKind::Interop};
    for (bool big : {false, true}) {
        TiffLayout layout;
        layout.format = big ? TiffFormat::Big : TiffFormat::Classic;
        layout.bigEndian = big;
        auto read = [&](uint16_t tag, uint16_t type, uint64_t count, uint64_t offset) {
            TiffEntry entry;
            entry.Tag = tag;
            entry.FieldType = type;
            entry.Count = count;
            entry.FieldSize = static_cast<uint8_t>(layout.OffsetSize());
            entry.ValueOffset = offset;
            for (std::size_t i = 0; i < entry.FieldSize; ++i) entry.ValueField[i] = next() % 4;
            EntryValueList values;
            ReadEntryValues(source, layout, entry, 0, values);
            return std::pair{entry, values};
        };
        for (DirectoryKind kind : kinds) {
            std::map<uint16_t, EntryValueList> others;
            for (uint16_t tag : companions) others[tag] = read(tag, tag == 34736 ? 12 : tag == 5 ? 1 : 2, 40, next() * 16).second;
            OtherEntries directory(std::move(others));
            for (const TagDefinition& tag : TagTable(kind)) {
                for (uint16_t type : types) {
                    for (uint64_t count : counts) {
                        const auto [entry, values] = read(tag.number, type, count, next() * 8);
                        const auto meaning = ValueMeaning(layout, kind, entry, values, directory);
                        if (!meaning) continue;
                        ASSERT_TRUE(IsUtf8(*meaning)) << tag.name << " type " << type << " count " << count;
                        ASSERT_LT(meaning->size(), 300000u) << tag.name << " type " << type << " count " << count;
                    }
                }
            }
        }
    }
}
