#include "tiff/TiffDocument.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "config/BuildConfig.h"
#include "tiff/ByteOrder.h"
#include "tiff/EntryValue.h"
#include "tiff/FieldType.h"
#include "tiff/IfdReader.h"
#include "tiff/NumberText.h"
#include "tiff/TagLabels.h"

namespace brellix {
namespace {

constexpr uint16_t kTagImageWidth = 256;
constexpr uint16_t kTagImageLength = 257;
constexpr uint16_t kTagXResolution = 282;
constexpr uint16_t kTagYResolution = 283;
constexpr uint16_t kTagResolutionUnit = 296;
constexpr int32_t kCentimetreUnit = 3;

// The number an entry's value field stands for: its values when they fit in
// the field, otherwise the offset it holds.
uint64_t FieldNumber(const TiffEntry& entry, const TiffLayout& layout) {
    return ValueFitsInEntry(entry, layout) ? InlineValueNumber(entry, layout) : entry.ValueOffset;
}

// The first value held in the entry's field, for an entry whose values fit there.
std::optional<uint64_t> FirstInlineValue(const TiffEntry& entry, const TiffLayout& layout) {
    if (entry.Count == 0 || !ValueFitsInEntry(entry, layout)) return std::nullopt;
    const uint8_t* field = entry.ValueField.data();
    switch (ListedValueSize(entry.FieldType, layout)) {
        case 1: return field[0];
        case 2: return Read16(field, layout.bigEndian);
        case 8: return Read64(field, layout.bigEndian);
        default: return Read32(field, layout.bigEndian);
    }
}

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

std::string CutShortText(const IfdReader& ifd) {
    if (!ifd.CountRead()) return "Page cut short: its entry count lies beyond the end of the file";
    const std::string declared = std::to_string(ifd.DeclaredCount());
    const std::string listed = std::to_string(ifd.AvailableCount());
    if (ifd.AvailableCount() == kMaxListedEntries)
        return "Page listed in part: the first " + listed + " of " + declared + " entries";
    return "Page cut short: " + listed + " of " + declared + " entries in the file";
}

TiffDocument::TiffDocument(ListingView& view, const FileAccess& files) : view_(view), files_(files) {}

void TiffDocument::OpenTiffFile(const std::string& path) {
    if (!files_.FileExists(path)) return;
    fileName_ = path;
    view_.SetStatusText(0, ShortPathText(path));
    docStream_ = files_.OpenRead(path);  // an open error goes to the caller
    fileSize_ = docStream_->Size();
    const bool accepted = ReadPageChain();
    docStream_.reset();
    if (!accepted) {
        view_.ShowMessage(kNotTiffMessage);
        return;
    }
    listed_ = ListedDocument{fileName_, fileSize_, layout_, byteOrderText_, chain_};
    currentPage_ = 1;
    ShowPage(1);
}

bool TiffDocument::ReadPageChain() {
    if (docStream_->Size() < 8) return false;
    uint8_t head[16];
    const std::size_t got = docStream_->ReadAt(0, head, sizeof head);
    if (got < 8) return false;
    std::memcpy(header_.data(), head, header_.size());
    const auto mark = ReadTiffMark(head, got);
    if (!mark) return false;
    layout_ = *mark;
    byteOrderText_ = layout_.bigEndian ? kBigEndianText : kLittleEndianText;
    firstIfdOffset_ = layout_.ReadOffset(head + layout_.HeaderSize() - layout_.OffsetSize());
    if (firstIfdOffset_ == 0 || firstIfdOffset_ > fileSize_) return false;

    chain_ = WalkPageChain(*docStream_, layout_, firstIfdOffset_, fileSize_, kMaxPages);
    pageCount_ = static_cast<int32_t>(chain_.offsets.size());
    for (int32_t k = 1; k <= pageCount_; ++k) pageOffsets_[k] = chain_.offsets[static_cast<std::size_t>(k - 1)];
    return true;
}

void TiffDocument::SetPageButtons(int32_t page) {
    struct States {
        bool next, previous;
    };
    // Later tests override earlier ones; when none holds the buttons keep their state.
    std::optional<States> states;
    if (page == 1 && pageCount_ > 1) states = States{true, false};
    if (page == pageCount_ && page > 1) states = States{false, true};
    if (page < pageCount_ && page > 1) states = States{true, true};
    if (pageCount_ == 1) states = States{false, false};
    if (!states) return;
    view_.SetPageButton(PageButton::Next, states->next, states->next ? kNextImage : kNextGreyImage);
    view_.SetPageButton(PageButton::Previous, states->previous, states->previous ? kPreviousImage : kPreviousGreyImage);
}

void TiffDocument::AddSummaryRows(int32_t page) {
    row_ = ListingRow("", {"", "", "Filename", listed_.FileName});
    row_.MarkValueAsPath();
    view_.AddRow(row_);
    view_.AddRow(ListingRow("", {"", "", "Total Pages", std::to_string(pageCount_)}));
    view_.AddRow(ListingRow("", {"", "", "Current Page", std::to_string(page)}));
    // A BigTIFF file says so beside its byte order.
    const std::string order = listed_.Layout.IsBig() ? listed_.ByteOrderText + ", BigTIFF" : listed_.ByteOrderText;
    view_.AddRow(ListingRow("", {"", "", "Byte order Header", order}));
    view_.AddRow(ListingRow(""));
}

void TiffDocument::AddTrailerRows() {
    const std::string version = std::string("Brellix Ver ") + BRELLIX_VERSION;
    view_.AddRow(ListingRow(""));
    view_.AddRow(ListingRow("", {"", "", version, CreditText()}));
}

std::string TiffDocument::SizeStatusText() const {
    const PageMeasurements& m = measurements_;
    const long double mmPerUnit = m.ResolutionUnit == kCentimetreUnit ? 10.0L : 25.4L;
    const char separator = view_.DecimalSeparator();
    std::string width, length;
    if (m.XResolution != 0) width = MillimetreText(m.ImageWidth, m.XResolution, mmPerUnit, separator) + " mm;";
    if (m.YResolution != 0) length = MillimetreText(m.ImageLength, m.YResolution, mmPerUnit, separator) + " mm";
    return "Image width: " + width + "  Image length: " + length;
}

void TiffDocument::CaptureMeasurements(IfdReader& ifd) {
    const TiffLayout& layout = listed_.Layout;
    // When a page holds a tag more than once, the last entry wins.
    ifd.ForEach([&](const TiffEntry& entry, uint64_t, uint64_t) {
        switch (entry.Tag) {
            case kTagImageWidth:
                measurements_.ImageWidth = static_cast<int32_t>(FieldNumber(entry, layout));
                break;
            case kTagImageLength:
                measurements_.ImageLength = static_cast<int32_t>(FieldNumber(entry, layout));
                break;
            case kTagResolutionUnit:
                measurements_.ResolutionUnit = static_cast<int32_t>(FirstInlineValue(entry, layout).value_or(0));
                break;
            case kTagXResolution:
            case kTagYResolution: {
                // Only a RATIONAL sets a resolution, and only one that reads as a 32-bit integer.
                if (entry.FieldType != kTypeRational) break;
                const auto resolution = ParseDecimal32(ReadRationalValue(entry));
                if (resolution) (entry.Tag == kTagXResolution ? measurements_.XResolution : measurements_.YResolution) = *resolution;
                break;
            }
            default:
                break;
        }
    });
}

void TiffDocument::ShowPage(int32_t page) {
    measurements_ = PageMeasurements{};
    SetPageButtons(page);
    currentPage_ = page;
    try {
        docStream_ = files_.OpenRead(listed_.FileName);
    } catch (...) {
        return;  // the file cannot be read now: rows and status panels stay as they were
    }

    view_.SetStatusText(1, "Page " + std::to_string(page) + " of " + std::to_string(pageCount_));
    // Pages without an offset in the table (0, or above PageCount) list the summary only.
    std::optional<IfdReader> ifd;
    if (page >= 1 && page <= pageCount_ && pageOffsets_[page] <= listed_.FileSize) {
        ifd.emplace(*docStream_, listed_.Layout, pageOffsets_[page]);
        CaptureMeasurements(*ifd);
        // A page whose entries are not all in the file says so, never showing figures of another.
        view_.SetStatusText(2, ifd->Complete() ? SizeStatusText() : CutShortText(*ifd));
    }

    view_.BeginRows(ListingFacts{!ifd || ifd->Complete()});
    AddSummaryRows(page);
    if (ifd) {
        ifd->ForEach([this](const TiffEntry& entry, uint64_t position, uint64_t number) {
            AddTagRow(entry, position, number);
        });
        if (ifd->Complete()) AddTrailerRows();
    }
    view_.EndRows();
    origin_ = RowsOrigin{page, ifd ? ifd->Offset() : 0, view_.HexMode()};
    docStream_.reset();
}

void TiffDocument::RefreshAndShowPage(int32_t page) {
    try {
        const auto stream = files_.OpenRead(listed_.FileName);
        uint8_t head[16];
        const auto header = ReadTiffHeader(head, stream->ReadAt(0, head, sizeof head));
        const uint64_t size = stream->Size();
        if (!header || header->firstIfd == 0 || header->firstIfd > size) return;
        listed_.FileSize = size;
        listed_.Layout = header->layout;
        listed_.ByteOrderText = header->layout.bigEndian ? kBigEndianText : kLittleEndianText;
        listed_.Chain = WalkPageChain(*stream, header->layout, header->firstIfd, size, kMaxPages);
    } catch (...) {
        return;  // the listing stays as it is
    }
    chain_ = listed_.Chain;
    pageCount_ = static_cast<int32_t>(chain_.offsets.size());
    for (int32_t k = 1; k <= pageCount_; ++k) pageOffsets_[k] = chain_.offsets[static_cast<std::size_t>(k - 1)];
    ShowPage(std::clamp(page, 1, pageCount_));
}

ListedPlace TiffDocument::PlaceOfRows() const {
    return ListedPlace{listed_.FileName, listed_.Layout, origin_.page, origin_.ifdOffset};
}

void TiffDocument::AddTagRow(const TiffEntry& entry, uint64_t position, uint64_t number) {
    const bool hex = view_.HexMode();
    const bool big = listed_.Layout.IsBig();
    row_.Reset(UnsignedChars(number).View());
    row_.AddSubItem(PositionChars(position, hex).View());
    row_.AddSubItem(ModeChars(entry.Tag, hex).View());
    row_.AddSubItem(TagLabel(entry.Tag));

    bool rowEnds = false;
    const uint64_t valuePosition = [&] {
        const bool fits = ValueFitsInEntry(entry, listed_.Layout);
        const uint64_t inside = position + 4 + entry.FieldSize;  // where the value field begins
        if (entry.FieldType == kTypeRational) return fits && entry.Count > 0 ? inside : entry.ValueOffset;
        return fits ? inside : entry.ValueOffset;
    }();
    AddValueCell(entry, valuePosition, rowEnds);
    if (rowEnds) {
        view_.AddRow(row_);
        return;
    }
    row_.AddSubItem(big ? BigTiffFieldTypeLabel(entry.FieldType) : FieldTypeLabel(entry.FieldType));
    row_.AddSubItem(big ? UnsignedChars(entry.Count).View() : DecimalChars(static_cast<uint32_t>(entry.Count)).View());
    row_.AddSubItem(PositionChars(valuePosition, hex).View());
    view_.AddRow(row_);
}

void TiffDocument::AddValueCell(const TiffEntry& entry, uint64_t valuePosition, bool& rowEnds) {
    const TiffLayout& layout = listed_.Layout;
    const bool fits = ValueFitsInEntry(entry, layout);
    if (entry.FieldType == kTypeAscii) {
        const uint64_t length = entry.Count > 0 ? entry.Count - 1 : 0;  // the terminating NUL is not shown
        if (fits) {
            // Short values live in the value field itself.
            row_.AddSubItem(std::string_view(reinterpret_cast<const char*>(entry.ValueField.data()), length));
            return;
        }
        const std::string value = ReadAsciiValue(valuePosition, length);
        row_.AddSubItem(value);
        // A longer value is listed by its first kMaxCellBytes and a mark that it goes on.
        if (!value.empty() && value.size() < length) row_.MarkValueCut();
        return;
    }
    if (entry.FieldType == kTypeRational) {
        const std::string value = ReadRationalValue(entry);
        row_.AddSubItem(value);
        // A resolution that is no 32-bit integer ends its row after the value.
        if ((entry.Tag == kTagXResolution || entry.Tag == kTagYResolution) && !ParseDecimal32(value)) rowEnds = true;
        return;
    }
    const uint64_t number = FieldNumber(entry, layout);
    // Classic TIFF shows the field as a signed 32-bit number; BigTIFF the same for
    // values of up to four bytes, and the whole 64-bit number otherwise.
    const bool narrow = !layout.IsBig() ||
                        (fits && entry.Count * ListedValueSize(entry.FieldType, layout) <= 4 && entry.Count > 0);
    row_.AddSubItem(narrow ? DecimalChars(static_cast<uint32_t>(number)).View() : UnsignedChars(number).View());
}

std::string TiffDocument::ReadAsciiValue(uint64_t offset, uint64_t length) {
    if (length == 0 || offset > listed_.FileSize || length > listed_.FileSize - offset) return {};
    try {
        std::string text(static_cast<std::size_t>(std::min(length, kMaxCellBytes)), '\0');
        docStream_->ReadExact(offset, text.data(), text.size());
        return text;
    } catch (const StreamReadError&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string TiffDocument::ReadRationalValue(const TiffEntry& entry) {
    const TiffLayout& layout = listed_.Layout;
    uint8_t raw[8];
    if (ValueFitsInEntry(entry, layout) && entry.Count > 0) {
        std::memcpy(raw, entry.ValueField.data(), sizeof raw);  // a BigTIFF field holds one rational
    } else {
        const uint64_t offset = entry.ValueOffset;
        if (offset > listed_.FileSize || listed_.FileSize - offset < 8) return {};
        if (docStream_->ReadAt(offset, raw, sizeof raw) != sizeof raw) return {};
    }
    // RATIONAL is two unsigned 32-bit numbers.
    return RoundedQuotientText(Read32(raw, layout.bigEndian), Read32(raw + 4, layout.bigEndian));
}

}  // namespace brellix
