#pragma once
// The rule groups of an image (a page or a SubIFD), each in its own file,
// over the directory's entries and what its fields say.

#include <cstddef>

#include "tiff/facts/check/rules/ImageFacts.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {

// One image being checked: its directory, its first entry of each tag, what its fields say.
struct ImageUnderCheck {
    Context& c;
    std::size_t d;
    const DirectoryTags& tags;
    const ImageFacts& im;

    uint64_t Offset() const { return c.Offset(d); }
    template <typename Message>
    void Report(Phase phase, uint64_t item, const char* code, Severity severity, uint64_t pos,
                std::optional<uint16_t> tag, Message&& message, const char* rule, const char* more) const {
        c.Report(d, phase, item, code, severity, pos, tag, std::forward<Message>(message), rule, more);
    }
    // A finding about an entry: at its first byte, in its place among the entries.
    void ReportEntry(const TagSlot& slot, const char* code, Severity severity, const std::string& message,
                     const char* rule, const char* more) const {
        Report(Phase::Image, slot.number, code, severity, slot.position, slot.entry.Tag, message, rule, more);
    }
};

// How the image's data is laid out, by the fields that describe it.
enum class DataLayout { Strips, Tiles, JpegOnly };

// The fields each kind of image requires, and whether its fields make sense
// (sizes, rows per strip, resolution, masks, clipping paths).
void CheckImageFields(const ImageUnderCheck& image, DataLayout layout);
// The samples: how many values each per-sample field holds, the depths and
// formats readers decode, the colour map, subsampling and predictor.
void CheckSamples(const ImageUnderCheck& image);
// Where the strips or tiles lie, how many there are, and their sizes.
void CheckStrips(const ImageUnderCheck& image);
void CheckTiles(const ImageUnderCheck& image);
// Old-style JPEG (Compression 6) and the JPEG interchange data of thumbnails.
void CheckJpegData(const ImageUnderCheck& image, DataLayout layout);

}  // namespace brellix::check
