#include "tiff/listing/TiffDocument.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "config/BuildConfig.h"
#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/listing/NumberText.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/TagLabels.h"
#include "tiff/listing/TagRow.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {
namespace {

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
    const std::vector<std::size_t> starts = Utf8CharacterStarts(path);
    if (starts.size() <= 30) return path;
    return "..." + path.substr(starts[starts.size() - 31]);
}

const char* ByteOrderTextOf(const TiffLayout& layout) { return layout.bigEndian ? kBigEndianText : kLittleEndianText; }

std::string CreditText() { return std::string("by the Brellix developers, ") + BRELLIX_HOMEPAGE_ADDRESS; }

std::string PageStatusText(int32_t page, const PageChain& chain) {
    std::string text = "Page " + std::to_string(page) + " of " + std::to_string(chain.offsets.size());
    // A chain cut at the bound against hostile files says so.
    if (chain.end == ChainEnd::Limit) text += " or more";
    return text;
}

std::string CutShortText(const IfdReader& ifd) {
    if (!ifd.CountRead()) return "Page cut short: its entry count lies beyond the end of the file";
    const std::string declared = std::to_string(ifd.DeclaredCount());
    const std::string listed = std::to_string(ifd.AvailableCount());
    if (ifd.AvailableCount() == kMaxListedEntries)
        return "Page listed in part: the first " + listed + " of " + declared + " entries";
    return "Page cut short: " + listed + " of " + declared + " entries in the file";
}

TiffDocument::TiffDocument(ListingView& view, const FileAccess& files) : view_(view), files_(files) {}

OpenOutcome TiffDocument::OpenTiffFile(const std::string& path) {
    if (!files_.FileExists(path)) return OpenOutcome::NoFile;
    fileName_ = path;
    view_.SetStatusText(StatusText::File, ShortPathText(path));
    docStream_ = files_.OpenRead(path);  // an open error goes to the caller
    fileSize_ = docStream_->Size();
    std::optional<PageChain> chain = ReadPageChain();
    docStream_.reset();
    if (!chain) return OpenOutcome::NotTiff;
    listed_ = ListedDocument{fileName_, fileSize_, layout_, std::move(*chain)};
    currentPage_ = 1;
    ShowPage(1);
    return OpenOutcome::Listed;
}

std::optional<PageChain> TiffDocument::ReadPageChain() {
    const HeaderReading header = ReadHeader(*docStream_);
    refusal_ = header.diagnosis;
    if (header.got >= header_.size()) std::memcpy(header_.data(), header.bytes.data(), header_.size());
    if (!header.layout) return std::nullopt;
    // A header accepted with a first offset at fault still names its byte order.
    layout_ = *header.layout;
    orderKnown_ = true;
    firstIfdOffset_ = header.firstIfd;
    if (header.diagnosis.fault != HeaderFault::None) return std::nullopt;
    return WalkPageChain(*docStream_, layout_, firstIfdOffset_, fileSize_);
}

void TiffDocument::SetPageButtons(int32_t page) {
    struct States {
        bool next, previous;
    };
    // Later tests override earlier ones; when none holds the buttons keep their state.
    std::optional<States> states;
    const int32_t pages = PageCount();
    if (page == 1 && pages > 1) states = States{true, false};
    if (page == pages && page > 1) states = States{false, true};
    if (page < pages && page > 1) states = States{true, true};
    if (pages == 1) states = States{false, false};
    if (!states) return;
    view_.SetPageButton(PageButton::Next, states->next);
    view_.SetPageButton(PageButton::Previous, states->previous);
}

std::string DirectoryPathText(const DirectoryPath& path) {
    std::string text;
    for (const DirectoryStep& step : path) {
        if (!text.empty()) text += ", ";
        text += DirectoryName(step) + " at " + std::to_string(step.offset);
    }
    return text;
}

void TiffDocument::AddSummaryRow(std::string_view label, std::string_view value, bool valueIsPath) {
    row_.Reset("");
    row_.AddSubItem("");
    row_.AddSubItem("");
    row_.AddSubItem(label);
    row_.AddSubItem(value);
    if (valueIsPath) row_.MarkValueAsPath();
    view_.AddRow(row_);
}

void TiffDocument::AddSummaryRows(int32_t page, const DirectoryPath& path) {
    AddSummaryRow("Filename", listed_.FileName, true);
    AddSummaryRow("Total Pages", UnsignedChars(static_cast<uint64_t>(PageCount())).View());
    const NumberChars pageNumber = DecimalChars(static_cast<uint32_t>(page));
    if (path.empty()) AddSummaryRow("Current Page", pageNumber.View());
    else AddSummaryRow("Current Page", std::string(pageNumber.View()) + ", " + DirectoryPathText(path));
    // A BigTIFF file says so beside its byte order.
    static const std::string kBigTiffOrders[2] = {std::string(kLittleEndianText) + ", BigTIFF",
                                                  std::string(kBigEndianText) + ", BigTIFF"};
    const TiffLayout& layout = listed_.Layout;
    AddSummaryRow("Byte order Header",
                  layout.IsBig() ? std::string_view(kBigTiffOrders[layout.bigEndian ? 1 : 0]) : ByteOrderTextOf(layout));
    row_.Reset("");
    view_.AddRow(row_);
}

void TiffDocument::AddTrailerRows() {
    static const std::string kVersion = std::string("Brellix Ver ") + BRELLIX_VERSION, kCredit = CreditText();
    row_.Reset("");
    view_.AddRow(row_);
    AddSummaryRow(kVersion, kCredit);
}

const std::string& TiffDocument::SizeStatusText() {
    const PageMeasurements& m = measurements_;
    const char separator = view_.DecimalSeparator();
    if (!sizeText_.text.empty() && sizeText_.of == m && sizeText_.separator == separator) return sizeText_.text;
    const long double mmPerUnit = m.ResolutionUnit == kCentimetreUnit ? 10.0L : 25.4L;
    std::string width, length;
    if (m.XResolution != 0) width = MillimetreText(m.ImageWidth, m.XResolution, mmPerUnit, separator) + " mm;";
    if (m.YResolution != 0) length = MillimetreText(m.ImageLength, m.YResolution, mmPerUnit, separator) + " mm";
    sizeText_ = SizeText{m, separator, "Image width: " + width + "  Image length: " + length};
    return sizeText_.text;
}

void TiffDocument::CaptureMeasurements(IfdReader& ifd) {
    const TiffLayout& layout = listed_.Layout;
    const TagRowSource source{*docStream_, layout, listed_.FileSize, scratch_};
    // Only five tags count, so the others are passed over undecoded. When a
    // page holds a tag more than once, the last entry wins.
    ifd.ForEachRaw([&](const uint8_t* raw, uint64_t, uint64_t) {
        const uint16_t number = EntryTag(raw, layout);
        if (number < tag::kImageWidth || number > tag::kResolutionUnit) return;
        switch (number) {
            case tag::kImageWidth:
                measurements_.ImageWidth = static_cast<int32_t>(FieldNumber(DecodeEntry(raw, layout), layout));
                break;
            case tag::kImageLength:
                measurements_.ImageLength = static_cast<int32_t>(FieldNumber(DecodeEntry(raw, layout), layout));
                break;
            case tag::kResolutionUnit:
                measurements_.ResolutionUnit =
                    static_cast<int32_t>(FirstInlineValue(DecodeEntry(raw, layout), layout).value_or(0));
                break;
            case tag::kXResolution:
            case tag::kYResolution: {
                // Only a RATIONAL sets a resolution, and only one that reads as a 32-bit integer.
                const TiffEntry entry = DecodeEntry(raw, layout);
                if (entry.FieldType != kTypeRational) break;
                const auto resolution = RationalQuotient(source, entry);
                if (resolution && *resolution <= INT32_MAX)
                    (number == tag::kXResolution ? measurements_.XResolution : measurements_.YResolution) =
                        static_cast<int32_t>(*resolution);
                break;
            }
            default:
                break;
        }
    });
}

void TiffDocument::ShowPage(int32_t page) { ListIfd(page, {}); }

void TiffDocument::ShowDirectory(int32_t page, const DirectoryPath& path) { ListIfd(page, path); }

void TiffDocument::ListIfd(int32_t page, const DirectoryPath& path) {
    measurements_ = PageMeasurements{};
    SetPageButtons(page);
    currentPage_ = page;
    try {
        docStream_ = files_.OpenRead(listed_.FileName);
    } catch (const std::exception&) {
        // The file cannot be opened now (gone, or no longer readable): listing a
        // page reports nothing, and the rows and status panels stay as they were.
        return;
    }

    // A directory is listed only while its page leads there: a path of another
    // time or file would list arbitrary bytes as entries. The page is listed instead.
    const bool hasPage = page >= 1 && page <= PageCount();
    DirectoryPath leading = path;
    if (!leading.empty() && !(hasPage && FollowDirectoryPath(*docStream_, listed_.Layout, PageOffset(page), leading)))
        leading.clear();
    std::string pageText = PageStatusText(page, listed_.Chain);
    if (!leading.empty()) pageText += ", " + DirectoryName(leading.back());
    view_.SetStatusText(StatusText::Page, pageText);
    // Pages without an offset in the table (0, or above PageCount) list the summary only.
    const uint64_t offset = leading.empty() ? (hasPage ? PageOffset(page) : 0) : leading.back().offset;
    listedKind_ = leading.empty() ? DirectoryKind::Page : KindOfPointer(leading.back().tag);
    takesCells_ = view_.TakesTagCells();
    std::optional<IfdReader> ifd;
    if (hasPage && offset <= listed_.FileSize) {
        ifd.emplace(*docStream_, listed_.Layout, offset);
        CaptureMeasurements(*ifd);
        // A page whose entries are not all in the file says so, never showing figures of another.
        view_.SetStatusText(StatusText::Size, ifd->Complete() ? SizeStatusText() : CutShortText(*ifd));
    }

    constexpr std::size_t kSummaryAndTrailerRows = 7;
    view_.BeginRows(ListingFacts{!ifd || ifd->Complete(), (ifd ? ifd->AvailableCount() : 0) + kSummaryAndTrailerRows});
    AddSummaryRows(page, leading);
    if (ifd) {
        ifd->ForEach([this](const TiffEntry& entry, uint64_t position, uint64_t number) {
            AddTagRow(entry, position, number);
        });
        if (ifd->Complete()) AddTrailerRows();
    }
    view_.EndRows();
    origin_ = RowsOrigin{page, hasPage ? PageOffset(page) : 0, ifd ? ifd->Offset() : 0, view_.HexMode(), leading};
    docStream_.reset();
}

void TiffDocument::ListAgain() { ListIfd(currentPage_, origin_.page == currentPage_ ? origin_.path : DirectoryPath{}); }

bool TiffDocument::RefreshAndShowPage(int32_t page) {
    // A directory listed is listed again when the page still leads there the same way.
    DirectoryPath path = origin_.page == page ? origin_.path : DirectoryPath{};
    try {
        const auto stream = files_.OpenRead(listed_.FileName);
        const auto now = ReadFileChain(*stream);
        if (!now) return false;
        const TiffLayout& layout = now->header.layout;
        listed_.FileSize = now->size;
        listed_.Layout = layout;
        listed_.Chain = std::move(now->chain);
        // A page that is gone takes its directories with it; whether the page
        // still leads to the directory, ListIfd finds out.
        if (page < 1 || static_cast<std::size_t>(page) > listed_.Chain.offsets.size()) path.clear();
    } catch (const std::exception&) {
        return false;  // the file cannot be opened now: the listing stays as it is, and nothing is reported
    }
    ListIfd(std::clamp(page, 1, PageCount()), path);
    return true;
}

ListedPlace TiffDocument::PlaceOfRows() const {
    return ListedPlace{listed_.FileName, listed_.Layout, origin_.page, origin_.pageIfd, origin_.path};
}

namespace {

// Cells into the row the list shows.
struct RowCells {
    ListingRow& row;
    bool hex;
    void Caption(uint64_t number) { row.Reset(UnsignedChars(number).View()); }
    void Position(uint64_t position) { row.AddSubItem(PositionChars(position, hex).View()); }
    void Tag(uint16_t tag) { row.AddSubItem(ModeChars(tag, hex).View()); }
    void Text(std::string_view text) { row.AddSubItem(text); }
    void Value(std::string_view text, bool cut) {
        row.AddSubItem(text);
        if (cut) row.MarkValueCut();
    }
    void Signed32(uint32_t bits) { row.AddSubItem(DecimalChars(bits).View()); }
    void Unsigned(uint64_t value) { row.AddSubItem(UnsignedChars(value).View()); }
};

}  // namespace

void TiffDocument::AddTagRow(const TiffEntry& entry, uint64_t position, uint64_t number) {
    const TagRowSource source{*docStream_, listed_.Layout, listed_.FileSize, scratch_, listedKind_};
    if (takesCells_) {
        view_.AddTagCells(ReadTagRowCells(source, entry, position, number, kMaxCellBytes), entry, position);
        return;
    }
    RowCells cells{row_, view_.HexMode()};
    MakeTagRow(source, entry, position, number, cells, kMaxCellBytes);
    row_.SetEntry(entry, position);
    view_.AddRow(row_);
}

}  // namespace brellix
