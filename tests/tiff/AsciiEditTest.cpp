// Where an ASCII edit writes, and the checks made against the file first.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/support/TiffBytes.h"
#include "tiff/edit/AsciiEdit.h"
#include "tiff/listing/ListingRow.h"
#include "tiff/facts/read/FieldType.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// An entry as a listing read it, at `position`.
ListedEntry Listed(uint64_t position, uint16_t tag, uint16_t type, uint64_t count, uint64_t valueOffset) {
    TiffEntry e;
    e.Tag = tag;
    e.FieldType = type;
    e.Count = count;
    e.ValueOffset = valueOffset;
    return ListedEntry{e, position};
}

const TiffLayout kClassicLe{TiffFormat::Classic, false};

// A file in memory that records its writes.
class MemoryTarget : public EditTarget {
public:
    explicit MemoryTarget(Bytes bytes) : bytes(std::move(bytes)) {}
    uint64_t Size() const override { return bytes.size(); }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override { return ReadFromBytes(bytes, pos, out, n); }
    void WriteAt(uint64_t pos, const void* data, std::size_t n) override {
        ++writes;
        std::memcpy(bytes.data() + pos, data, n);
    }
    Bytes bytes;
    int writes = 0;
};

// Two pages in either byte order. Page 1 (IFD at 8): ImageWidth, Software
// "NINE CHRS" (count 10 at 60) and Artist "HI" inside its entry. Page 2 (IFD
// at 80): ImageDescription "PAGE TWO" (count 9 at 100). A byte after each value
// that must never change.
struct TwoPages {
    static constexpr uint32_t kPage2 = 80;
    Bytes bytes;
    explicit TwoPages(bool big) {
        bytes = Header(big, 8);
        bytes.resize(112, 0xEE);
        PutIfd(bytes, 8, {{256, 3, 1, big ? 640u << 16 : 640u}, {305, 2, 10, 60}, {315, 2, 3, 0}}, kPage2, big);
        PutText(bytes, 34 + 8, std::string("HI") + '\0');
        PutText(bytes, 60, std::string("NINE CHRS") + '\0');
        PutIfd(bytes, kPage2, {{270, 2, 9, 100}}, 0, big);
        PutText(bytes, 100, std::string("PAGE TWO") + '\0');
    }
};

AsciiEditPlan Software() { return {22, 305, 10, 60, 9}; }
AsciiEditPlan Artist() { return {34, 315, 3, 42, 2}; }
AsciiEditPlan Description() { return {82, 270, 9, 100, 8}; }
ListedPlace Page(int page, bool big = false) {
    return ListedPlace{"/edit.tif", TiffLayout{TiffFormat::Classic, big}, page, page == 1 ? 8u : TwoPages::kPage2, {}};
}

}  // namespace

TEST(AsciiEditPlan, IsMadeFromTheListedEntry) {
    const auto out = PlanAsciiEdit(Listed(34, 305, kTypeAscii, 10, 58), kClassicLe);
    ASSERT_TRUE(out) << out.Message();
    EXPECT_EQ(out->entryPosition, 34u);
    EXPECT_EQ(out->tag, 305);
    EXPECT_EQ(out->count, 10u);
    EXPECT_EQ(out->valuePosition, 58u);
    EXPECT_EQ(out->length, 9u);
    // A value that fits lives in the entry's own field, whatever number its bytes make.
    const auto inside = PlanAsciiEdit(Listed(10, 305, kTypeAscii, 4, 4407873), kClassicLe);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->valuePosition, 18u);
    // True positions beyond 4 GiB.
    const auto far = PlanAsciiEdit(Listed(4294967306u, 270, kTypeAscii, 20, 4294967400u), kClassicLe);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->entryPosition, 4294967306u);
    EXPECT_EQ(far->valuePosition, 4294967400u);
    // A BigTIFF value of up to eight bytes lives at the entry + 12.
    ListedEntry bigEntry = Listed(16, 305, kTypeAscii, 8, 0);
    bigEntry.entry.FieldSize = 8;
    const auto big = PlanAsciiEdit(bigEntry, TiffLayout{TiffFormat::Big, false});
    ASSERT_TRUE(big);
    EXPECT_EQ(big->valuePosition, 28u);
    EXPECT_EQ(big->length, 7u);
}

TEST(AsciiEditPlan, RefusesEntriesItCannotWrite) {
    const struct {
        ListedEntry listed;
        const char* message;
    } cases[] = {
        {Listed(34, 305, kTypeShort, 1, 42), kOnlyAsciiMessage},
        {Listed(34, 305, kTypeUndefined, 20, 42), kOnlyAsciiMessage},
        {Listed(34, 305, kTypeAscii, 1, 42), kNothingToWriteMessage},
        {Listed(34, 305, kTypeAscii, 0, 42), kNothingToWriteMessage},
        // A count of 2^31 + 5 is listed as a negative number; it is far too long, not empty.
        {Listed(34, 305, kTypeAscii, 0x80000005u, 42), kTooLongMessage},
        {Listed(34, 305, kTypeAscii, 1048578, 42), kTooLongMessage},
    };
    for (const auto& c : cases) {
        const auto result = PlanAsciiEdit(c.listed, kClassicLe);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.Message(), c.message);
    }
    // The longest value that may be edited: 1 MiB.
    EXPECT_TRUE(PlanAsciiEdit(Listed(34, 305, kTypeAscii, 1048577, 42), kClassicLe));
}

TEST(AsciiEditPlan, TheEditorTakesTheRowsOfAsciiEntries) {
    ListingRow ascii("1", {"10", "305", "Software", "X", "Ascii", "5", "9"}), shorts = ascii;
    ascii.SetEntry(Listed(10, 305, kTypeAscii, 5, 9).entry, 10);
    shorts.SetEntry(Listed(10, 305, kTypeShort, 5, 9).entry, 10);
    EXPECT_TRUE(ascii.ListsAscii());
    EXPECT_FALSE(shorts.ListsAscii());
    EXPECT_FALSE(ListingRow("", {"", "", "Filename", "/x.tif"}).ListsAscii());  // no entry behind it
}

TEST(AsciiEditPlan, FittedValuePadsOrCuts) {
    EXPECT_EQ(FittedValue("AB", 9), "AB       ");
    EXPECT_EQ(FittedValue("ABCDEFGHIJKLM", 9), "ABCDEFGHI");
    EXPECT_EQ(FittedValue("", 3), "   ");
}

TEST(AsciiEditPlan, CapitalsKeepEveryTextsLength) {
    const struct {
        uint32_t code, capital;
    } cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {' ', ' '},
        {0xE9, 0xC9},    // é
        {0xE0, 0xC0},    // à
        {0xFE, 0xDE},    // þ
        {0xF7, 0xF7},    // ÷ is no letter
        {0xDF, 0xDF},    // ß: its capital is two letters
        {0xFF, 0xFF},    // ÿ: its capital is not Latin-1
        {0xB5, 0xB5},    // µ: likewise
        {0x00, 0x00},    {0x09, 0x09},
    };
    for (const auto& c : cases) EXPECT_EQ(SingleByteCapital(c.code), c.capital) << c.code;
}

TEST(AsciiEditApply, WritesOnlyTheValueOfTheListedEntry) {
    const struct {
        const char* name;
        bool big;
        AsciiEditPlan plan;
        int page;
        const char* loaded;
        const char* typed;
        const char* written;
    } cases[] = {
        {"padded", false, Software(), 1, "NINE CHRS", "AB", "AB       "},
        {"cut", false, Software(), 1, "NINE CHRS", "ABCDEFGHIJKLM", "ABCDEFGHI"},
        {"big-endian", true, Software(), 1, "NINE CHRS", "BE", "BE       "},
        {"inside its entry", false, Artist(), 1, "HI", "OK", "OK"},
        {"inside its entry, big-endian", true, Artist(), 1, "HI", "X", "X "},
        {"page 2", false, Description(), 2, "PAGE TWO", "SECOND", "SECOND  "},
        {"page 2, big-endian", true, Description(), 2, "PAGE TWO", "2", "2       "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = TwoPages(c.big).bytes;
        MemoryTarget file(before);
        const ListedPlace place = Page(c.page, c.big);
        const auto loaded = ReadListedValue(file, place, c.plan);
        ASSERT_TRUE(loaded) << loaded.Message();
        EXPECT_EQ(*loaded, c.loaded);
        const auto written = ApplyAsciiEdit(file, place, c.plan, *loaded, c.typed);
        ASSERT_TRUE(written) << written.Message();
        Bytes expected = before;
        PutText(expected, c.plan.valuePosition, c.written);
        EXPECT_EQ(file.bytes, expected);
        EXPECT_EQ(file.writes, 1);
    }
}

TEST(AsciiEditApply, AFileThatIsNoLongerTheListedOneIsNeverWritten) {
    using Change = std::function<void(Bytes&)>;
    const uint32_t end = 112;
    const struct {
        const char* name;
        Change change;  // what happened to the file after it was listed
        AsciiEditPlan plan;
        const char* message;
    } cases[] = {
        {"first bytes overwritten", [](Bytes& b) { b[0] = b[1] = 'X'; }, Software(), kFileChangedMessage},
        {"replaced by a GIF", [](Bytes& b) { PutText(b, 0, "GIF89a"); }, Software(), kFileChangedMessage},
        {"byte order changed", [](Bytes& b) { b = TwoPages(true).bytes; }, Software(), kFileChangedMessage},
        {"cut short", [](Bytes& b) { b.resize(7); }, Software(), kFileChangedMessage},
        // libtiff's way of changing a tag: a new IFD at the end, the header pointing at it, the old bytes left.
        {"the page moved",
         [end](Bytes& b) {
             Bytes moved(b.begin() + 8, b.begin() + 46);
             b.insert(b.end(), moved.begin(), moved.end());
             build::Store32(b, 4, end, false);
         },
         Software(), kFileChangedMessage},
        {"the value changed in place", [](Bytes& b) { PutText(b, 60, "OTHER PRG"); }, Software(), kFileChangedMessage},
        {"another count", [](Bytes& b) { build::Store32(b, 22 + 4, 11, false); }, Software(), kFileChangedMessage},
        {"another type", [](Bytes& b) { build::Store16(b, 22 + 2, 7, false); }, Software(), kFileChangedMessage},
        {"another tag", [](Bytes& b) { build::Store16(b, 22, 306, false); }, Software(), kFileChangedMessage},
        {"another offset", [](Bytes& b) { build::Store32(b, 22 + 8, 61, false); }, Software(), kFileChangedMessage},
        {"fewer entries", [](Bytes& b) { build::Store16(b, 8, 1, false); }, Software(), kFileChangedMessage},
        {"the second page unlinked", [](Bytes& b) { build::Store32(b, 46, 0, false); }, Description(), kFileChangedMessage},
        {"the value now reaches past the end", [](Bytes& b) { b.resize(65); }, Software(), kOutsideFileMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes listed = TwoPages(false).bytes;
        const ListedPlace place = Page(c.plan.entryPosition == 82 ? 2 : 1);
        MemoryTarget atListing(listed);
        const auto loaded = ReadListedValue(atListing, place, c.plan);
        ASSERT_TRUE(loaded);
        Bytes now = listed;
        c.change(now);
        MemoryTarget file(now);
        const auto written = ApplyAsciiEdit(file, place, c.plan, *loaded, "NEW");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.Message(), c.message);
        EXPECT_EQ(written.Failure().listAgain, std::string(c.message) == kFileChangedMessage);
        EXPECT_EQ(file.writes, 0);
        EXPECT_EQ(file.bytes, now);
    }
}

TEST(AsciiEditApply, ValuesOverTheHeaderOrAnIfdAreRefused) {
    const struct {
        const char* name;
        uint32_t count, offset;
    } cases[] = {
        {"the header", 9, 0},               // lists the header's bytes as its value
        {"the end of the header", 5, 6},
        {"its own IFD's count", 12, 6},
        {"its own entries", 9, 20},
        {"the next-IFD field", 8, 42},      // IFD at 8 with 3 entries: next field at 46
        {"the second page's IFD", 9, 76},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = TwoPages(false).bytes;
        build::Store32(b, 22 + 4, c.count, false);
        build::Store32(b, 22 + 8, c.offset, false);
        const AsciiEditPlan plan{22, 305, c.count, c.offset, c.count - 1};
        MemoryTarget file(b);
        const auto loaded = ReadListedValue(file, Page(1), plan);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.Message(), kOverStructureMessage);
        EXPECT_FALSE(loaded.Failure().listAgain);
        std::string bytesThere(reinterpret_cast<const char*>(b.data() + c.offset), c.count - 1);
        EXPECT_FALSE(ApplyAsciiEdit(file, Page(1), plan, bytesThere, "x"));
        EXPECT_EQ(file.writes, 0);
    }
    // Right after the next-IFD field and right before the second IFD: allowed.
    Bytes b = TwoPages(false).bytes;
    build::Store32(b, 22 + 4, 5, false);
    build::Store32(b, 22 + 8, 50, false);
    MemoryTarget file(b);
    EXPECT_TRUE(ReadListedValue(file, Page(1), AsciiEditPlan{22, 305, 5, 50, 4}));
}

TEST(AsciiEditApply, AHugeCountIsRefusedBeforeAnythingIsMadeForIt) {
    Bytes b = TwoPages(false).bytes;
    build::Store32(b, 22 + 4, 0x7FFFFFFF, false);
    MemoryTarget file(b);
    const auto loaded = ReadListedValue(file, Page(1), AsciiEditPlan{22, 305, 0x7FFFFFFF, 60, 0x7FFFFFFE});
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.Message(), kOutsideFileMessage);
}
