#pragma once
// The values of one IFD's entries, read by tag when a meaning asks for them
// (a GPS coordinate's reference, the GeoKey directory's parameters).

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"
#include "tiff/facts/names/ValueMeaning.h"

namespace brellix {

class IfdValues final : public DirectoryValues {
public:
    IfdValues(ByteSource& file, const TiffLayout& layout, uint64_t ifd) : file_(file), layout_(layout), ifd_(ifd) {}

    // The values of the IFD's first entry with this tag, or null; read once.
    const EntryValueList* ValuesOf(uint16_t tag) override;

private:
    ByteSource& file_;
    TiffLayout layout_;
    uint64_t ifd_;
    std::optional<std::map<uint16_t, ListedEntry>> entries_;  // the first of each tag, once asked for
    std::map<uint16_t, EntryValueList> read_;
};

}  // namespace brellix
