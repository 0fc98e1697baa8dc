#pragma once
// The lister's JSON form, written as the document lists: one object for the
// document, one for each page in "pages", one for each directory in its
// page's "subIfds". Rows go out as they are made, so that no page is held.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cli/OutputBuffer.h"
#include "cli/TagSelection.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/listing/ListingCapture.h"
#include "tiff/listing/ListingView.h"
#include "tiff/listing/TagRow.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::cli {

// The version of the JSON's form, raised whenever keys are added.
inline constexpr uint64_t kJsonSchemaVersion = 3;

// Opens a file's JSON object: `{"schemaVersion": N, "file": "..."` (and
// "fileBytes" where the name needs them), for the keys that follow.
void AppendJsonFileHead(std::string& out, std::string_view path);

// Another pointer to a listed directory: where it is, in which directory, and how it is held.
struct OtherReach {
    uint64_t ifd = 0;       // the directory holding it
    uint64_t position = 0;  // its entry, or the next-IFD field
    ReachKind how = ReachKind::Pointer;
};

class JsonListingView final : public ListingView {
public:
    JsonListingView(OutputBuffer& out, bool hex) : out_(out), hex_(hex) {}

    // Whether the document ends its line: not inside a JSON array of files.
    void EndLine(bool lineEnd) { lineEnd_ = lineEnd; }

    // Only the entries of these tags are written, in rows and entries; null: every entry.
    void OnlyTags(const TagSelection* tags) { tags_ = tags; }

    // The document whose listings this view writes; set before it lists.
    void Attach(const TiffDocument& document) { document_ = &document; }

    // What the next listing makes: the object of a page, or of a directory.
    // Listings that were not expected (the first page listed by the opening,
    // when another page is asked for) write nothing.
    void ExpectPage(int page);
    // `alsoReached`: the other pointers that reach the directory (a SubIFD's
    // next-IFD offset naming the next member of its array, a second page's
    // pointer to it), said in the directory's object.
    void ExpectDirectory(const DirectoryStep& step, std::vector<OtherReach> alsoReached = {});

    // After a listing: `, "entries": [...]` with every entry's name in a
    // directory of `kind`, its values and their meaning.
    void WriteEntries(ByteSource& file, const TiffLayout& layout, uint64_t ifd, DirectoryKind kind);
    // After the listing of a GPS directory: `, "latitude": ..., "longitude":
    // ..., "altitude": ...` in decimal degrees and metres, each null when
    // the directory does not give it with its reference.
    void WriteGpsPosition(ByteSource& file, const TiffLayout& layout, uint64_t ifd);
    // After a listing: `, "subIfds": [` ... `]`, holding directory objects and
    // the directories that are not listed.
    void BeginSubIfds();
    // A pointer whose directory is not listed there: beyond the file, a loop,
    // past the bound, or listed already under page `listedOnPage`.
    void WriteUnlistedDirectory(const DirectoryReach& reach, int32_t listedOnPage);
    void EndSubIfds();
    // Closes the page or directory object.
    void EndObject();
    // Closes the document (writing its start if no page was listed).
    void EndDocument();

    // ListingView.
    bool HexMode() const override { return hex_; }
    void BeginRows(const ListingFacts& facts) override;
    void AddRow(const ListingRow& row) override;
    bool TakesTagCells() const override { return true; }
    void AddTagCells(const TagRowCells& cells, const TiffEntry& entry, uint64_t position) override;
    void EndRows() override;
    void SetStatusText(StatusText which, const std::string& text) override {
        status_.at(static_cast<std::size_t>(which)) = text;
    }
    void SetPageButton(PageButton button, bool enabled) override { (button == PageButton::Next ? next_ : previous_) = enabled; }

private:
    enum class Expecting { Nothing, Page, Directory };

    void WriteDocumentStart();
    void Separate();  // ", " before every member of an array but its first

    // The kind of the directory being listed.
    DirectoryKind ListedKind() const { return expecting_ == Expecting::Directory ? KindOfPointer(step_.tag) : DirectoryKind::Page; }

    const TiffDocument* document_ = nullptr;
    const TagSelection* tags_ = nullptr;
    OutputBuffer& out_;
    bool hex_;
    Expecting expecting_ = Expecting::Nothing;
    int page_ = 0;
    DirectoryStep step_;
    std::vector<OtherReach> alsoReached_;
    bool started_ = false;
    bool lineEnd_ = true;
    bool firstRow_ = true;
    std::string scratch_;  // a piece of output made before it is put out
    std::vector<bool> firstInArray_;  // the arrays open: pages, then subIfds within
    std::array<std::string, kStatusTextCount> status_{kStartStatusTexts[0], kStartStatusTexts[1], kStartStatusTexts[2]};
    bool previous_ = false;  // the page buttons are enabled
    bool next_ = false;
    EntryValueList values_;
};

}  // namespace brellix::cli
