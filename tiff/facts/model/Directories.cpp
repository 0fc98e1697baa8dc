#include "tiff/facts/model/Directories.h"

#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {

DirectoryKind KindOfPointer(uint16_t tag) {
    switch (tag) {
        case tag::kSubIFDs: return DirectoryKind::SubIfd;
        case tag::kExifOffset: return DirectoryKind::Exif;
        case tag::kGPSInfo: return DirectoryKind::Gps;
        case exif_tag::kInteropOffset: return DirectoryKind::Interop;
        default: return DirectoryKind::Other;
    }
}

bool IsOffsetType(uint16_t fieldType, const TiffLayout& layout) {
    return fieldType == kTypeLong || fieldType == kTypeIfd ||
           (layout.IsBig() && (fieldType == kTypeLong8 || fieldType == kTypeIfd8));
}

bool PointsToDirectories(const TiffEntry& entry, const TiffLayout& layout) {
    if (!IsOffsetType(entry.FieldType, layout) || entry.Count == 0) return false;
    if (entry.FieldType == kTypeIfd || entry.FieldType == kTypeIfd8) return true;
    return IsPointerTag(entry.Tag);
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
        case tag::kExifOffset: return "Exif IFD";
        case tag::kGPSInfo: return "GPS IFD";
        case exif_tag::kInteropOffset: return "Interoperability IFD";
        case tag::kSubIFDs: return offsets > 1 ? "SubIFD " + std::to_string(index + 1) : "SubIFD";
        default: return "IFD of tag " + std::to_string(tag);
    }
}

std::string DirectoryName(const DirectoryStep& step) {
    std::string name = DirectoryName(step.tag, step.index, step.offsets);
    if (step.chain > 0) name += ", next " + std::to_string(step.chain);
    return name;
}

bool FollowDirectoryPath(ByteSource& file, const TiffLayout& layout, uint64_t ifd, const DirectoryPath& path) {
    for (const DirectoryStep& step : path) {
        const auto entry = ReadEntryOf(file, layout, ifd, step.entryPosition);
        if (!entry || entry->Tag != step.tag) return false;
        const auto offsets = DirectoryOffsets(file, layout, *entry, step.entryPosition);
        if (step.index >= offsets.size()) return false;
        uint64_t reached = offsets[step.index];
        for (uint32_t k = 0; k < step.chain && reached != 0; ++k) reached = NextIfdOffset(file, layout, reached).value_or(0);
        if (reached == 0 || reached != step.offset) return false;
        ifd = step.offset;
    }
    return true;
}

}  // namespace brellix
