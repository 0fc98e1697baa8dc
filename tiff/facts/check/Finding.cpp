#include "tiff/facts/check/Finding.h"

#include <algorithm>
#include <array>

namespace brellix {
namespace {

// The codes, in the order a file is read: header, directories, entries,
// values, the image and its data, Exif and GPS, and the check's own limits;
// then the data check's, which decodes the strips and tiles.
constexpr std::array<std::string_view, 57> kCodes = {
    "header-bad",          "bigtiff-header-bad",   "no-ifd",
    "ifd-beyond-eof",      "ifd-odd-offset",       "ifd-overlaps-header",
    "ifd-overlap",         "ifd-truncated",        "zero-entries",
    "next-ifd-beyond-eof", "ifd-loop",             "ifd-shared",
    "entries-unsorted",    "duplicate-tag",        "unknown-type",
    "value-beyond-eof",    "value-odd-offset",     "value-overlap",
    "ascii-no-nul",        "ascii-non-7bit",       "tag-wrong-type",
    "tag-wrong-count",     "bad-enum",             "datetime-format",
    "rational-zero-denominator", "tag-wrong-ifd",  "required-tag-missing",
    "strips-and-tiles-mixed", "strip-count-mismatch", "strip-beyond-eof",
    "strip-overlaps-ifd",  "strip-size-short",     "tile-size-not-multiple-of-16",
    "tile-count-mismatch", "tile-beyond-eof",      "tile-overlaps-ifd",
    "tile-size-short",     "jpeg-beyond-eof",      "bits-per-sample-count",
    "spp-photometric-mismatch", "colormap-count",  "subifd-beyond-eof",
    "exif-ifd-beyond-eof", "exif-pointer-wrong-type", "exif-required-missing",
    "check-limit",
    // Image data and JPEG data over other bytes, and bytes claimed again.
    "strip-overlap",       "tile-overlap",         "strip-shared",
    "tile-shared",         "jpeg-overlap",
    // The data check's.
    "data-decode-failed",  "data-short",           "data-long",
    "jpeg-tables-missing", "predictor-mismatch",   "compression-unsupported",
};

}  // namespace

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Info: return "info";
    }
    return "error";
}

std::span<const std::string_view> FindingCodes() { return kCodes; }

std::optional<std::size_t> FindingCodeIndex(std::string_view code) {
    const auto at = std::find(kCodes.begin(), kCodes.end(), code);
    if (at == kCodes.end()) return std::nullopt;
    return static_cast<std::size_t>(at - kCodes.begin());
}

}  // namespace brellix
