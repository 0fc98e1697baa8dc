#pragma once
// What an entry's values mean, in words and numbers a person reads: named
// values, rationals as fractions and decimals, versions, comments, GPS
// coordinates and times, XMP, the GeoKey directory. For the entry window and
// the lister's JSON "text".

#include <cstdint>
#include <optional>
#include <string>

#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// What a directory's other entries hold, for meanings that need them: a GPS
// coordinate's reference, the GeoKey directory's double and text parameters.
class DirectoryValues {
public:
    virtual ~DirectoryValues() = default;
    // The decoded values of the directory's entry with this tag, or null when
    // the directory has none. The list must stay valid until the next call.
    virtual const EntryValueList* ValuesOf(uint16_t tag) = 0;
};

// The values' meaning as UTF-8 text (several lines for the GeoKey directory;
// control characters other than newline and tab as "\xNN"), or nothing when
// the numbers say all there is: plain integers, signed numbers, reals and
// ASCII text, which EntryValueText writes, and UNDEFINED bytes of no known
// meaning. A value that does not fit its tag (a wrong type or count, a
// missing companion entry, a GeoKey that points outside its parameters) is
// said in the text, never guessed at. The file's layout gives the byte order
// of Unicode comments.
std::optional<std::string> ValueMeaning(const TiffLayout& layout, DirectoryKind kind, const TiffEntry& entry,
                                        const EntryValueList& values, DirectoryValues& others);

}  // namespace brellix
