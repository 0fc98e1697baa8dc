// The structure check of JPEG interchange data: an Exif thumbnail's, and
// old-style JPEG images (Compression 6), which TIFF Technical Note 2
// replaced: deprecated, in need of JPEGProc, and of JPEG data and tables that
// lie in the file.
#include <algorithm>

#include "tiff/facts/check/rules/ImageRules.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::check {
namespace {

constexpr const char* kOldJpegRule = "TIFF 6.0, p. 104";

// JPEGInterchangeFormat's data, which must lie in the file.
void CheckInterchangeData(const ImageUnderCheck& image, const char* rule) {
    const TagSlot* format = image.tags.Find(tag::kJPEGInterchangeFormat);
    const auto at = FirstInteger(image.c, format);
    const auto bytes = FirstInteger(image.c, image.tags.Find(tag::kJPEGInterchangeFormatLength));
    const uint64_t size = image.c.size;
    if (!at || (bytes ? *at <= size && *bytes <= size - *at : *at < size)) return;
    image.ReportEntry(*format, "jpeg-beyond-eof", Severity::Error,
                      EntryName(format->number, tag::kJPEGInterchangeFormat) + ": the JPEG data (" +
                          (bytes ? GroupedNumber(*bytes) + " bytes at " : std::string("at ")) + GroupedNumber(*at) +
                          ") reaches beyond the end of the file (" + GroupedNumber(size) + " bytes)",
                      rule, "JPEG data beyond the end of the file");
}

// Old JPEG's tables: each offset names a table that lies in the file (a
// quantization table of 64 bytes, a Huffman table of at least 16).
void CheckTables(const ImageUnderCheck& image) {
    for (const auto& [tag, least] : {std::pair{tag::kJPEGQTables, uint64_t{64}}, std::pair{tag::kJPEGDCTables, uint64_t{16}},
                                     std::pair{tag::kJPEGACTables, uint64_t{16}}}) {
        const TagSlot* slot = image.tags.Find(tag);
        if (!slot) continue;
        std::vector<uint64_t> offsets;
        if (!ReadIntegers(image.c, *slot, 0, std::min<uint64_t>(slot->entry.Count, 64), offsets)) continue;
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            if (offsets[k] <= image.c.size && least <= image.c.size - offsets[k]) continue;
            image.ReportEntry(*slot, "jpeg-beyond-eof", Severity::Error,
                              EntryName(slot->number, tag) + ": table " + std::to_string(k) + " at " +
                                  GroupedNumber(offsets[k]) + " reaches beyond the end of the file (" +
                                  GroupedNumber(image.c.size) + " bytes)",
                              kOldJpegRule, "JPEG data beyond the end of the file");
            break;
        }
    }
}

void CheckOldJpeg(const ImageUnderCheck& image) {
    const DirectoryTags& tags = image.tags;
    const TagSlot* compression = tags.Find(tag::kCompression);
    image.ReportEntry(*compression, "ojpeg-deprecated", Severity::Warning,
                      EntryName(compression->number, tag::kCompression) +
                          ": Compression 6, old-style JPEG, which TIFF Technical Note 2 replaced with 7; readers "
                          "decode it in part, guessing what it leaves unsaid",
                      "TIFF Technical Note 2", "old-style JPEG images");
    if (!tags.Has(tag::kJPEGProc))
        image.Report(Phase::Image, 0, "ojpeg-field-missing", Severity::Error, image.Offset(), tag::kJPEGProc,
                     IfdName(image.Offset()) +
                         " is old-style JPEG with no JPEGProc (tag 512), which says how its data is coded; "
                         "readers refuse it",
                     kOldJpegRule, "old-style JPEG fields missing");
    const bool tables = tags.Has(tag::kJPEGQTables);
    if (!tags.Has(tag::kJPEGInterchangeFormat) && !tables)
        image.Report(Phase::Image, 0, "ojpeg-field-missing", Severity::Error, image.Offset(), tag::kJPEGQTables,
                     IfdName(image.Offset()) +
                         " is old-style JPEG with neither JPEG interchange data (tag 513) nor quantization tables "
                         "(tag 519), so its strips cannot be decoded",
                     kOldJpegRule, "old-style JPEG fields missing");
    CheckInterchangeData(image, kOldJpegRule);
    CheckTables(image);
}

}  // namespace

void CheckJpegData(const ImageUnderCheck& image, DataLayout layout) {
    if (image.im.compression == 6 && image.tags.Has(tag::kCompression)) CheckOldJpeg(image);
    else if (layout == DataLayout::JpegOnly) CheckInterchangeData(image, "Exif 2.32, 4.6.5");
}

}  // namespace brellix::check
