#include "tiff/facts/check/Finding.h"

#include <algorithm>
#include <array>

namespace brellix {
namespace {

struct CodeInfo {
    std::string_view code;
    std::string_view hint;  // one short sentence on what would mend it
};

// The codes, in the order a file is read: header, directories, entries,
// values, the image and its data, Exif and GPS, and the check's own limits;
// image data over other bytes, and bytes claimed again; then the data check's,
// which decodes the strips and tiles. Codes are only ever added.
constexpr CodeInfo kCatalogue[] = {
    {"header-bad",
     "The file is not TIFF: check that the right file was given, or convert it to TIFF."},
    {"bigtiff-header-bad",
     "Rewrite the file with tiffcp -8, which writes a sound BigTIFF header."},
    {"no-ifd",
     "The file holds no image: write it again from its source."},
    {"ifd-beyond-eof",
     "The file is cut short: copy it again from its source."},
    {"ifd-odd-offset",
     "Rewrite the file with tiffcp, which puts every IFD on a word boundary."},
    {"ifd-overlaps-header",
     "Rewrite the file with tiffcp, which lays out the directories anew."},
    {"ifd-overlap",
     "Rewrite the file with tiffcp, which lays out the directories anew."},
    {"ifd-truncated",
     "The file is cut short: copy it again from its source."},
    {"zero-entries",
     "Leave the empty IFD out of the chain, or rewrite the file with tiffcp."},
    {"next-ifd-beyond-eof",
     "Set the next-IFD offset to 0 if no page follows; otherwise the file is cut short and must be copied again."},
    {"ifd-loop",
     "Set the offset that leads back to 0, or rewrite the file with tiffcp, which writes each directory once."},
    {"ifd-shared",
     "No mend is needed if the sharing is meant; tiffcp writes each page's directories on their own."},
    {"entries-unsorted",
     "Rewrite the file with tiffcp, which sorts the entries."},
    {"duplicate-tag",
     "Remove the repeated entry, or rewrite the file with tiffcp, which keeps one of them."},
    {"unknown-type",
     "Give the entry a type the standards define, or remove it; readers skip it."},
    {"value-beyond-eof",
     "The file is cut short or the offset is wrong: copy the file again, or remove the entry."},
    {"value-odd-offset",
     "Rewrite the file with tiffcp, which puts values on word boundaries."},
    {"value-overlap",
     "Rewrite the file with tiffcp, which gives each value bytes of its own."},
    {"ascii-no-nul",
     "End the text with a NUL byte, as tiffset writes it."},
    {"ascii-non-7bit",
     "Write the text in 7-bit ASCII, or keep text beyond ASCII in an XMP packet."},
    {"tag-wrong-type",
     "Write the tag with one of the types it is defined with (tiffset -s writes the standard type)."},
    {"tag-wrong-count",
     "Write the tag with as many values as it is defined with."},
    {"bad-enum",
     "Write one of the values the standard defines for the tag."},
    {"datetime-format",
     "Write the date as YYYY:MM:DD HH:MM:SS, for example with exiftool -DateTime=."},
    {"rational-zero-denominator",
     "Write the fraction with a denominator other than 0."},
    {"tag-wrong-ifd",
     "Move the tag to the directory it belongs in; exiftool writes Exif tags to the Exif IFD."},
    {"required-tag-missing",
     "Add the missing field (tiffset -s TAG VALUE), or rewrite the file with a writer that records it."},
    {"strips-and-tiles-mixed",
     "Remove the fields that do not describe the image data, or rewrite the file with tiffcp."},
    {"strip-count-mismatch",
     "Make StripOffsets, StripByteCounts and RowsPerStrip agree, or rewrite the file with tiffcp."},
    {"strip-beyond-eof",
     "The file is cut short: copy it again from its source."},
    {"strip-overlaps-ifd",
     "Rewrite the file with tiffcp, which lays out the strips anew."},
    {"strip-size-short",
     "The strip is cut short: write the image again from its source."},
    {"tile-size-not-multiple-of-16",
     "Rewrite the file with tiffcp -t -w 256 -l 256, whose tiles are multiples of 16."},
    {"tile-count-mismatch",
     "Make TileOffsets, TileByteCounts and the tile size agree, or rewrite the file with tiffcp."},
    {"tile-beyond-eof",
     "The file is cut short: copy it again from its source."},
    {"tile-overlaps-ifd",
     "Rewrite the file with tiffcp, which lays out the tiles anew."},
    {"tile-size-short",
     "The tile is cut short: write the image again from its source."},
    {"jpeg-beyond-eof",
     "The JPEG data is cut short: copy the file again, or remove the thumbnail (exiftool -ThumbnailImage=)."},
    {"bits-per-sample-count",
     "Write one BitsPerSample value for each sample, as SamplesPerPixel says."},
    {"spp-photometric-mismatch",
     "Make SamplesPerPixel match the photometric interpretation, with the extra samples declared in ExtraSamples."},
    {"colormap-count",
     "Write a ColorMap of 3 x 2^BitsPerSample values."},
    {"subifd-beyond-eof",
     "Correct or remove the SubIFDs entry; the file may be cut short."},
    {"exif-ifd-beyond-eof",
     "Correct or remove the pointer; exiftool writes the Exif directories anew."},
    {"exif-pointer-wrong-type",
     "Write the pointer as one LONG, as exiftool writes it."},
    {"exif-required-missing",
     "Add the tag Exif requires, for example exiftool -ExifVersion=0232."},
    {"check-limit",
     "This says nothing wrong of the file: check what lies beyond the bound with another tool."},
    {"strip-overlap",
     "Rewrite the file with tiffcp, which gives each strip bytes of its own."},
    {"tile-overlap",
     "Rewrite the file with tiffcp, which gives each tile bytes of its own."},
    {"strip-shared",
     "No mend is needed if the sharing is meant; tiffcp writes each strip on its own."},
    {"tile-shared",
     "No mend is needed if the sharing is meant; tiffcp writes each tile on its own."},
    {"jpeg-overlap",
     "Rewrite the file with tiffcp, or remove the JPEG data's entries."},
    {"per-sample-count",
     "Write one value for each sample, as SamplesPerPixel says."},
    {"bits-per-sample-bad",
     "Write the bit depth the samples have: 1 to 64, floats of 16, 24, 32 or 64, JPEG of 8 or 12."},
    {"image-size-zero",
     "Write the image's true width and length; an image of no pixels cannot be read."},
    {"rows-per-strip-zero",
     "Write RowsPerStrip of at least 1, or leave it out for one strip of the whole image."},
    {"resolution-bad",
     "Write the resolution the image was made at, for example tiffset -s 282 300."},
    {"mask-not-flagged",
     "Set bit 2 (4) of NewSubfileType on the transparency mask."},
    {"clippath-units-missing",
     "Add XClipPathUnits (tag 344) with the clipping path's scale."},
    {"predictor-sample-format",
     "Write Predictor 3 for floating point and 2 for integers, or rewrite the file with tiffcp."},
    {"ycbcr-subsampling-bad",
     "Write YCbCrSubSampling of 1, 2 or 4 each way, or convert the image to RGB."},
    {"not-baseline",
     "Rewrite the file with baseline fields (tiffcp -c none, 8 bits per sample) where a reader needs baseline TIFF."},
    {"block-absent",
     "Write every strip or tile (gdal_translate without SPARSE_OK) so that every reader can read it."},
    {"block-byte-count-zero",
     "Write the strip's or tile's true byte count, or write the image again from its source."},
    {"strip-size-long",
     "No mend is needed; rewrite the file with tiffcp to drop the bytes no row uses."},
    {"ojpeg-deprecated",
     "Recompress the image with tiffcp -c jpeg, which writes JPEG as TIFF Technical Note 2 has it."},
    {"ojpeg-field-missing",
     "Recompress the image from its source with tiffcp -c jpeg; old-style JPEG cannot be mended reliably."},
    {"count-zero",
     "Write the entry with its values, or remove it; an entry of no values is none."},
    {"subifd-offset-zero",
     "Remove the offset of 0 from SubIFDs, or rewrite the file with tiffcp."},
    {"subifd-not-ifd",
     "Correct the SubIFDs offset to a directory, or remove it."},
    {"data-decode-failed",
     "The compressed data is damaged: write the image again from its source."},
    {"data-short",
     "The strip or tile gives fewer bytes than its rows need: write the image again from its source."},
    {"data-long",
     "The strip or tile holds more than its rows: check RowsPerStrip, ImageLength and BitsPerSample."},
    {"jpeg-tables-missing",
     "Write the JPEGTables the strips refer to, or recompress the image with tiffcp -c jpeg."},
    {"predictor-mismatch",
     "Set Predictor to the one the data was written with: 2 for integers, 3 for floating point."},
    {"compression-unsupported",
     "Read the file with a program that has this codec, or convert it with one."},
    {"geotiff-keys-header",
     "Write the GeoKey directory again with GDAL (gdal_translate), whose header is version 1, revision 1.0 or 1.1."},
    {"geotiff-keys-count",
     "Make the number of keys in the GeoKey directory's header match its keys, or write the georeference again with GDAL."},
    {"geotiff-keys-unsorted",
     "Write the georeference again with GDAL (gdal_translate), which sorts the keys and writes each once."},
    {"geotiff-key-location",
     "Give the key location 0, 34735, 34736 or 34737, or write the georeference again with GDAL."},
    {"geotiff-key-count",
     "Make the key's count and offset lie inside the tag that holds its value, or write the georeference again with GDAL."},
    {"geotiff-ascii-pipe",
     "End each key's text in GeoAsciiParams with '|' and count the '|' in the key's count."},
    {"geotiff-pixel-scale",
     "Write the pixel's size on the ground as ModelPixelScale's X, Y and Z, none of X and Y 0 (gdal_edit.py -a_ullr)."},
    {"geotiff-tiepoint-count",
     "Write six values for each tiepoint (I, J, K, X, Y, Z)."},
    {"geotiff-transformation-count",
     "Write ModelTransformation as the 16 values of a 4 x 4 matrix, or the georeference as tiepoint and pixel scale."},
    {"exif-version-bad",
     "Write the version as four digits, for example exiftool -ExifVersion=0232."},
    {"gps-ref-bad",
     "Write the reference the coordinate was taken with: N or S, E or W, 0 above or 1 below sea level (exiftool -GPSLatitudeRef=N)."},
    {"gps-differential-bad",
     "Write GPSDifferential as 0 (no correction) or 1 (differential correction)."},
    {"gps-coordinate-range",
     "Write the coordinate as degrees, minutes below 60 and seconds below 60, within 90 or 180 degrees (exiftool -GPSLatitude=)."},
    {"icc-size-mismatch",
     "Embed the whole profile again, for example with convert -profile FILE.icc, so that its size matches the entry."},
    {"icc-profile-bad",
     "Embed a sound ICC profile again (convert -profile FILE.icc), or remove the damaged one (convert +profile icc)."},
    {"xmp-not-well-formed",
     "Write the XMP again with exiftool, for example exiftool -tagsfromfile @ -xmp:all -o new.tif."},
    {"xmp-root-bad",
     "Wrap the packet's rdf:RDF in an x:xmpmeta element, as exiftool writes XMP."},
    {"iptc-record-bad",
     "Write the IPTC data again with exiftool (exiftool -tagsfromfile @ -iptc:all), or remove it (exiftool -iptc:all=)."},
    {"dng-required-missing",
     "Add the tag DNG requires, for example with exiftool -UniqueCameraModel=, or convert the raw file again with Adobe DNG Converter."},
    {"tiff-ep-required-missing",
     "Write the field TIFF/EP requires, for example with exiftool or tiffset, or convert the file with the camera maker's software."},
    {"tiff-ep-value-bad",
     "Write the image again uncompressed or as JPEG, in grey, RGB, YCbCr or raw sensor data, as TIFF/EP allows."},
    {"cog-not-tiled",
     "Write the file again with gdal_translate -of COG, which tiles every image."},
    {"cog-no-overviews",
     "Add overviews with gdal_translate -of COG (or gdaladdo before it), so that readers can show the image whole."},
    {"cog-ifd-not-first",
     "Write the file again with gdal_translate -of COG, which puts the IFDs at the start of the file."},
    {"cog-overview-larger",
     "Write the overviews again from the largest to the smallest, with gdal_translate -of COG."},
    {"cog-ifd-order",
     "Write the file again with gdal_translate -of COG, which puts the overviews' IFDs after the full-resolution one."},
    {"cog-data-order",
     "Write the file again with gdal_translate -of COG, which puts the smallest overview's data first."},
    {"cog-block-order",
     "Write the file again with gdal_translate -of COG, which writes the blocks row by row."},
    {"cog-block-leader",
     "Write the file again with gdal_translate -of COG; an edit in place broke the blocks' leaders."},
    {"cog-block-trailer",
     "Write the file again with gdal_translate -of COG; an edit in place broke the blocks' trailers."},
    {"cog-edited",
     "Write the file again with gdal_translate -of COG: it was edited since its layout was written."},
    {"policy",
     "Write the file again as the archive's policy asks, or ask the archive whether the rule may be waived."},
};

constexpr std::array<std::string_view, std::size(kCatalogue)> CodesOf() {
    std::array<std::string_view, std::size(kCatalogue)> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = kCatalogue[i].code;
    return codes;
}

constexpr auto kCodes = CodesOf();

}  // namespace

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Info: return "info";
    }
    return "error";
}

std::optional<Severity> SeverityNamed(std::string_view name) {
    for (Severity s : {Severity::Error, Severity::Warning, Severity::Info})
        if (name == SeverityName(s)) return s;
    return std::nullopt;
}

std::span<const std::string_view> FindingCodes() { return kCodes; }

std::optional<std::size_t> FindingCodeIndex(std::string_view code) {
    const auto at = std::find(kCodes.begin(), kCodes.end(), code);
    if (at == kCodes.end()) return std::nullopt;
    return static_cast<std::size_t>(at - kCodes.begin());
}

Finding MakeFinding(std::string code, Severity severity, uint64_t pos, std::optional<uint64_t> ifd,
                    std::optional<uint16_t> tag, std::string message, std::string rule, Profile profile) {
    Finding f;
    f.hint = HintOf(code);
    f.code = std::move(code);
    f.severity = severity;
    f.pos = pos;
    f.ifd = ifd;
    f.tag = tag;
    f.message = std::move(message);
    f.rule = std::move(rule);
    f.profile = profile;
    return f;
}

std::string_view HintOf(std::string_view code) {
    const auto index = FindingCodeIndex(code);
    return index ? kCatalogue[*index].hint : std::string_view();
}

}  // namespace brellix
