#pragma once
// What the document shows its listing on: the list rows, the status texts
// and the two page buttons. The window, the command-line lister and the tests
// each implement it.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tiff/listing/ListingRow.h"
#include "tiff/facts/read/TiffEntry.h"

namespace brellix {

struct TagRowCells;

// Columns of the list, in order; sub-item k lies under column k + 1.
inline constexpr const char* kColumnCaptions[] = {"Nr",    "Tag Pos", "Tag nr", "Taginfo",
                                                  "Value", "Type",    "Length", "Value Pos"};
inline constexpr int kColumnCount = 8;
// Positions, numbers and counts are shown right-aligned (the report aligns every cell left).
inline constexpr bool kColumnRightAligned[] = {false, true, true, false, false, false, true, true};

// Sub-item numbers of a tag row.
enum SubItem : int { kTagPos = 0, kTagNr, kTagInfo, kValue, kType, kLength, kValuePos };

// The first tag row of a listing.
inline constexpr int kFirstTagRow = 5;

// The three status texts of a listing: the file, the page, the image's size.
enum class StatusText : int { File = 0, Page = 1, Size = 2 };
inline constexpr int kStatusTextCount = 3;
// Their texts before anything is listed.
inline constexpr const char* kStartStatusTexts[kStatusTextCount] = {"Filename", "Pages", "Fileinfo "};

enum class PageButton { Previous, Next };

// What a listing knows of its IFD before its first row.
struct ListingFacts {
    bool complete = true;    // every entry the IFD claims was read from the file
    std::size_t rows = 0;    // how many rows the listing will have, at most
};

class ListingView {
public:
    virtual ~ListingView() = default;

    // True when the display mode is hexadecimal.
    virtual bool HexMode() const = 0;

    // A listing replaces every row of the list: BeginRows, then AddRow for each
    // row in order, then EndRows. The row handed to AddRow is reused for the
    // next one, so a view that keeps it copies it.
    virtual void BeginRows(const ListingFacts& facts) = 0;
    virtual void AddRow(const ListingRow& row) = 0;
    virtual void EndRows() = 0;

    // A view that writes tag rows out itself, as they come, takes their cells
    // (numbers and texts, tiff/listing/TagRow.h) instead of a made row: it
    // says so here (asked once a listing), and gets AddTagCells in place of
    // an entry's AddRow. The texts of `cells` hold only until the call returns.
    virtual bool TakesTagCells() const { return false; }
    virtual void AddTagCells(const TagRowCells& cells, const TiffEntry& entry, uint64_t position) {
        (void)cells;
        (void)entry;
        (void)position;
    }

    virtual void SetStatusText(StatusText which, const std::string& text) = 0;

    virtual void SetPageButton(PageButton button, bool enabled) = 0;

    // The user's decimal separator, for the millimetre texts.
    virtual char DecimalSeparator() const { return '.'; }
};

}  // namespace brellix
