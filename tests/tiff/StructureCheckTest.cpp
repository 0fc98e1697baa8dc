// The structure check: each fault planted in a small valid file is found at
// its byte with its severity, valid files of every shape give nothing, and
// repeats are summed up.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/support/CheckFixtures.h"
#include "tests/support/WriterRuleCodes.h"
#include "tiff/decode/DataCheck.h"
#include "tiff/facts/check/Policy.h"
#include "tiff/facts/check/StructureCheck.h"

using namespace brellix;
using namespace brellix::testing;
using build::Ascii;
using build::Long;
using build::Short;

namespace {

struct Case {
    std::string name;
    Bytes bytes;
    const char* code;  // nullptr: the file is valid and gives no finding at all
    uint64_t pos = 0;
    Severity severity = Severity::Error;
    bool alone = true;  // no other error or warning comes with it
    std::vector<Profile> profiles = {};  // applied besides readers
    std::shared_ptr<const Policy> policy = nullptr;
};

std::string Describe(const std::vector<Finding>& findings) {
    std::ostringstream out;
    for (const Finding& f : findings)
        out << "\n  " << f.pos << ": " << SeverityName(f.severity) << ": " << f.message << " [" << f.code << "]";
    return out.str();
}

uint32_t ValueOffset(const Built& b, std::size_t ifd, uint16_t tag) {
    return Read32(b.bytes.data() + b.Entry(ifd, tag) + 8, b.bigEndian);
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The same file with its first IFD copied to `to` (past the end) and the header pointing there.
Built MoveFirstIfd(Built b, uint32_t to) {
    const uint32_t from = b.ifds[0];
    const uint32_t length = 2 + 12 * Read16(b.bytes.data() + from, b.bigEndian) + 4;
    b.bytes.resize(to + length);
    std::copy_n(b.bytes.begin() + from, length, b.bytes.begin() + to);
    build::Store32(b.bytes, 4, to, b.bigEndian);
    b.ifds[0] = to;
    return b;
}

// A BigTIFF grey page with LONG8 strip fields and an IFD8 pointer to its Exif IFD.
Bytes BigFile(bool be, uint64_t stripOffset = 16) {
    Bytes b = BigHeader(be, 48);
    b.resize(48, 0x80);
    const auto s = [be](uint64_t v) { return be ? v << 48 : v; };
    const auto r = [be](uint64_t n, uint64_t d) { return be ? (n << 32) | d : n | (d << 32); };
    PutBigIfd(b, 48,
              {{256, 3, 1, s(8)}, {257, 3, 1, s(4)}, {258, 3, 1, s(8)}, {259, 3, 1, s(1)}, {262, 3, 1, s(1)},
               {273, 16, 1, stripOffset}, {277, 3, 1, s(1)}, {278, 3, 1, s(4)}, {279, 16, 1, 32}, {282, 5, 1, r(72, 1)},
               {283, 5, 1, r(72, 1)}, {296, 3, 1, s(2)}, {34665, 18, 1, 324}},
              0, be);
    const uint64_t version = be ? 0x3032333200000000ull : 0x32333230ull;  // "0232" as stored
    PutBigIfd(b, 324, {{36864, 7, 4, version}}, 0, be);
    return b;
}

// GDAL's structural metadata as the first blob: its line and its text, padded to a word boundary.
Bytes StructuralMetadata(std::string text) {
    if ((43 + text.size()) % 2 != 0) text += ' ';
    char line[64];
    std::snprintf(line, sizeof line, "GDAL_STRUCTURAL_METADATA_SIZE=%06zu bytes\n", text.size());
    return Text(line + text);
}

// The layouts of the cog profile and the fields of tiff-ep, each valid and
// with one rule broken; a policy's rule broken.
void AddProfileCases(bool be, std::vector<Case>& cases) {
    const Severity kWarning = Severity::Warning;
    const auto under = [&](Profile profile, std::string name, const Built& b, const char* code, uint64_t pos = 0,
                           Severity severity = Severity::Warning, bool alone = true) {
        cases.push_back({std::move(name), b.bytes, code, pos, severity, alone, {profile}});
    };
    // One 32 x 16 image in two tiles whose data follows the IFD, and its overviews.
    const auto overview = [](uint32_t width, uint32_t length, std::vector<uint32_t> tiles) {
        return With(TiledImage(0), {Long(254, {1}), Short(256, {width}), Short(257, {length}), Long(324, tiles),
                                    Long(325, std::vector<uint32_t>(tiles.size(), 256))});
    };
    const Built cog = DataAfterIfds(be, [](uint32_t at) { return std::vector<Fields>{TiledImage(at)}; }, 512);
    under(Profile::Cog, "cloud-optimized layout", cog, nullptr);
    const Built withOverview = DataAfterIfds(
        be, [&](uint32_t at) { return std::vector<Fields>{TiledImage(at + 256), overview(16, 8, {at})}; }, 768);
    under(Profile::Cog, "cloud-optimized layout with an overview", withOverview, nullptr);
    const Built mainFirst = DataAfterIfds(
        be, [&](uint32_t at) { return std::vector<Fields>{TiledImage(at), overview(16, 8, {at + 512})}; }, 768);
    under(Profile::Cog, "full resolution's data before the overview's", mainFirst, "cog-data-order",
          mainFirst.bytes.size() - 768);
    const Built larger = DataAfterIfds(
        be, [&](uint32_t at) {
            std::vector<uint32_t> tiles;
            for (uint32_t k = 0; k < 8; ++k) tiles.push_back(at + 256 * k);
            return std::vector<Fields>{TiledImage(at + 2048), overview(64, 32, tiles)};
        },
        2560);
    under(Profile::Cog, "an overview larger than the image", larger, "cog-overview-larger", larger.ifds[1]);
    Built swapped = DataAfterIfds(
        be, [&](uint32_t at) {
            return std::vector<Fields>{TiledImage(at + 512), overview(8, 8, {at}), overview(16, 8, {at + 256})};
        },
        1024);
    swapped.SetNext(0, swapped.ifds[2]);
    swapped.SetNext(2, swapped.ifds[1]);
    swapped.SetNext(1, 0);
    under(Profile::Cog, "overviews' IFDs out of order", swapped, "cog-ifd-order", swapped.ifds[1]);
    const Built reversed = DataAfterIfds(
        be, [](uint32_t at) { return std::vector<Fields>{TiledImage(at, {Long(324, {at + 256, at})})}; }, 512);
    under(Profile::Cog, "tiles out of order", reversed, "cog-block-order", reversed.bytes.size() - 512);
    const Built strips = DataAfterIfds(
        be, [](uint32_t at) {
            return std::vector<Fields>{GreyImage(at, {Short(256, {1100}), Short(257, {2}), Short(278, {2}), Long(279, {2200})})};
        },
        2200);
    under(Profile::Cog, "a wide image in strips", strips, "cog-not-tiled", strips.ifds[0]);
    const Built wide = DataAfterIfds(
        be, [](uint32_t at) {
            std::vector<uint32_t> tiles;
            for (uint32_t k = 0; k < 33; ++k) tiles.push_back(at + 256 * k);
            return std::vector<Fields>{TiledImage(at, {Short(256, {528}), Long(324, tiles),
                                                       Long(325, std::vector<uint32_t>(33, 256))})};
        },
        33 * 256);
    under(Profile::Cog, "a large image without overviews", wide, "cog-no-overviews", wide.ifds[0], Severity::Info);
    const Built notFirst = GreyFile(be);
    under(Profile::Cog, "the IFD after the data", notFirst, "cog-ifd-not-first", notFirst.ifds[0], kWarning, false);
    // GDAL's structural metadata declares a leader (the block's size) and a trailer (its last 4 bytes again).
    const Bytes declared = StructuralMetadata("LAYOUT=IFDS_BEFORE_DATA\nBLOCK_ORDER=ROW_MAJOR\n"
                                              "BLOCK_LEADER=SIZE_AS_UINT4\nBLOCK_TRAILER=LAST_4_BYTES_REPEATED\n");
    const auto framed = [&](bool leaders, bool trailers) {
        Built b = DataAfterIfds(
            be, [](uint32_t at) { return std::vector<Fields>{TiledImage(at + 4, {Long(324, {at + 4, at + 268})})}; },
            528, {declared});
        const std::size_t at = b.bytes.size() - 528;
        for (std::size_t tile : {at, at + 264})
            if (leaders) build::Store32(b.bytes, tile, 256, false);
        if (!trailers) b.bytes[at + 4 + 256] = 0;
        return b;
    };
    under(Profile::Cog, "blocks with their leaders and trailers", framed(true, true), nullptr);
    const Built noLeaders = framed(false, true);
    under(Profile::Cog, "blocks without leaders", noLeaders, "cog-block-leader", noLeaders.bytes.size() - 528);
    const Built badTrailer = framed(true, false);
    under(Profile::Cog, "a block whose trailer is not its end", badTrailer, "cog-block-trailer",
          badTrailer.bytes.size() - 528 + 4 + 256);
    const Built edited = DataAfterIfds(
        be, [](uint32_t at) { return std::vector<Fields>{TiledImage(at)}; }, 512,
        {StructuralMetadata("LAYOUT=IFDS_BEFORE_DATA\nKNOWN_INCOMPATIBLE_EDITION=YES\n")});
    under(Profile::Cog, "a layout edited since it was written", edited, "cog-edited", 8);

    // TIFF/EP: every field written out, and the file named TIFF/EP.
    const Fields ep = {Long(254, {0}), Short(284, {1}), build::Bytes(37398, 1, {1, 0, 0, 0})};
    under(Profile::TiffEp, "TIFF/EP page", GreyFile(be, ep), nullptr);
    const Built unnamed = GreyFile(be, {Long(254, {0}), Short(284, {1})});
    under(Profile::TiffEp, "no TIFFEPStandardID", unnamed, "tiff-ep-required-missing", unnamed.ifds[0]);
    const Built epLzw = GreyFile(be, With(ep, {Short(259, {5})}));
    under(Profile::TiffEp, "LZW in TIFF/EP", epLzw, "tiff-ep-value-bad", epLzw.Entry(0, 259));

    // A policy's rule.
    auto policy = std::make_shared<Policy>();
    PolicyRule lossless;
    lossless.name = "uncompressed";
    lossless.test = "Compression in [1]";
    lossless.tag = 259;
    lossless.tagName = "Compression";
    lossless.op = PolicyTest::In;
    lossless.numbers = {1};
    lossless.list = true;
    policy->rules.push_back(lossless);
    const Built lzw = GreyFile(be, {Short(259, {5})});
    cases.push_back({"LZW against an uncompressed policy", lzw.bytes, "policy", lzw.Entry(0, 259), Severity::Error,
                     true, {}, policy});
    cases.push_back({"uncompressed against an uncompressed policy", GreyFile(be).bytes, nullptr, 0, Severity::Error,
                     true, {}, policy});
}

std::vector<Case> Cases(bool be) {
    std::vector<Case> cases;
    AddProfileCases(be, cases);
    const auto add = [&](std::string name, Bytes bytes, const char* code, uint64_t pos = 0,
                         Severity severity = Severity::Error, bool alone = true) {
        cases.push_back({std::move(name), std::move(bytes), code, pos, severity, alone});
    };
    const auto addUnder = [&](Profile profile, std::string name, Bytes bytes, const char* code, uint64_t pos,
                              Severity severity) {
        cases.push_back({std::move(name), std::move(bytes), code, pos, severity, true, {profile}});
    };
    const auto sized = [](Bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    const Severity kWarning = Severity::Warning, kInfo = Severity::Info, kError = Severity::Error;

    // The header.
    add("a ZIP file", sized({'P', 'K', 3, 4}, 64), "header-bad", 0);
    Bytes version = sized(Header(be, 8), 64);
    build::Store16(version, 2, 44, be);
    add("version 44", version, "header-bad", 2);
    Bytes bigSize = sized(BigHeader(be, 16), 64);
    build::Store16(bigSize, 4, 4, be);
    add("BigTIFF offset size 4", bigSize, "bigtiff-header-bad", 4);
    add("first IFD offset 0", sized(Header(be, 0), 64), "no-ifd", 4);
    add("first IFD beyond the end", sized(Header(be, 9000), 64), "ifd-beyond-eof", 4);
    add("BigTIFF first IFD beyond the end", sized(BigHeader(be, 9000), 64), "ifd-beyond-eof", 8);

    // Directories and the chain.
    const Built grey = GreyFile(be);
    const uint32_t ifd = grey.ifds[0];
    add("IFD at an odd offset", MoveFirstIfd(grey, static_cast<uint32_t>(grey.bytes.size() + 1)).bytes,
        "ifd-odd-offset", grey.bytes.size() + 1, kWarning);
    add("IFD inside the header", sized(Header(be, 2), 64), "ifd-overlaps-header", 2, kError, false);
    add("IFD cut short", sized(grey.bytes, ifd + 2 + 12 * 5), "ifd-truncated", ifd, kError, false);
    Built empty = grey;
    const auto end = static_cast<uint32_t>(empty.bytes.size());
    empty.bytes.resize(end + 6);
    empty.SetNext(0, end);
    add("page without entries", empty.bytes, "zero-entries", end);
    Built outside = grey;
    outside.SetNext(0, 99999);
    add("next IFD beyond the end", outside.bytes, "next-ifd-beyond-eof", ifd);
    Built loop = grey;
    loop.SetNext(0, ifd);
    add("chain back to itself", loop.bytes, "ifd-loop", ifd);
    const Built subLoop = BuildFile(be, {Bytes(32)}, [](const Built& b) {
        return std::vector<Fields>{GreyImage(b.blobs[0], {Long(330, {b.ifds[0]})})};
    });
    add("SubIFD pointing to its page", subLoop.bytes, "ifd-loop", subLoop.Entry(0, 330));
    const Built toPage = BuildFile(be, {Bytes(32)}, [](const Built& b) {
        return std::vector<Fields>{GreyImage(b.blobs[0], {Long(330, {b.ifds[1]})}), GreyImage(b.blobs[0])};
    });
    add("SubIFD pointing to page 2", toPage.bytes, "ifd-shared", toPage.Entry(0, 330), kWarning, false);
    const Built twice = BuildFile(
        be, {Bytes(32)},
        [](const Built& b) {
            return std::vector<Fields>{GreyImage(b.blobs[0], {Long(330, {b.ifds[1]}), Long(34665, {b.ifds[1]})}),
                                       Fields{build::Bytes(36864, 7, {'0', '2', '3', '2'})}};
        },
        1);
    add("a SubIFD that is the Exif IFD too", twice.bytes, "ifd-shared", twice.Entry(0, 34665), kInfo, false);
    Built inside = grey;
    inside.SetNext(0, ifd + 12);
    add("page 2 inside page 1", inside.bytes, "ifd-overlap", ifd + 12, kError, false);
    // One SubIFD more under the page than the check follows: a note at the SubIFDs entry, whose last pointer is not followed.
    build::TiffBuilder manySubIfds(be);
    const uint32_t subStrip = manySubIfds.AddBlob(Bytes(32));
    std::vector<std::size_t> subIfds;
    for (int i = 0; i <= kMaxDirectoriesPerPage; ++i)
        subIfds.push_back(manySubIfds.AddDirectory(GreyImage(subStrip, {Long(254, {1})})));
    manySubIfds.AddPage(GreyImage(subStrip, {build::Pointer(330, subIfds)}));
    Built tooMany{manySubIfds.Build(), {}, manySubIfds.IfdOffsets(), be};
    add("more SubIFDs than the check follows", tooMany.bytes, "check-limit", tooMany.Entry(0, 330), kInfo);

    // Entries.
    Built unsorted = grey;
    std::swap_ranges(unsorted.bytes.begin() + ifd + 14, unsorted.bytes.begin() + ifd + 26,
                     unsorted.bytes.begin() + ifd + 26);
    add("entries out of order", unsorted.bytes, "entries-unsorted", ifd + 26, kWarning);
    Built repeated = grey;
    build::Store16(repeated.bytes, grey.Entry(0, 258), 257, be);
    add("tag repeated", repeated.bytes, "duplicate-tag", grey.Entry(0, 258));
    Built texts = GreyFile(be, {Ascii(305, "ab"), Ascii(315, "cd")});
    const uint32_t second = texts.Entry(0, 315);
    build::Store16(texts.bytes, second, 305, be);
    add("text repeated", texts.bytes, "duplicate-tag", second, kInfo);
    const Built unknown = GreyFile(be, {RawField(700, 99, 1, 5, be)});
    add("type 99", unknown.bytes, "unknown-type", unknown.Entry(0, 700), kWarning);
    const Built far = GreyFile(be, {RawField(64999, 4, 2, 99999, be)});
    add("value beyond the end", far.bytes, "value-beyond-eof", far.Entry(0, 64999));
    add("value at an odd offset", GreyFile(be, {RawField(305, 2, 6, 41, be)}, {Text(std::string("xBrell") + '\0')}).bytes,
        "value-odd-offset", 41, kWarning);
    add("value over the header", GreyFile(be, {RawField(305, 2, 6, 0, be)}).bytes, "value-overlap", 0, kError, false);
    const Built overIfd = BuildFile(be, {Bytes(32)}, [be](const Built& b) {
        return std::vector<Fields>{GreyImage(b.blobs[0], {RawField(305, 2, 6, b.ifds[0] + 2, be)})};
    });
    add("value over its IFD", overIfd.bytes, "value-overlap", overIfd.ifds[0] + 2, kError, false);
    add("values over each other",
        GreyFile(be, {RawField(305, 2, 8, 40, be), RawField(315, 2, 6, 42, be)}, {Text(std::string("Brellix") + '\0')})
            .bytes,
        "value-overlap", 42, kWarning);
    add("text without NUL", GreyFile(be, {RawField(305, 2, 6, 40, be)}, {Text("Brellx")}).bytes, "ascii-no-nul", 40,
        kWarning);
    add("Latin-1 text", GreyFile(be, {RawField(305, 2, 5, 40, be)}, {{'c', 'a', 'f', 0xE9, 0}}).bytes, "ascii-non-7bit",
        40, kWarning);
    add("UTF-8 text", GreyFile(be, {RawField(305, 2, 6, 40, be)}, {{'c', 'a', 'f', 0xC3, 0xA9, 0}}).bytes,
        "ascii-non-7bit", 40, kInfo);
    const Built month13 = GreyFile(be, {Ascii(306, "2026:13:01 10:00:00")});
    add("month 13", month13.bytes, "datetime-format", ValueOffset(month13, 0, 306), kWarning);
    const Built zeros = GreyFile(be, {Ascii(306, "0000:00:00 00:00:00")});
    add("date of zeros", zeros.bytes, "datetime-format", ValueOffset(zeros, 0, 306), kInfo);
    const Built zeroDenominator = GreyFile(be, {build::Rational(282, {{72, 0}})});
    add("72/0", zeroDenominator.bytes, "rational-zero-denominator", ValueOffset(zeroDenominator, 0, 282), kWarning);

    // What the tag registry says of a tag.
    const Built longOrientation = GreyFile(be, {RawField(274, 4, 1, 1, be)});
    add("Orientation as a LONG", longOrientation.bytes, "tag-wrong-type", longOrientation.Entry(0, 274), kWarning);
    const Built onePageNumber = GreyFile(be, {build::Short(297, {1})});
    add("PageNumber of one value", onePageNumber.bytes, "tag-wrong-count", onePageNumber.Entry(0, 297), kWarning);
    const Built orientation9 = GreyFile(be, {build::Short(274, {9})});
    add("Orientation 9", orientation9.bytes, "bad-enum", orientation9.Entry(0, 274), kWarning);
    const Built compression9999 = GreyFile(be, {build::Short(259, {9999})});
    // No codec decodes a compression no text defines: readers refuse the image.
    add("Compression 9999", compression9999.bytes, "bad-enum", compression9999.Entry(0, 259));
    const Built exifTagInPage = GreyFile(be, {build::Short(40962, {8})});
    add("PixelXDimension in a page", exifTagInPage.bytes, "tag-wrong-ifd", exifTagInPage.Entry(0, 40962), kWarning);
    // Registered codes, BigTIFF-wide types and TIFF/EP's Exif-like tags in a page are no fault.
    add("Compression ZSTD", GreyFile(be, {build::Short(259, {50000})}).bytes, nullptr);
    add("DateTimeOriginal in a page", GreyFile(be, {Ascii(36867, "2026:01:02 03:04:05")}).bytes, nullptr);

    // The image and its strips.
    const auto page = [be](Fields fields, std::vector<Bytes> blobs = {Bytes(32)}) {
        return BuildFile(be, blobs, [&](const Built&) { return std::vector<Fields>{fields}; });
    };
    // Readers do without a resolution: the rule is baseline TIFF's, only told by default.
    const Built noResolutions = page(Without(GreyImage(8), {282, 283}));
    add("no resolution", noResolutions.bytes, "required-tag-missing", noResolutions.ifds[0], kInfo);
    addUnder(Profile::Baseline, "no resolution under baseline", noResolutions.bytes, "required-tag-missing",
             noResolutions.ifds[0], kWarning);
    const Built noStrips = page(Without(GreyImage(8), {273}));
    add("no StripOffsets", noStrips.bytes, "required-tag-missing", noStrips.ifds[0]);
    const Built palette = GreyFile(be, {Short(258, {4}), Short(262, {3})});
    add("palette without ColorMap", palette.bytes, "required-tag-missing", palette.ifds[0]);
    const Built shortMap = GreyFile(be, {Short(258, {4}), Short(262, {3}), Short(320, std::vector<uint32_t>(45))});
    add("ColorMap of 45", shortMap.bytes, "colormap-count", shortMap.Entry(0, 320));
    const Built twoStrips = GreyFile(be, {Short(278, {2})});
    add("one strip for two", twoStrips.bytes, "strip-count-mismatch", twoStrips.Entry(0, 273));
    const Built stripFar = GreyFile(be, {Long(273, {99999})});
    add("strip beyond the end", stripFar.bytes, "strip-beyond-eof", stripFar.Entry(0, 273) + 8);
    const Built stripOnIfd = BuildFile(be, {Bytes(32)}, [](const Built& b) {
        return std::vector<Fields>{GreyImage(b.ifds[0])};
    });
    add("strip over the IFD", stripOnIfd.bytes, "strip-overlaps-ifd", stripOnIfd.ifds[0]);
    const Built stripShort = GreyFile(be, {Long(279, {20})});
    add("strip of 20 bytes for 32", stripShort.bytes, "strip-size-short", stripShort.Entry(0, 279) + 8);
    const Built bits = GreyFile(be, {Short(258, {8, 8})});
    add("two BitsPerSample for one sample", bits.bytes, "bits-per-sample-count", bits.Entry(0, 258), kWarning);
    const Fields twoSamples = {Short(257, {2}), Short(258, {8, 8}), Short(277, {2}), Short(278, {2})};
    const Built undeclared = GreyFile(be, twoSamples);
    add("grey with an undeclared sample", undeclared.bytes, "spp-photometric-mismatch", undeclared.Entry(0, 277),
        kWarning);
    const Built rgbOfOne = GreyFile(be, {Short(262, {2})});
    add("RGB of one sample", rgbOfOne.bytes, "spp-photometric-mismatch", rgbOfOne.Entry(0, 277));
    const Built thumbnail = page(With(Without(GreyImage(0), {273, 278, 279}), {Long(513, {99999}), Long(514, {100})}));
    add("JPEG data beyond the end", thumbnail.bytes, "jpeg-beyond-eof", thumbnail.Entry(0, 513));
    const Built jpegOnIfd = BuildFile(be, {}, [](const Built& b) {
        return std::vector<Fields>{
            With(Without(GreyImage(0), {273, 278, 279}), {Long(513, {b.ifds[0]}), Long(514, {20})})};
    });
    add("JPEG data over the IFD", jpegOnIfd.bytes, "jpeg-overlap", jpegOnIfd.ifds[0]);
    const Built stripOverValue =
        GreyFile(be, {RawField(305, 2, 8, 40, be), Long(279, {40})}, {Text(std::string("Brellix") + '\0')});
    add("a strip over a value", stripOverValue.bytes, "strip-overlap", 8, kWarning);
    const Built sameStrip = GreyFile(be, {Short(278, {2}), Long(273, {8, 8}), Long(279, {16, 16})});
    add("two strips of the same bytes", sameStrip.bytes, "strip-shared", 8, kInfo);

    // Tiles.
    const Built narrow = TiledFile(be, {Short(322, {24})});
    add("tiles 24 wide", narrow.bytes, "tile-size-not-multiple-of-16", narrow.Entry(0, 322), kWarning, false);
    const Built wide = TiledFile(be, {Short(256, {48})});
    add("two tiles for three", wide.bytes, "tile-count-mismatch", wide.Entry(0, 324));
    const Built tileFar = BuildFile(be, {Bytes(512)}, [](const Built& b) {
        return std::vector<Fields>{TiledImage(b.blobs[0], {Long(324, {b.blobs[0], 99999})})};
    });
    add("tile beyond the end", tileFar.bytes, "tile-beyond-eof", ValueOffset(tileFar, 0, 324) + 4);
    const Built tileShort = TiledFile(be, {Long(325, {256, 100})});
    add("tile of 100 bytes", tileShort.bytes, "tile-size-short", ValueOffset(tileShort, 0, 325) + 4);
    const Built tileOnIfd = BuildFile(be, {Bytes(512)}, [](const Built& b) {
        return std::vector<Fields>{TiledImage(b.ifds[0] - 200)};
    });
    add("tile over the IFD", tileOnIfd.bytes, "tile-overlaps-ifd", tileOnIfd.ifds[0] - 200, kError, false);
    const Built mixed = TiledFile(be, {Long(273, {8}), Long(279, {32})});
    // The strip lies over the tiles too, which the map shows and the check says.
    add("strips and tiles", mixed.bytes, "strips-and-tiles-mixed", mixed.Entry(0, 273), kError, false);
    const Built tilesOverEachOther = BuildFile(be, {Bytes(512)}, [](const Built& b) {
        return std::vector<Fields>{TiledImage(b.blobs[0], {Long(324, {b.blobs[0], b.blobs[0] + 100})})};
    });
    add("a tile over the one before", tilesOverEachOther.bytes, "tile-overlap", tilesOverEachOther.blobs[0] + 100,
        kWarning);
    const Built sameTile = BuildFile(be, {Bytes(512)}, [](const Built& b) {
        return std::vector<Fields>{TiledImage(b.blobs[0], {Long(324, {b.blobs[0], b.blobs[0]})})};
    });
    add("two tiles of the same bytes", sameTile.bytes, "tile-shared", sameTile.blobs[0], kInfo);

    // Exif.
    const Built noVersion = ExifFile(be, {Ascii(36867, "2026:01:01 00:00:00")});
    add("Exif IFD without ExifVersion", noVersion.bytes, "exif-required-missing", noVersion.ifds[1], kWarning);
    const Built shortPointer = GreyFile(be, {Short(34665, {8})});
    add("Exif pointer of type SHORT", shortPointer.bytes, "exif-pointer-wrong-type", shortPointer.Entry(0, 34665));
    const Built exifFar = GreyFile(be, {Long(34665, {99999})});
    add("Exif IFD beyond the end", exifFar.bytes, "exif-ifd-beyond-eof", exifFar.Entry(0, 34665));
    const Built subFar = GreyFile(be, {Long(330, {99999})});
    add("SubIFD beyond the end", subFar.bytes, "subifd-beyond-eof", subFar.Entry(0, 330));

    // BigTIFF.
    Bytes bigFar = BigFile(be, 99999);
    add("BigTIFF LONG8 strip beyond the end", bigFar, "strip-beyond-eof", 48 + 8 + 5 * 20 + 12);

    // Fields whose values readers cannot use, or that break a rule they cope with.
    const Built twoMinimums = GreyFile(be, {Short(280, {0, 0})});
    add("MinSampleValue of 2 values for 1 sample", twoMinimums.bytes, "per-sample-count", twoMinimums.Entry(0, 280),
        kWarning);
    const Built noBits = GreyFile(be, {Short(258, {0})});
    add("BitsPerSample 0", noBits.bytes, "bits-per-sample-bad", noBits.Entry(0, 258));
    const Built noWidth = GreyFile(be, {Short(256, {0})});
    add("ImageWidth 0", noWidth.bytes, "image-size-zero", noWidth.Entry(0, 256));
    const Built noRows = GreyFile(be, {Short(278, {0})});
    add("RowsPerStrip 0", noRows.bytes, "rows-per-strip-zero", noRows.Entry(0, 278));
    const Built noResolution = GreyFile(be, {build::Rational(282, {{0, 1}})});
    add("XResolution 0", noResolution.bytes, "resolution-bad", noResolution.Entry(0, 282), kWarning);
    const Built mask = GreyFile(be, {Short(262, {4}), Short(258, {1})});
    add("a mask not marked as one", mask.bytes, "mask-not-flagged", mask.Entry(0, 262), kWarning);
    const Built clip = GreyFile(be, {build::Bytes(343, 1, {1, 2, 3, 4, 5, 6})});
    add("a ClipPath without units", clip.bytes, "clippath-units-missing", clip.Entry(0, 343), kWarning);
    const Built floatPredictor = GreyFile(be, {Short(259, {5}), Short(317, {3})});
    add("Predictor 3 on integers", floatPredictor.bytes, "predictor-sample-format", floatPredictor.Entry(0, 317));
    const Built subsampled = GreyFile(be, {Short(258, {8, 8, 8}), Short(262, {6}), Short(277, {3}), Short(530, {3, 3})});
    add("YCbCrSubSampling 3, 3", subsampled.bytes, "ycbcr-subsampling-bad", subsampled.Entry(0, 530));
    const Built lzw = GreyFile(be, {Short(259, {5})});
    addUnder(Profile::Baseline, "LZW under baseline", lzw.bytes, "not-baseline", lzw.Entry(0, 259), kWarning);
    const Built emptyTile = TiledFile(be, {Short(259, {8}), Long(325, {256, 0})});
    add("a Deflate tile of 0 bytes", emptyTile.bytes, "block-byte-count-zero", ValueOffset(emptyTile, 0, 325) + 4);
    const Built longStrip = GreyFile(be, {Short(257, {2}), Short(278, {2})});
    add("a strip of 32 bytes for 16", longStrip.bytes, "strip-size-long", longStrip.Entry(0, 279) + 8, kInfo);
    const Built oldJpeg = GreyFile(be, {Short(259, {6}), Short(512, {1}), Long(513, {8}), Long(514, {32})});
    add("old-style JPEG", oldJpeg.bytes, "ojpeg-deprecated", oldJpeg.Entry(0, 259), kWarning);
    const Built noProc = GreyFile(be, {Short(259, {6}), Long(513, {8}), Long(514, {32})});
    add("old-style JPEG without JPEGProc", noProc.bytes, "ojpeg-field-missing", noProc.ifds[0], kError, false);
    const Built noPageNumber = GreyFile(be, {RawField(297, 3, 0, 0, be)});
    add("PageNumber of no values", noPageNumber.bytes, "count-zero", noPageNumber.Entry(0, 297), kWarning);
    const Built zeroSubIfd = GreyFile(be, {Long(330, {0})});
    add("a SubIFDs offset of 0", zeroSubIfd.bytes, "subifd-offset-zero", zeroSubIfd.Entry(0, 330), kWarning);
    const Built noDirectory = BuildFile(be, {Bytes(32), Bytes(6)}, [](const Built& b) {
        return std::vector<Fields>{GreyImage(b.blobs[0], {Long(330, {b.blobs[1]})})};
    });
    add("a SubIFD of no entries", noDirectory.bytes, "subifd-not-ifd", noDirectory.Entry(0, 330), kError, false);

    // What is legitimate gives nothing.
    add("grey in a strip", grey.bytes, nullptr);
    add("grey in tiles", TiledFile(be).bytes, nullptr);
    // GDAL writes the empty blocks of its sparse files so; libtiff cannot decode them.
    const Built sparse = GreyFile(be, {Long(273, {0}), Long(279, {0})});
    add("absent strip", sparse.bytes, "block-absent", sparse.Entry(0, 273) + 8);
    const Built sparseTiles = TiledFile(be, {Long(324, {0, 0}), Long(325, {0, 0})});
    add("absent tiles", sparseTiles.bytes, "block-absent", ValueOffset(sparseTiles, 0, 324));
    add("tiles padded beyond their pixels", TiledFile(be, {Short(256, {20})}).bytes, nullptr);
    add("JPEG strip of 10 bytes", GreyFile(be, {Short(259, {7}), Long(279, {10})}).bytes, nullptr);
    add("Deflate strip of 10 bytes", GreyFile(be, {Short(259, {32946}), Long(279, {10})}).bytes, nullptr);
    add("ZSTD strip of 10 bytes", GreyFile(be, {Short(259, {50000}), Long(279, {10})}).bytes, nullptr);
    add("grey with an extra sample", GreyFile(be, With(twoSamples, {Short(338, {0})})).bytes, nullptr);
    add("reduced page without resolution", page(Without(GreyImage(8, {Long(254, {1})}), {282, 283})).bytes, nullptr);
    add("CFA raw page without resolution", page(Without(GreyImage(8, {Short(262, {32803})}), {282, 283})).bytes, nullptr);
    add("Exif IFD", ExifFile(be).bytes, nullptr);
    add("blank date", GreyFile(be, {Ascii(306, "    :  :     :  :  ")}).bytes, nullptr);
    add("BigTIFF with LONG8 strips and an IFD8 Exif pointer", BigFile(be), nullptr);
    return cases;
}

}  // namespace

TEST(StructureCheck, FindsEachPlantedFaultAtItsByte) {
    std::set<std::string> planted;
    for (bool be : {false, true}) {
        for (const Case& c : Cases(be)) {
            SCOPED_TRACE(c.name + (be ? ", big-endian" : ", little-endian"));
            MemoryByteSource file(c.bytes);
            CheckOptions options;
            options.profiles = c.profiles;
            options.policy = c.policy.get();
            const std::vector<Finding> findings = RunCheck(file, options).findings;
            // Over a structure read beforehand, as the window does, the same findings.
            if (const auto structure = ReadFileStructure(file)) {
                EXPECT_EQ(Describe(RunCheck(file, options, &*structure).findings), Describe(findings));
            }
            if (!c.code) {
                EXPECT_TRUE(findings.empty()) << Describe(findings);
                continue;
            }
            planted.insert(c.code);
            const auto hit = std::find_if(findings.begin(), findings.end(),
                                          [&](const Finding& f) { return f.code == c.code && f.pos == c.pos; });
            ASSERT_NE(hit, findings.end()) << "no " << c.code << " at " << c.pos << Describe(findings);
            EXPECT_EQ(hit->severity, c.severity) << hit->message;
            EXPECT_FALSE(hit->message.empty());
            if (!c.alone) continue;
            for (const Finding& f : findings)
                if (f.code != c.code) {
                    EXPECT_EQ(f.severity, Severity::Info) << Describe(findings);
                }
        }
    }
    // Every code the structure check promises is planted above; the data
    // check's (tests/decode) decode the strips, which these files have not;
    // others are planted in other programs' files (GeoExifEmbeddedRulesTest).
    for (std::string_view code : FindingCodes()) {
        if (!IsDataCheckCode(code) && !brellix::testing::IsCheckedOnOtherWritersFiles(code)) {
            EXPECT_TRUE(planted.count(std::string(code))) << code;
        }
    }
}

// What a finding says of a fault in a page's entry, in whole.
TEST(StructureCheck, SaysWhatIsWrongWithAnEntry) {
    const std::string byte2 = "entry 6 (tag 270): byte 2 of its ASCII value is ";
    const std::string utf8 = "; the text is UTF-8, while ASCII values hold 7-bit codes";
    const std::string notUtf8 = ", not a 7-bit code, and the text is not UTF-8 either";
    const struct {
        const char* what;
        build::TiffField field;
        const char* code;
        Severity severity;
        std::string message;
    } rows[] = {
        // An 8-bit text is UTF-8 only when it is well-formed.
        {"U+1F600", Ascii(270, "A\xF0\x9F\x98\x80" "B"), "ascii-non-7bit", Severity::Info, byte2 + "0xF0" + utf8},
        {"the surrogate U+D800", Ascii(270, "A\xED\xA0\x80" "B"), "ascii-non-7bit", Severity::Warning,
         byte2 + "0xED" + notUtf8},
        {"NUL in three bytes", Ascii(270, "A\xE0\x80\x80" "B"), "ascii-non-7bit", Severity::Warning,
         byte2 + "0xE0" + notUtf8},
        {"NUL in four bytes", Ascii(270, "A\xF0\x80\x80\x80" "B"), "ascii-non-7bit", Severity::Warning,
         byte2 + "0xF0" + notUtf8},
        {"U+110000", Ascii(270, "A\xF4\x90\x80\x80" "B"), "ascii-non-7bit", Severity::Warning,
         byte2 + "0xF4" + notUtf8},
        // The types a tag may have, all of them.
        {"a SHORT ImageDescription", Short(270, {1}), "tag-wrong-type", Severity::Warning,
         "entry 6 (tag 270): ImageDescription has type SHORT; it is ASCII or UTF-8; readers pass it over"},
        {"a LONG Orientation", Long(274, {1}), "tag-wrong-type", Severity::Warning,
         "entry 7 (tag 274): Orientation has type LONG; it is SHORT; readers take its value all the same"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MemoryByteSource file(GreyFile(false, {row.field}).bytes);
        const auto findings = CheckFile(file);
        const auto hit = std::find_if(findings.begin(), findings.end(),
                                      [&](const Finding& f) { return f.code == row.code; });
        ASSERT_NE(hit, findings.end()) << Describe(findings);
        EXPECT_EQ(hit->severity, row.severity);
        EXPECT_EQ(hit->message, row.message);
    }
}

TEST(StructureCheck, SumsUpRepeatsAndKeepsTheFileOrder) {
    for (bool be : {false, true}) {
        // Page 1: 1,000 strips beyond the end; page 2: a text without its NUL, and its strip absent.
        Built b = BuildFile(be, {Bytes(6, 'x')}, [](const Built& built) {
            return std::vector<Fields>{
                GreyImage(0, {Short(257, {1000}), Long(273, std::vector<uint32_t>(1000, 99999)), Short(278, {1}),
                              Long(279, std::vector<uint32_t>(1000, 8))}),
                GreyImage(0, {Long(273, {0}), Long(279, {0}), RawField(305, 2, 6, built.blobs[0], built.bigEndian)})};
        });
        MemoryByteSource file(b.bytes);
        const auto findings = CheckFile(file);
        ASSERT_EQ(findings.size(), 8u) << Describe(findings);
        const uint32_t offsets = ValueOffset(b, 0, 273);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(findings[i].code, "strip-beyond-eof");
            EXPECT_EQ(findings[i].pos, offsets + 4 * i);
            EXPECT_EQ(findings[i].ifd, b.ifds[0]);
            EXPECT_EQ(findings[i].tag, 273);
        }
        EXPECT_EQ(findings[5].code, "strip-beyond-eof");
        EXPECT_EQ(findings[5].message, "\u2026 and 995 more strips beyond the end of the file");
        EXPECT_EQ(findings[6].code, "ascii-no-nul");
        EXPECT_EQ(findings[6].ifd, b.ifds[1]);
        EXPECT_EQ(findings[7].code, "block-absent");
    }
}

TEST(StructureCheck, ACodeIsListedAtMostItsBoundInTheFileAndTheRestIsCountedInOneLastFinding) {
    // 300 pages of 10 strips beyond the end each: 3,000 faults of one code.
    Built b = BuildFile(false, {}, [](const Built&) {
        return std::vector<Fields>(300, GreyImage(0, {Short(257, {10}), Long(273, std::vector<uint32_t>(10, 99999999)),
                                                      Short(278, {1}), Long(279, std::vector<uint32_t>(10, 8))}));
    });
    MemoryByteSource file(b.bytes);
    const auto findings = CheckFile(file);
    std::size_t listed = 0;
    uint64_t counted = 0;  // the faults the findings stand for
    for (const Finding& f : findings) {
        if (f.code != "strip-beyond-eof") continue;
        ++listed;
        const std::string more = "\u2026 and ";
        if (f.message.rfind(more, 0) == 0) {
            std::string number = f.message.substr(more.size(), f.message.find(' ', more.size()) - more.size());
            std::erase(number, ',');  // grouped in thousands
            counted += std::stoull(number);
        } else {
            ++counted;
        }
    }
    EXPECT_EQ(listed, kMaxFindingsPerCode + 1);
    EXPECT_EQ(counted, 3000u);
    ASSERT_FALSE(findings.empty());
    const Finding& last = findings.back();
    EXPECT_EQ(last.code, "strip-beyond-eof");
    EXPECT_NE(last.message.find(" more strips beyond the end of the file elsewhere in the file, not listed"), std::string::npos)
        << last.message;
}

TEST(StructureCheck, EveryPrefixOfAFileIsCheckedWithinItsBytes) {
    for (const Bytes& whole : {build::SampleTiff(false), ExifFile(true).bytes, TiledFile(false).bytes, BigFile(true)}) {
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            MemoryByteSource file(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
            const auto findings = CheckFile(file);
            if (length < 8) {
                ASSERT_EQ(findings.size(), 1u) << length;
            }
            if (length == whole.size()) {
                EXPECT_TRUE(findings.empty()) << Describe(findings);
            }
            for (const Finding& f : findings) {
                ASSERT_TRUE(FindingCodeIndex(f.code)) << f.code;
                ASSERT_LE(f.pos, length) << f.code << " " << f.message;
            }
        }
    }
}
