#pragma once
// A TIFF or BigTIFF file as the library reads it, once, when it is opened:
// its pages, every directory reached from them (SubIFDs and the IFDs chained
// after them, the Exif, GPS and Interoperability IFDs, entries of type IFD),
// each with its kind, offset and the way there, and their entries with
// position, tag, name, type, count, value position, values and meaning.
//
// A File and every object taken from it share one reading of the file and
// stay valid as long as any of them is kept; they may be used from several
// threads at once. Values and meanings are read from the file when they are
// asked for.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brellix/ByteMap.h"
#include "brellix/Check.h"
#include "brellix/Export.h"
#include "brellix/Source.h"
#include "brellix/Values.h"

namespace brellix::api {

namespace detail {
struct FileData;
struct Access;
}  // namespace detail

enum class Format : uint8_t { Tiff, BigTiff };
// "TIFF", "BigTIFF".
BRELLIX_API const char* name(Format format) noexcept;

// Why the chain of pages ended.
enum class ChainEnd : uint8_t {
    End,         // a next offset of 0
    Loop,        // a next offset already in the chain
    Limit,       // the bound of 10,000,000 pages against hostile files
    Outside,     // a next offset beyond the end of the file
    Unreadable,  // an entry count or a next offset reaching past the end of the file
};
// "end", "loop", "limit", "outside", "unreadable".
BRELLIX_API const char* name(ChainEnd end) noexcept;

enum class DirectoryKind : uint8_t {
    Page,     // an IFD of the page chain
    SubIfd,   // a child image of a page (SubIFDs, tag 330), or an IFD chained after one
    Exif,     // the Exif IFD (tag 34665)
    Gps,      // the GPS IFD (tag 34853)
    Interop,  // the Interoperability IFD (tag 40965)
    Other,    // reached through an entry of type IFD or IFD8 of another tag
};
// "Page", "SubIFD", "Exif", "GPS", "Interop", "IFD".
BRELLIX_API const char* name(DirectoryKind kind) noexcept;

// One step from a directory to one it points to: the pointer entry (where it
// begins, and its tag), which of the entry's offsets, the offset reached and
// its kind, and how many next-IFD offsets were followed after the one the
// entry holds (0 for the directory it names itself).
struct Step {
    uint64_t entryPosition = 0;
    uint16_t tag = 0;
    uint64_t index = 0;
    uint64_t offset = 0;
    DirectoryKind kind = DirectoryKind::Page;
    uint32_t chain = 0;
    bool operator==(const Step&) const = default;
};

// How a pointer is held: in an entry, or in a next-IFD field.
enum class ReachKind : uint8_t { Pointer, Next };
// "pointer", "next".
BRELLIX_API const char* name(ReachKind kind) noexcept;

// Another pointer that reaches a directory listed elsewhere: the directory
// holding it, and where the entry or next-IFD field begins.
struct Reach {
    uint64_t ifd = 0;
    uint64_t position = 0;
    ReachKind by = ReachKind::Pointer;
    bool operator==(const Reach&) const = default;
};

// A GPS directory's position in numbers, each only with its reference tag:
// latitude and longitude in decimal degrees (south and west negative),
// altitude in metres (below sea level negative).
struct GpsPosition {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> altitude;
};

class Directory;

class BRELLIX_API Entry {
public:
    // From 1, in its directory.
    uint64_t number() const;
    // Where its 12 bytes (20 in BigTIFF) begin.
    uint64_t position() const;
    uint16_t tag() const;
    // The tag's name in its directory's kind (tag 1 is GPSLatitudeRef in a
    // GPS directory, InteroperabilityIndex in an Interoperability one);
    // nothing for a number no table holds.
    std::optional<std::string_view> name() const;
    // The field type code, and its standard name ("SHORT"); nothing for a
    // code no standard names.
    uint16_t type() const;
    std::optional<std::string_view> typeName() const;
    uint64_t count() const;
    // Where the values are: inside the entry when they fit its value field,
    // otherwise the offset it holds.
    uint64_t valuePosition() const;
    // Every value, read from the file now.
    ValueList values() const;
    // What the values mean where they mean more than their numbers ("LZW",
    // "1/250 = 0.004", "0230", GPS coordinates, XMP, the GeoKey directory),
    // as UTF-8 text; nothing otherwise.
    std::optional<std::string> text() const;
    // The directory that holds it.
    Directory parent() const;

    bool operator==(const Entry& other) const;

private:
    Entry(std::shared_ptr<const detail::FileData> file, uint32_t directory, uint64_t index);
    std::shared_ptr<const detail::FileData> file_;
    uint32_t directory_ = 0;
    uint64_t index_ = 0;
    friend struct detail::Access;
};

// A pointer a directory holds to another directory, listed there or not.
class BRELLIX_API DirectoryPointer {
public:
    Step step() const;
    // What became of it: "" when it lists the directory, otherwise why it
    // does not: "outside the file", "loop", "limit" (the bound of 255
    // directories under one page), "shared" (listed before another way).
    std::string_view error() const;
    // For a shared directory, the page it is listed under (from 1); else 0.
    int32_t listedOnPage() const;
    // The directory it reaches, listed here or elsewhere; nothing beyond the
    // file or past the bound.
    std::optional<Directory> target() const;

private:
    DirectoryPointer(std::shared_ptr<const detail::FileData> file, uint32_t reach);
    std::shared_ptr<const detail::FileData> file_;
    uint32_t reach_ = 0;
    friend struct detail::Access;
};

class BRELLIX_API Directory {
public:
    DirectoryKind kind() const;
    uint64_t offset() const;
    // The page it is listed under, from 1 (its own number for a page).
    int32_t page() const;
    // The directory whose entry lists it; nothing for a page.
    std::optional<Directory> parent() const;
    // The last step of the way here (nothing for a page), and every step from its page.
    std::optional<Step> step() const;
    std::vector<Step> path() const;
    // The other pointers that reach it.
    std::vector<Reach> alsoReached() const;

    // What its entry count says; nothing when the count itself lies beyond the file.
    std::optional<uint64_t> declaredCount() const;
    // Every entry its count claims lies in the file.
    bool complete() const;
    // The entries that lie in the file, in file order.
    std::size_t entryCount() const;
    Entry entry(std::size_t index) const;
    std::vector<Entry> entries() const;
    // Its next-IFD offset; nothing when that field lies beyond the file.
    std::optional<uint64_t> nextOffset() const;

    // The pointers its entries hold (and, for a SubIFD, its next-IFD
    // offsets), in the order of its entries: what brellix-dump lists as
    // its "subIfds".
    std::vector<DirectoryPointer> pointers() const;
    // For a GPS directory, its position; all nothing for other kinds.
    GpsPosition gps() const;

    bool operator==(const Directory& other) const;

private:
    Directory(std::shared_ptr<const detail::FileData> file, uint32_t index);
    std::shared_ptr<const detail::FileData> file_;
    uint32_t index_ = 0;
    friend struct detail::Access;
};

class BRELLIX_API File {
public:
    // Opens a file and reads its structure; throws Error: not-tiff, cut-short
    // (a TIFF header whose first IFD lies beyond the end), changed (it shrank
    // while it was read), and for a path those of Source::fromPath.
    static File open(const std::string& path);
    static File open(const Source& source);
    static File openBytes(std::vector<uint8_t> bytes);

    // The source's name: the path it was opened by.
    const std::string& file() const;
    uint64_t size() const;
    Format format() const;
    bool bigEndian() const;
    // The byte order in words: "Intel / Little-endian (IBM)" or "Motorola / Big-endian (Mac)".
    std::string_view byteOrder() const;

    std::size_t pageCount() const;
    std::span<const uint64_t> pageOffsets() const;
    ChainEnd chainEnd() const;
    // Page n, from 1; throws std::out_of_range past the last.
    Directory page(std::size_t n) const;
    std::vector<Directory> pages() const;
    // Every directory once: each page, then the directories first reached
    // under it, depth first.
    std::size_t directoryCount() const;
    Directory directory(std::size_t index) const;
    std::vector<Directory> directories() const;

    // The structure check over this reading of the file.
    CheckResult check(const CheckOptions& options = {}) const;
    // The byte map.
    ByteMap map() const;

private:
    explicit File(std::shared_ptr<detail::FileData> data);
    std::shared_ptr<detail::FileData> data_;
    friend struct detail::Access;
};

}  // namespace brellix::api
