#include "tiff/TiffDocument.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "config/BuildConfig.h"
#include "tiff/ByteSwap.h"
#include "tiff/EntryValue.h"
#include "tiff/NumberText.h"
#include "tiff/TagLabels.h"

namespace brellix {
namespace {

constexpr uint16_t kTagImageWidth = 256;
constexpr uint16_t kTagImageLength = 257;
constexpr uint16_t kTagXResolution = 282;
constexpr uint16_t kTagYResolution = 283;
constexpr uint16_t kTagResolutionUnit = 296;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeRational = 5;
constexpr int32_t kCentimetreUnit = 3;

// Thrown when a row cannot be completed; the cells made so far stay.
struct RowEnded {};

}  // namespace

std::string ShortPathText(const std::string& path) {
    // Characters are counted as the system names files: a UTF-8 sequence is one
    // character, so that a cut never falls inside one.
    std::vector<std::size_t> starts;
    starts.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i)
        if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() <= 30) return path;
    return "..." + path.substr(starts[starts.size() - 31]);
}

std::string CreditText() { return std::string("by the Brellix developers, ") + BRELLIX_HOMEPAGE_ADDRESS; }

TiffDocument::TiffDocument(ListingView& view, const FileAccess& files) : view_(view), files_(files) {}

void TiffDocument::OpenTiffFile(const std::string& path) {
    if (!files_.FileExists(path)) return;
    FileName = path;
    view_.SetStatusText(0, ShortPathText(path));
    DocStream = files_.OpenRead(path);  // an open error goes to the caller
    FileSize = DocStream->Size();
    const bool accepted = ReadPageChain();
    DocStream.reset();
    if (!accepted) {
        view_.ShowMessage(kNotTiffMessage);
        return;
    }
    listed_ = ListedDocument{FileName, FileSize, BigEndian, ByteOrderText};
    CurrentPage = 1;
    ShowPage(1);
}

bool TiffDocument::ReadPageChain() {
    if (DocStream->Size() < 8) return false;
    try {
        DocStream->ReadExact(0, Header.data(), Header.size());
    } catch (const StreamReadError&) {
        return false;
    }
    static constexpr uint8_t kLittle[4] = {0x49, 0x49, 0x2A, 0x00};
    static constexpr uint8_t kBig[4] = {0x4D, 0x4D, 0x00, 0x2A};
    if (std::memcmp(Header.data(), kLittle, 4) == 0) {
        BigEndian = false;
        ByteOrderText = kLittleEndianText;
    } else if (std::memcmp(Header.data(), kBig, 4) == 0) {
        BigEndian = true;
        ByteOrderText = kBigEndianText;
    } else {
        return false;
    }
    FirstIfdOffset = Le32(Header.data() + 4);
    if (BigEndian) FirstIfdOffset = Swap32(FirstIfdOffset);
    if (FirstIfdOffset == 0 || FirstIfdOffset > FileSize) return false;

    int32_t recorded = 0;
    uint64_t position = FirstIfdOffset;
    try {
        // The table holds 255 pages; a longer chain (or a loop the stop rules
        // do not catch) ends with the 255th.
        while (position != 0 && position <= FileSize && recorded < kMaxPages) {
            ++recorded;
            PageOffsets[recorded] = static_cast<uint32_t>(position);
            uint8_t countBytes[2];
            DocStream->ReadExact(position, countBytes, 2);
            uint16_t entries = Le16(countBytes);
            if (BigEndian) entries = Swap16(entries);
            const uint64_t nextField = position + 2 + 12ull * entries;
            uint8_t nextBytes[4];
            DocStream->ReadExact(nextField, nextBytes, 4);
            uint32_t next = Le32(nextBytes);
            if (BigEndian) next = Swap32(next);
            position = next == nextField ? 0 : next;
            if (position == FirstIfdOffset) position = 0;
        }
    } catch (const StreamReadError&) {
        // A chain that runs off the end of the file ends with the IFDs recorded so far.
    }
    PageCount = recorded;
    return true;
}

void TiffDocument::SetPageButtons(int32_t page) {
    struct States {
        bool next, previous;
    };
    // Later tests override earlier ones; when none holds the buttons keep their state.
    std::optional<States> states;
    if (page == 1 && PageCount > 1) states = States{true, false};
    if (page == PageCount && page > 1) states = States{false, true};
    if (page < PageCount && page > 1) states = States{true, true};
    if (PageCount == 1) states = States{false, false};
    if (!states) return;
    view_.SetPageButton(PageButton::Next, states->next, states->next ? kNextImage : kNextGreyImage);
    view_.SetPageButton(PageButton::Previous, states->previous, states->previous ? kPreviousImage : kPreviousGreyImage);
}

void TiffDocument::AddSummaryRows(int32_t page) {
    rows_.emplace_back("", std::initializer_list<std::string_view>{"", "", "Filename", listed_.FileName}).MarkValueAsPath();
    rows_.emplace_back("", std::initializer_list<std::string_view>{"", "", "Total Pages", std::to_string(PageCount)});
    rows_.emplace_back("", std::initializer_list<std::string_view>{"", "", "Current Page", std::to_string(page)});
    rows_.emplace_back("", std::initializer_list<std::string_view>{"", "", "Byte order Header", listed_.ByteOrderText});
    rows_.emplace_back("");
}

void TiffDocument::AddTrailerRows() {
    const std::string version = std::string("Brellix Ver ") + BRELLIX_VERSION;
    rows_.emplace_back("");
    rows_.emplace_back("", std::initializer_list<std::string_view>{"", "", version, CreditText()});
}

std::string TiffDocument::SizeStatusText() const {
    const long double mmPerUnit = ResolutionUnit == kCentimetreUnit ? 10.0L : 25.4L;
    const char separator = view_.DecimalSeparator();
    std::string width, length;
    if (XResolution != 0) width = MillimetreText(ImageWidth, XResolution, mmPerUnit, separator) + " mm;";
    if (YResolution != 0) length = MillimetreText(ImageLength, YResolution, mmPerUnit, separator) + " mm";
    return "Image width: " + width + "  Image length: " + length;
}

void TiffDocument::ShowPage(int32_t page) {
    XResolution = YResolution = ImageWidth = ImageLength = ResolutionUnit = 0;
    SetPageButtons(page);
    CurrentPage = page;
    try {
        DocStream = files_.OpenRead(listed_.FileName);
    } catch (...) {
        return;  // rows and status panels stay as they were
    }

    rows_.clear();
    AddSummaryRows(page);
    view_.SetStatusText(1, "Page " + std::to_string(page) + " of " + std::to_string(PageCount));

    bool complete = false;
    try {
        // Pages without an offset in the table (0, or above PageCount) read nothing.
        if (page >= 1 && page <= PageCount && PageOffsets[page] <= listed_.FileSize) {
            const uint64_t ifd = PageOffsets[page];
            uint8_t countBytes[2];
            DocStream->ReadExact(ifd, countBytes, 2);
            uint16_t entries = Le16(countBytes);
            if (listed_.BigEndian) entries = Swap16(entries);
            rows_.reserve(rows_.size() + entries + 2);
            for (int32_t i = 1; i <= entries; ++i) {
                const uint64_t position = ifd + 2 + 12ull * static_cast<uint64_t>(i - 1);
                uint8_t raw[kEntrySize];
                DocStream->ReadExact(position, raw, sizeof raw);
                Entry = EntryFromBytes(raw);
                if (listed_.BigEndian) SwapEntry();
                AddTagRow(position, i);
            }
            complete = true;
        }
    } catch (...) {
        // A read the file cannot fill ends the listing where it happened.
    }
    DocStream.reset();
    if (complete) AddTrailerRows();
    view_.SetRows(std::move(rows_));
    rows_.clear();
    if (complete) view_.SetStatusText(2, SizeStatusText());
}

void TiffDocument::SwapEntry() { SwapEntryFields(Entry); }

void TiffDocument::AddTagRow(uint64_t entryPos, int32_t number) {
    const bool hex = view_.HexMode();
    ListingRow& row = rows_.emplace_back(DecimalChars(static_cast<uint32_t>(number)).View());
    row.Reserve(64);
    try {
        const auto position = static_cast<uint32_t>(entryPos);
        const bool fits = ValueFitsInEntry(Entry.FieldType, Entry.Count);
        const uint32_t inlinePos = position + 8;
        const uint32_t number32 =
            fits ? InlineValueNumber(Entry.ValueField, Entry.FieldType, Entry.Count, listed_.BigEndian)
                 : Entry.ValueOffset;

        row.AddSubItem(ModeChars(position, hex).View());
        row.AddSubItem(ModeChars(Entry.Tag, hex).View());
        row.AddSubItem(TagLabel(Entry.Tag));
        if (Entry.Tag == kTagImageWidth) ImageWidth = static_cast<int32_t>(number32);
        if (Entry.Tag == kTagImageLength) ImageLength = static_cast<int32_t>(number32);
        if (Entry.Tag == kTagResolutionUnit) ResolutionUnit = static_cast<int32_t>(number32);

        uint32_t valuePos;
        if (Entry.FieldType == kTypeAscii) {
            if (fits) {
                // Up to four bytes live in the value field itself.
                const std::size_t length = Entry.Count > 0 ? Entry.Count - 1 : 0;
                row.AddSubItem(std::string_view(reinterpret_cast<const char*>(Entry.ValueField.data()), length));
                valuePos = inlinePos;
            } else {
                // A longer value is listed by its first kMaxCellBytes and a mark that it goes on.
                const int64_t length = static_cast<int64_t>(static_cast<int32_t>(Entry.Count)) - 1;
                const std::string value = ReadAsciiValue(Entry.ValueOffset, length);
                row.AddSubItem(value);
                if (static_cast<int64_t>(value.size()) < length && !value.empty()) row.MarkValueCut();
                valuePos = Entry.ValueOffset;
            }
        } else if (Entry.FieldType == kTypeRational) {
            const std::string value = ReadRationalValue(Entry.ValueOffset);
            row.AddSubItem(value);
            if (Entry.Tag == kTagXResolution || Entry.Tag == kTagYResolution) {
                const auto resolution = ParseDecimal32(value);
                if (!resolution) throw RowEnded{};
                (Entry.Tag == kTagXResolution ? XResolution : YResolution) = *resolution;
            }
            valuePos = Entry.ValueOffset;
        } else {
            row.AddSubItem(DecimalChars(number32).View());
            valuePos = fits ? inlinePos : Entry.ValueOffset;
        }
        row.AddSubItem(FieldTypeLabel(Entry.FieldType));
        row.AddSubItem(DecimalChars(Entry.Count).View());
        row.AddSubItem(ModeChars(valuePos, hex).View());
    } catch (...) {
        // The row keeps the cells made before the error.
    }
}

std::string TiffDocument::ReadAsciiValue(uint32_t offset, int64_t length) {
    if (length <= 0 || offset > listed_.FileSize) return {};
    if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > listed_.FileSize) return {};
    try {
        std::string text(static_cast<std::size_t>(std::min<int64_t>(length, kMaxCellBytes)), '\0');
        DocStream->ReadExact(offset, text.data(), text.size());
        return text;
    } catch (const StreamReadError&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string TiffDocument::ReadRationalValue(uint32_t offset) {
    if (static_cast<uint64_t>(offset) + 8 > listed_.FileSize) return {};
    uint8_t raw[8];
    try {
        DocStream->ReadExact(offset, raw, sizeof raw);
    } catch (const StreamReadError&) {
        return {};
    }
    uint32_t numerator = Le32(raw);
    uint32_t denominator = Le32(raw + 4);
    if (listed_.BigEndian) {
        numerator = Swap32(numerator);
        denominator = Swap32(denominator);
    }
    return RoundedQuotientText(static_cast<int32_t>(numerator), static_cast<int32_t>(denominator));
}

}  // namespace brellix
