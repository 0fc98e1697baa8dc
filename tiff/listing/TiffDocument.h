#pragma once
// The open document: header, byte order, page chain, and the listing of one page.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tiff/facts/model/ListedPlace.h"
#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/read/FileAccess.h"
#include "tiff/listing/ListingView.h"
#include "tiff/facts/read/PageChain.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

class IfdReader;

inline constexpr const char* kLittleEndianText = "Intel / Little-endian (IBM)";
inline constexpr const char* kBigEndianText = "Motorola / Big-endian (Mac)";

// The most bytes of a value that a cell holds: 64 KiB.
inline constexpr uint64_t kMaxCellBytes = 64 * 1024;

// The file whose page table and rows are in use. It changes only when a file
// is accepted, so that after a rejected file the pages of the document still
// listed are read from that document, never from the rejected one.
struct ListedDocument {
    std::string FileName;
    uint64_t FileSize = 0;
    TiffLayout Layout;
    PageChain Chain;
};

// The measurements of the page listed last, for the size's status text.
struct PageMeasurements {
    int32_t XResolution = 0;
    int32_t YResolution = 0;
    int32_t ImageWidth = 0;
    int32_t ImageLength = 0;
    int32_t ResolutionUnit = 0;  // tag 296; 3 means centimetres
    bool operator==(const PageMeasurements&) const = default;
};

// The byte order's text for the "Byte order Header" row.
const char* ByteOrderTextOf(const TiffLayout& layout);

// What became of a file given to OpenTiffFile.
enum class OpenOutcome : uint8_t {
    NoFile,   // the path names no file: nothing changed
    NotTiff,  // refused: its header or first IFD offset is at fault (see Refusal)
    Listed,   // accepted, and its first page listed
};

class TiffDocument {
public:
    explicit TiffDocument(ListingView& view, const FileAccess& files = DiskFiles());

    // Checks and opens the file at path and lists its first page. A file that
    // cannot be opened throws std::runtime_error; a refused file leaves the
    // pages and rows of the document listed before.
    OpenOutcome OpenTiffFile(const std::string& path);
    // Why the file last opened was refused (fault None when it was accepted).
    const HeaderDiagnosis& Refusal() const { return refusal_; }

    // Lists page `page` of the listed document. Never throws.
    void ShowPage(int32_t page);

    // Lists the directory that `path` leads to from page `page`, in the row
    // form of a page; its summary rows say which directory of which page it is.
    // Never throws.
    void ShowDirectory(int32_t page, const DirectoryPath& path);

    // Lists again what was listed last for the current page: the page, or
    // the directory of it. Never throws.
    void ListAgain();

    // Reads the listed document's header and page chain again, as another
    // program may have changed them, then lists the page (the last one when
    // the chain has become shorter), or the directory of it listed last when
    // the page still leads there; true when it listed. When the file can no
    // longer be read or is no longer TIFF, the listing stays as it is. Never throws.
    bool RefreshAndShowPage(int32_t page);

    // The document state, as the last open and listing left it: the file
    // last named that existed (which may have been rejected), and the pages of
    // the document listed.
    const std::string& FileName() const { return fileName_; }
    uint64_t FileSize() const { return fileSize_; }  // the file's true size
    const std::array<uint8_t, 8>& Header() const { return header_; }
    bool BigEndian() const { return layout_.bigEndian; }
    TiffFormat Format() const { return layout_.format; }
    // Empty until a header has been accepted.
    std::string ByteOrderText() const { return orderKnown_ ? ByteOrderTextOf(layout_) : std::string(); }
    uint64_t FirstIfdOffset() const { return firstIfdOffset_; }
    // The offsets of the listed document's IFDs, page 1 first.
    const std::vector<uint64_t>& PageOffsets() const { return listed_.Chain.offsets; }
    // The offset of page `page` (from 1 to PageCount()).
    uint64_t PageOffset(int32_t page) const { return listed_.Chain.offsets.at(static_cast<std::size_t>(page - 1)); }
    int32_t PageCount() const { return static_cast<int32_t>(listed_.Chain.offsets.size()); }
    int32_t CurrentPage() const { return currentPage_; }
    const PageMeasurements& Measurements() const { return measurements_; }
    const ListedDocument& Listed() const { return listed_; }

    // Where the rows shown last were read from, and the display mode they
    // were written in (page 0: nothing has been listed).
    struct RowsOrigin {
        int32_t page = 0;
        uint64_t pageIfd = 0;    // the page's IFD
        uint64_t ifdOffset = 0;  // the IFD listed: the page's, or the directory's
        bool hex = false;
        DirectoryPath path;      // empty for the page itself
    };
    const RowsOrigin& Origin() const { return origin_; }
    // The same as the place an edit of those rows checks the file against.
    ListedPlace PlaceOfRows() const;

private:
    // Validates the header of the open stream and walks its IFD chain;
    // nothing when the file is not TIFF.
    std::optional<PageChain> ReadPageChain();

    void ListIfd(int32_t page, const DirectoryPath& path);
    void SetPageButtons(int32_t page);
    void AddSummaryRows(int32_t page, const DirectoryPath& path);
    void AddTrailerRows();
    void CaptureMeasurements(IfdReader& ifd);
    // The size's status text of the measurements, made again only when they change.
    const std::string& SizeStatusText();
    // A summary row: the label and value under "Taginfo" and "Value".
    void AddSummaryRow(std::string_view label, std::string_view value, bool valueIsPath = false);

    // Appends the row of `entry`, found at file position `position` as entry
    // `number` of its IFD (or its cells, to a view that takes tag cells).
    void AddTagRow(const TiffEntry& entry, uint64_t position, uint64_t number);

    ListingView& view_;
    const FileAccess& files_;
    std::unique_ptr<ByteSource> docStream_;  // open only inside OpenTiffFile and ShowPage

    // The file last named that existed.
    std::string fileName_;
    uint64_t fileSize_ = 0;
    std::array<uint8_t, 8> header_{};
    TiffLayout layout_;       // of the last header whose mark was accepted
    bool orderKnown_ = false;  // a header's mark has been accepted
    uint64_t firstIfdOffset_ = 0;
    HeaderDiagnosis refusal_;

    int32_t currentPage_ = 0;
    PageMeasurements measurements_;

    ListedDocument listed_;
    RowsOrigin origin_;
    DirectoryKind listedKind_ = DirectoryKind::Page;  // of the IFD being listed
    bool takesCells_ = false;  // the view takes tag rows as their cells
    struct SizeText {
        PageMeasurements of;
        char separator = 0;
        std::string text;  // empty until made
    } sizeText_;
    ListingRow row_;       // the row being built, reused
    std::string scratch_;  // a value read for a row, reused
};

// The file's status text for a path: whole up to 30 characters, otherwise
// "..." and its last 31 characters.
std::string ShortPathText(const std::string& path);

// The trailer row's credit text.
std::string CreditText();

// The page's status text: "Page 3 of 12", and "or more" after a chain cut at
// kMaxChainPages.
std::string PageStatusText(int32_t page, const PageChain& chain);

// The size's status text for a page whose entries could not all be read.
std::string CutShortText(const IfdReader& ifd);

// Which directory a path leads to, for the summary rows and the status bar:
// "Exif IFD at 1234", steps joined by ", ".
std::string DirectoryPathText(const DirectoryPath& path);

}  // namespace brellix
