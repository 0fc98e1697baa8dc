#pragma once
// The open document: header, byte order, page chain, and the listing of one page.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tiff/ByteSource.h"
#include "tiff/FileAccess.h"
#include "tiff/ListingView.h"
#include "tiff/TiffEntry.h"

namespace brellix {

inline constexpr const char* kNotTiffMessage =
    "This is not a valid TIF file or the file is corrupt. Please select another file";
inline constexpr const char* kLittleEndianText = "Intel / Little-endian (IBM)";
inline constexpr const char* kBigEndianText = "Motorola / Big-endian (Mac)";

// The file whose page table and rows are in use. It changes only when a file
// is accepted, so that after a rejected file the pages of the document still
// listed are read from that document, never from the rejected one.
struct ListedDocument {
    std::string FileName;
    uint64_t FileSize = 0;
    bool BigEndian = false;
    std::string ByteOrderText;
};

// The most bytes of a value that a cell holds: 64 KiB.
inline constexpr int64_t kMaxCellBytes = 64 * 1024;

class TiffDocument {
public:
    static constexpr int kMaxPages = 255;

    explicit TiffDocument(ListingView& view, const FileAccess& files = DiskFiles());

    // Checks and opens the file at path and lists its first page. A path that
    // names no file is ignored; a file that cannot be opened throws
    // std::runtime_error; a file that is not TIFF shows kNotTiffMessage.
    void OpenTiffFile(const std::string& path);

    // Validates the header of DocStream and walks its IFD chain into PageOffsets.
    bool ReadPageChain();

    // Lists page `page` of the listed document. Never throws.
    void ShowPage(int32_t page);

    // Appends the row of Entry, found at file position entryPos as entry
    // `number` of its IFD, to the listing being built.
    void AddTagRow(uint64_t entryPos, int32_t number);

    // Turns Entry from big-endian into host order.
    void SwapEntry();

    // Fetches `length` bytes at offset, at most the first kMaxCellBytes of
    // them; empty when the file cannot supply them all.
    std::string ReadAsciiValue(uint32_t offset, int64_t length);

    // The first rational at offset, rounded to an integer; empty when the file
    // cannot supply its eight bytes.
    std::string ReadRationalValue(uint32_t offset);

    const ListedDocument& Listed() const { return listed_; }

    // Document state.
    std::unique_ptr<ByteSource> DocStream;
    uint64_t FileSize = 0;  // the file's true size
    std::array<uint8_t, 8> Header{};
    bool BigEndian = false;
    std::string ByteOrderText;
    std::array<uint32_t, kMaxPages + 1> PageOffsets{};  // entries 1 to 255
    TiffEntry Entry;
    uint32_t FirstIfdOffset = 0;
    int32_t PageCount = 0;
    int32_t CurrentPage = 0;
    std::string FileName;

    // Measurements of the page listed last.
    int32_t XResolution = 0;
    int32_t YResolution = 0;
    int32_t ImageWidth = 0;
    int32_t ImageLength = 0;
    int32_t ResolutionUnit = 0;  // tag 296; 3 means centimetres

private:
    void SetPageButtons(int32_t page);
    void AddSummaryRows(int32_t page);
    void AddTrailerRows();
    std::string SizeStatusText() const;

    ListingView& view_;
    const FileAccess& files_;
    ListedDocument listed_;
    std::vector<ListingRow> rows_;  // the listing being built
};

// Status panel 0's text for a path: whole up to 30 characters, otherwise
// "..." and its last 31 characters.
std::string ShortPathText(const std::string& path);

// The trailer row's credit text.
std::string CreditText();

}  // namespace brellix
