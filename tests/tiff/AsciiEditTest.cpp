// Where an ASCII edit writes, and the checks made against the file first.
#include <gtest/gtest.h>

#include <cstring>

#include "tiff/AsciiEdit.h"
#include "tests/support/TiffBytes.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

ListingRow TagRow(const char* tagPos, const char* tagNr, const char* type, const char* length, const char* valuePos) {
    return ListingRow("1", {tagPos, tagNr, "Software           ", "OLD", type, length, valuePos});
}

// A file in memory that records its writes.
class MemoryTarget : public EditTarget {
public:
    explicit MemoryTarget(Bytes bytes) : bytes(std::move(bytes)) {}
    uint64_t Size() override { return bytes.size(); }
    bool ReadAt(uint64_t pos, void* out, std::size_t n) override {
        if (pos + n > bytes.size()) return false;
        std::memcpy(out, bytes.data() + pos, n);
        return true;
    }
    void WriteAt(uint64_t pos, const void* data, std::size_t n) override {
        ++writes;
        std::memcpy(bytes.data() + pos, data, n);
    }
    Bytes bytes;
    int writes = 0;
};

}  // namespace

TEST(AsciiEditPlan, ReadsTheRowInTheDisplayModesBase) {
    const auto dec = PlanAsciiEdit(TagRow("34", "305", "Ascii", "10", "58"), false);
    const auto hex = PlanAsciiEdit(TagRow("22", "131", "Ascii", "10", "3A"), true);
    ASSERT_TRUE(std::holds_alternative<AsciiEditPlan>(dec));
    ASSERT_TRUE(std::holds_alternative<AsciiEditPlan>(hex));
    for (const auto& p : {std::get<AsciiEditPlan>(dec), std::get<AsciiEditPlan>(hex)}) {
        EXPECT_EQ(p.entryPosition, 34u);
        EXPECT_EQ(p.tag, 305);
        EXPECT_EQ(p.count, 10u);
        EXPECT_EQ(p.valuePosition, 58u);
        EXPECT_EQ(p.length, 9u);
    }
    const auto inside = PlanAsciiEdit(TagRow("10", "305", "Ascii", "4", "18"), false);
    ASSERT_TRUE(std::holds_alternative<AsciiEditPlan>(inside));
    EXPECT_EQ(std::get<AsciiEditPlan>(inside).valuePosition, 18u);
}

TEST(AsciiEditPlan, RefusesRowsItCannotWrite) {
    const struct {
        ListingRow row;
        bool hex;
        const char* message;
    } cases[] = {
        {ListingRow("", {"", "", "Filename", "/x.tif"}), false, kOnlyAsciiMessage},
        {ListingRow(""), false, kOnlyAsciiMessage},
        {TagRow("34", "305", "Short", "1", "42"), false, kOnlyAsciiMessage},
        {TagRow("34", "305", "Ascii", "1", "42"), false, kNothingToWriteMessage},
        {TagRow("34", "305", "Ascii", "0", "42"), false, kNothingToWriteMessage},
        {TagRow("34", "305", "Ascii", "-5", "42"), false, kNothingToWriteMessage},
        {TagRow("34", "305", "Ascii", "20", "-1"), false, kBadPositionMessage},
        {TagRow("22", "131", "Ascii", "20", "FFFFFFFF"), true, kBadPositionMessage},
        {TagRow("22", "131", "Ascii", "20", "80000000"), true, kBadPositionMessage},
        {TagRow("34", "305", "Ascii", "20", "3A"), false, kBadPositionMessage},  // hex text in decimal mode
        // A short value must be the one inside its own entry, never the number its bytes make.
        {TagRow("34", "305", "Ascii", "4", "4407873"), false, kBadPositionMessage},
    };
    for (const auto& c : cases) {
        const auto result = PlanAsciiEdit(c.row, c.hex);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.message;
        EXPECT_EQ(std::get<std::string>(result), c.message);
    }
    EXPECT_TRUE(IsAsciiRow(TagRow("1", "2", " \tascii \x01", "5", "9")));
    EXPECT_EQ(NormalisedTypeCell("\tAscii  "), "ASCII");
}

TEST(AsciiEditPlan, FittedValuePadsOrCuts) {
    EXPECT_EQ(FittedValue("AB", 9), "AB       ");
    EXPECT_EQ(FittedValue("ABCDEFGHIJKLM", 9), "ABCDEFGHI");
    EXPECT_EQ(FittedValue("", 3), "   ");
}

TEST(AsciiEditApply, WritesOnlyTheValueAfterCheckingTheEntry) {
    for (bool big : {false, true}) {
        Bytes b = Header(big, 8);
        b.resize(8 + 2 + 24 + 4);
        PutIfd(b, 8, {{305, 2, 10, 40}, {306, 2, 3, 0}}, 0, big);
        PutText(b, 40, std::string("NINE CHRS") + '\0');
        b[22 + 8] = 'H';  // the short value "HI" inside the second entry
        b[22 + 9] = 'I';
        b[22 + 10] = 0;
        b.push_back(0xAA);  // a byte after everything that must stay

        AsciiEditPlan outside{10, 305, 10, 40, 9};
        MemoryTarget file(b);
        EXPECT_EQ(ApplyAsciiEdit(file, big, outside, "AB"), EditOutcome::Written);
        Bytes expected = b;
        PutText(expected, 40, "AB       ");
        EXPECT_EQ(file.bytes, expected);

        AsciiEditPlan inside{22, 306, 3, 30, 2};
        EXPECT_EQ(ApplyAsciiEdit(file, big, inside, "OK"), EditOutcome::Written);
        PutText(expected, 30, "OK");
        EXPECT_EQ(file.bytes, expected);
    }
}

TEST(AsciiEditApply, ChangedEntriesAndShortFilesAreNeverWritten) {
    Bytes b = Header(false, 8);
    b.resize(8 + 2 + 12 + 4);
    PutIfd(b, 8, {{305, 2, 10, 26}}, 0);
    PutText(b, 26, std::string("NINE CHRS") + '\0');
    const AsciiEditPlan plan{10, 305, 10, 26, 9};
    const struct {
        const char* name;
        AsciiEditPlan plan;
        std::size_t cutTo;  // 0: the whole file
        EditOutcome outcome;
    } cases[] = {
        {"other tag", {10, 306, 10, 26, 9}, 0, EditOutcome::FileChanged},
        {"other count", {10, 305, 11, 26, 10}, 0, EditOutcome::FileChanged},
        {"other offset", {10, 305, 10, 27, 9}, 0, EditOutcome::FileChanged},
        {"no entry there", {30, 305, 10, 26, 9}, 0, EditOutcome::FileChanged},
        {"value cut short", plan, 30, EditOutcome::OutsideFile},
        // A count of 2^31 - 1 in a small file: refused before anything is made for it.
        {"a huge value", {10, 305, 0x7FFFFFFF, 26, 0x7FFFFFFE}, 0, EditOutcome::FileChanged},
        {"entry cut short", plan, 15, EditOutcome::FileChanged},
    };
    for (const auto& c : cases) {
        Bytes bytes = b;
        if (c.cutTo) bytes.resize(c.cutTo);
        MemoryTarget file(bytes);
        EXPECT_EQ(ApplyAsciiEdit(file, false, c.plan, "NEW"), c.outcome) << c.name;
        EXPECT_EQ(file.writes, 0) << c.name;
        EXPECT_EQ(file.bytes, bytes) << c.name;
    }
    Bytes typeChanged = b;
    build::Store16(typeChanged, 12, 7, false);
    MemoryTarget file(typeChanged);
    EXPECT_EQ(ApplyAsciiEdit(file, false, plan, "XXXXXXXXX"), EditOutcome::FileChanged);

    // The same huge count in the file itself: the entry matches, the value cannot lie in the file.
    Bytes huge = b;
    build::Store32(huge, 14, 0x7FFFFFFF, false);
    MemoryTarget hugeFile(huge);
    EXPECT_EQ(ApplyAsciiEdit(hugeFile, false, {10, 305, 0x7FFFFFFF, 26, 0x7FFFFFFE}, "NEW"), EditOutcome::OutsideFile);
    EXPECT_EQ(hugeFile.writes, 0);
}
