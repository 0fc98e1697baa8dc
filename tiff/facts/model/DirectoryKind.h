#pragma once
// What kind of directory an IFD is, by the way the file reaches it: the tags
// of a directory are named and checked by its kind.

#include <cstdint>

namespace brellix {

enum class DirectoryKind : uint8_t {
    Page,     // an IFD of the page chain
    SubIfd,   // a child image of a page (SubIFDs, tag 330), or one chained after it
    Exif,     // the Exif IFD (tag 34665)
    Gps,      // the GPS IFD (tag 34853)
    Interop,  // the Interoperability IFD (tag 40965)
    Other,    // reached through an entry of type IFD or IFD8 of another tag
};

// The kind's name in the lister's JSON: "Page", "SubIFD", "Exif", "GPS", "Interop", "IFD".
constexpr const char* DirectoryKindName(DirectoryKind kind) {
    switch (kind) {
        case DirectoryKind::Page: return "Page";
        case DirectoryKind::SubIfd: return "SubIFD";
        case DirectoryKind::Exif: return "Exif";
        case DirectoryKind::Gps: return "GPS";
        case DirectoryKind::Interop: return "Interop";
        case DirectoryKind::Other: return "IFD";
    }
    return "IFD";
}

// The kind of the directory a pointer entry of `tag` leads to (defined with
// the tag tables' numbers, which make-tag-tables writes after reading this header).
DirectoryKind KindOfPointer(uint16_t tag);

// True for the tags of SubIFDs and of the Exif, GPS and Interoperability IFDs,
// which point to directories whatever their type.
inline bool IsPointerTag(uint16_t tag) { return KindOfPointer(tag) != DirectoryKind::Other; }

// True for the directories Exif defines: the Exif, GPS and Interoperability IFDs.
constexpr bool IsExifKind(DirectoryKind kind) {
    return kind == DirectoryKind::Exif || kind == DirectoryKind::Gps || kind == DirectoryKind::Interop;
}

}  // namespace brellix
