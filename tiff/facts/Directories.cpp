#include "tiff/facts/Directories.h"

#include "tiff/facts/EntryValues.h"
#include "tiff/facts/FieldType.h"
#include "tiff/facts/IfdReader.h"

namespace brellix {

bool PointsToDirectories(const TiffEntry& entry, const TiffLayout& layout) {
    const bool offsetType = entry.FieldType == kTypeLong || entry.FieldType == kTypeIfd ||
                            (layout.IsBig() && (entry.FieldType == kTypeLong8 || entry.FieldType == kTypeIfd8));
    if (!offsetType || entry.Count == 0) return false;
    if (entry.FieldType == kTypeIfd || entry.FieldType == kTypeIfd8) return true;
    return entry.Tag == kTagSubIfds || entry.Tag == kTagExifIfd || entry.Tag == kTagGpsIfd ||
           entry.Tag == kTagInteroperabilityIfd;
}

std::vector<uint64_t> DirectoryOffsets(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry,
                                       uint64_t entryPosition) {
    if (!PointsToDirectories(entry, layout)) return {};
    EntryValueList values;
    ReadEntryValues(file, layout, entry, entryPosition, values);
    if (values.kind != ValueKind::Unsigned) return {};
    return values.numbers;
}

std::string DirectoryName(uint16_t tag, uint64_t index, uint64_t offsets) {
    switch (tag) {
        case kTagExifIfd: return "Exif IFD";
        case kTagGpsIfd: return "GPS IFD";
        case kTagInteroperabilityIfd: return "Interoperability IFD";
        case kTagSubIfds: return offsets > 1 ? "SubIFD " + std::to_string(index + 1) : "SubIFD";
        default: return "IFD of tag " + std::to_string(tag);
    }
}

bool FollowDirectoryPath(ByteSource& file, const TiffLayout& layout, uint64_t ifd, const DirectoryPath& path) {
    for (const DirectoryStep& step : path) {
        const auto entry = ReadEntryOf(file, layout, ifd, step.entryPosition);
        if (!entry || entry->Tag != step.tag) return false;
        const auto offsets = DirectoryOffsets(file, layout, *entry, step.entryPosition);
        if (step.index >= offsets.size() || offsets[step.index] != step.offset) return false;
        ifd = step.offset;
    }
    return true;
}

}  // namespace brellix
