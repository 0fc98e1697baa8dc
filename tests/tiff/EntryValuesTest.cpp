// Every value of an entry, decoded by its type, in both byte orders and both layouts.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "tests/support/TiffBytes.h"
#include "tiff/listing/EntryValueText.h"
#include "tiff/facts/read/EntryValues.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// The values' bytes of one type in a byte order, as a writer would store them.
Bytes Stored(uint32_t size, std::initializer_list<uint64_t> numbers, bool big) {
    Bytes b;
    for (uint64_t n : numbers)
        for (uint32_t i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * (big ? size - 1 - i : i))));
    return b;
}

// Reads the values of an entry as a writer stores them: in its value field
// when they fit there, otherwise at 64.
EntryValueList Decode(uint16_t type, uint64_t count, const Bytes& values, bool big, TiffLayout layout = {}) {
    layout.bigEndian = big;
    Bytes file(64);
    file.insert(file.end(), values.begin(), values.end());
    MemoryByteSource source(file);
    TiffEntry entry;
    entry.Tag = 700;
    entry.FieldType = type;
    entry.Count = count;
    entry.FieldSize = static_cast<uint8_t>(layout.OffsetSize());
    entry.ValueOffset = 64;
    if (values.size() <= entry.FieldSize) std::copy(values.begin(), values.end(), entry.ValueField.begin());
    EntryValueList out;
    ReadEntryValues(source, layout, entry, 10, out);
    return out;
}

std::vector<int64_t> AsSigned(const EntryValueList& v) {
    std::vector<int64_t> s;
    for (std::size_t i = 0; i < v.numbers.size(); ++i) s.push_back(v.SignedNumber(i));
    return s;
}

}  // namespace

TEST(EntryValues, IntegersOfEveryWidthAndSign) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const struct {
            uint16_t type;
            uint32_t size;
            std::initializer_list<uint64_t> stored;
            std::vector<int64_t> expected;
            ValueKind kind;
        } cases[] = {
            {1, 1, {8, 8, 8, 255, 0}, {8, 8, 8, 255, 0}, ValueKind::Unsigned},
            {7, 1, {0, 1, 254, 255, 7}, {0, 1, 254, 255, 7}, ValueKind::Unsigned},
            {6, 1, {0xFB, 0x7F, 0x80, 0, 1}, {-5, 127, -128, 0, 1}, ValueKind::Signed},
            {3, 2, {1024, 65535, 0}, {1024, 65535, 0}, ValueKind::Unsigned},
            {8, 2, {0xFFFF, 0x8000, 3}, {-1, -32768, 3}, ValueKind::Signed},
            {4, 4, {4294967295u, 1, 2}, {4294967295, 1, 2}, ValueKind::Unsigned},
            {9, 4, {0x80000000u, 0xFFFFFFFEu}, {-2147483648, -2}, ValueKind::Signed},
            {13, 4, {8, 4096}, {8, 4096}, ValueKind::Unsigned},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.type);
            const auto v = Decode(c.type, c.expected.size(), Stored(c.size, c.stored, big), big);
            EXPECT_EQ(v.kind, c.kind);
            EXPECT_EQ(AsSigned(v), c.expected);
            EXPECT_EQ(v.valuePosition, c.size * c.expected.size() <= 4 ? 10u + 8 : 64u);
            EXPECT_EQ(v.error, nullptr);
        }
    }
}

TEST(EntryValues, RationalsRealsAndStrings) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const auto rational = Decode(5, 2, Stored(4, {4294967295u, 59644865u, 1, 3}, big), big);
        EXPECT_EQ(rational.kind, ValueKind::Rational);
        EXPECT_EQ(rational.numbers, (std::vector<uint64_t>{4294967295u, 59644865u, 1, 3}));
        const auto srational = Decode(10, 1, Stored(4, {0xFFFFFFFFu, 3}, big), big);
        EXPECT_EQ(srational.kind, ValueKind::SignedRational);
        EXPECT_EQ(AsSigned(srational), (std::vector<int64_t>{-1, 3}));

        const auto floats = Decode(11, 3, Stored(4, {std::bit_cast<uint32_t>(1.5f), std::bit_cast<uint32_t>(-0.25f),
                                                       std::bit_cast<uint32_t>(INFINITY)}, big), big);
        EXPECT_EQ(floats.kind, ValueKind::Real);
        EXPECT_EQ(floats.Real(0), 1.5);
        EXPECT_EQ(floats.Real(1), -0.25);
        EXPECT_TRUE(std::isinf(floats.Real(2)));
        const auto doubles = Decode(12, 1, Stored(8, {std::bit_cast<uint64_t>(1e300)}, big), big);
        EXPECT_EQ(doubles.Real(0), 1e300);
    }
    const auto text = [](const std::string& bytes) {
        return Decode(2, bytes.size(), Bytes(bytes.begin(), bytes.end()), false).strings;
    };
    EXPECT_EQ(text(std::string("Brellix\0two\0", 12)), (std::vector<std::string>{"Brellix", "two"}));
    EXPECT_EQ(text(std::string("no NUL")), (std::vector<std::string>{"no NUL"}));
    EXPECT_EQ(text(std::string("\0", 1)), (std::vector<std::string>{""}));
    EXPECT_EQ(text(std::string("a\0\0", 3)), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(text(""), (std::vector<std::string>{}));
}

TEST(EntryValues, ValuesInsideTheEntryAndBigTiffsOwnTypes) {
    const TiffLayout big{TiffFormat::Big, false};
    for (bool bigEndian : {false, true}) {
        TiffLayout layout = big;
        layout.bigEndian = bigEndian;
        // LONG8, SLONG8 and IFD8 beyond the entry.
        EXPECT_EQ(Decode(16, 1, Stored(8, {4294967306u}, bigEndian), bigEndian, big).numbers,
                  (std::vector<uint64_t>{4294967306u}));
        EXPECT_EQ(AsSigned(Decode(17, 1, Stored(8, {UINT64_MAX - 8}, bigEndian), bigEndian, big)),
                  (std::vector<int64_t>{-9}));
        EXPECT_EQ(Decode(18, 1, Stored(8, {1ull << 40}, bigEndian), bigEndian, big).kind, ValueKind::Unsigned);

        // Four SHORTs inside a BigTIFF entry's 8-byte field, at the entry + 12.
        TiffEntry entry;
        entry.FieldType = 3;
        entry.Count = 4;
        entry.FieldSize = 8;
        const Bytes field = Stored(2, {1, 2, 3, 65535}, bigEndian);
        std::copy(field.begin(), field.end(), entry.ValueField.begin());
        MemoryByteSource empty(Bytes(16));
        EntryValueList v;
        ReadEntryValues(empty, layout, entry, 100, v);
        EXPECT_EQ(v.numbers, (std::vector<uint64_t>{1, 2, 3, 65535}));
        EXPECT_EQ(v.valuePosition, 112u);
        EXPECT_EQ(v.bytes, field);
    }
    // Classic TIFF has no LONG8: its code is unknown there.
    EXPECT_STREQ(Decode(16, 1, Bytes(8), false).error, "unknown type");
}

TEST(EntryValues, WhatCannotBeReadIsNeverMadeUp) {
    // Beyond the end of the file, also when only the last value is.
    const auto outside = Decode(4, 3, Bytes(8), false);
    EXPECT_EQ(outside.kind, ValueKind::None);
    EXPECT_STREQ(outside.error, "outside the file");
    EXPECT_TRUE(outside.numbers.empty());
    const auto huge = Decode(1, UINT64_MAX, Bytes(8), false);
    EXPECT_STREQ(huge.error, "outside the file");
    EXPECT_STREQ(Decode(0, 1, Bytes(4), false).error, "unknown type");
    EXPECT_STREQ(Decode(14, 1, Bytes(4), false).error, "unknown type");

    // More than 64 KiB: the first 64 KiB of whole values, and a mark.
    const auto cut = Decode(4, 20000, Bytes(80000, 1), false);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.numbers.size(), 16384u);
    EXPECT_EQ(cut.bytes.size(), 65536u);
    const auto whole = Decode(4, 16384, Bytes(65536, 1), false);
    EXPECT_FALSE(whole.truncated);
    const auto rationals = Decode(5, 9000, Bytes(72000, 1), false);
    EXPECT_EQ(rationals.numbers.size(), 2u * 8192);
}

TEST(EntryValues, EachValueAsAPersonReadsIt) {
    const uint64_t nan = std::bit_cast<uint64_t>(std::nan("")), infinity = std::bit_cast<uint64_t>(HUGE_VAL);
    Bytes ascii{'a', '\t', 'b', 0, 'c', 0};
    const struct {
        uint16_t type;
        uint64_t count;
        Bytes stored;
        std::vector<std::string> shown;
    } cases[] = {
        {4, 1, Stored(4, {4294967295u}, false), {"4294967295"}},
        {8, 2, Stored(2, {0xFFFE, 5}, false), {"-2", "5"}},
        {5, 2, Stored(4, {1, 0, 300, 1}, false), {"1/0", "300/1"}},
        {10, 1, Stored(4, {0xFFFFFFFDu, 4}, false), {"-3/4"}},
        {12, 4, Stored(8, {std::bit_cast<uint64_t>(0.1), nan, infinity, infinity | (1ull << 63)}, false),
         {"0.1", "NaN", "Infinity", "-Infinity"}},
        {2, 6, ascii, {"\"a\\x09b\"", "\"c\""}},
    };
    for (const auto& c : cases) {
        const EntryValueList values = Decode(c.type, c.count, c.stored, false);
        ASSERT_EQ(ValueCount(values), c.shown.size()) << c.type;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            std::string text;
            AppendValueText(text, values, i);
            EXPECT_EQ(text, c.shown[i]) << c.type;
        }
    }
    EXPECT_EQ(ValueCount(Decode(0, 1, Bytes(4), false)), 0u);  // not decoded: nothing to show
}
