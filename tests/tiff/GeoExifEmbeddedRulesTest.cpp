// The rules of GeoTIFF, Exif and GPS values, embedded ICC profiles, XMP and
// IPTC, and DNG, on files that GDAL, ExifTool, ImageMagick (with a profile
// Little CMS makes) and tifffile write, each damaged here one fault a row.
// Every row is found at its byte with the severity its profile gives it, and
// what libtiff, GDAL and ExifTool's validator make of the file is recorded
// beside it: where GDAL loses the georeference, the geotiff profile calls the
// fault an error; where libtiff or GDAL refuse the file, every profile does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "tests/support/FindingsText.h"
#include "tests/support/OtherPrograms.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TiffSurgery.h"
#include "tests/support/WriterRuleCodes.h"
#include "tiff/embedded/EmbeddedReaders.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix {
namespace {

using testing::Describe;
using testing::IsCheckedOnOtherWritersFiles;
using testing::Judge;
using testing::Load;
using testing::Run;
using testing::Save;
using testing::ScratchFolder;
using testing::TiffSurgery;
using testing::Verdict;

// The tifffile script of a DNG-like file: a preview page with DNGVersion,
// UniqueCameraModel, ColorMatrix1 and LensInfo (its f-numbers 0/0, unknown),
// and a SubIFD with the raw CFA image.
constexpr const char* kDngScript = R"(import numpy, sys, tifffile
preview = numpy.zeros((16, 24, 3), 'uint8')
raw = numpy.arange(32 * 48, dtype='uint16').reshape(32, 48)
matrix = (10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000)
with tifffile.TiffWriter(sys.argv[1]) as tif:
    tif.write(preview, photometric='rgb', subfiletype=1, subifds=1, metadata=None, resolution=(72, 72),
              extratags=[(50706, 'B', 4, (1, 4, 0, 0), True), (50708, 's', 0, 'Brellix Test Camera', True),
                         (50721, '2i', 9, matrix, True), (50736, '2I', 4, (24, 1, 70, 1, 0, 0, 0, 0), True)])
    tif.write(raw, photometric='cfa', subfiletype=0, metadata=None,
              extratags=[(33421, 'H', 2, (2, 2), True), (33422, 'B', 4, (0, 1, 1, 2), True)])
)";

// A rotated georeference, which GDAL writes as ModelTransformation.
constexpr const char* kRotatedVrt = R"(<VRTDataset rasterXSize="20" rasterYSize="10">
  <SRS>EPSG:32633</SRS>
  <GeoTransform>500000, 10, 1, 4000200, 1, -20</GeoTransform>
  <VRTRasterBand dataType="Byte" band="1">
    <SimpleSource><SourceFilename relativeToVRT="1">utm.tif</SourceFilename><SourceBand>1</SourceBand></SimpleSource>
  </VRTRasterBand>
</VRTDataset>
)";

// The files the damage starts from, each written by another program.
class WrittenFiles {
public:
    WrittenFiles() {
        const auto q = [&](const std::string& name) { return "'" + dir / name + "'"; };
        const std::string extent = " -outsize 20 10 -bands 1 -a_ullr 500000 4000200 500200 4000000 ";
        std::ofstream(dir / "rot.vrt") << kRotatedVrt;
        std::ofstream(dir / "dng.py") << kDngScript;
        const std::vector<std::string> commands = {
            "gdal_create -of GTiff" + extent + "-a_srs EPSG:32633 " + q("utm.tif"),
            "gdal_create -of GTiff" + extent +
                "-a_srs '+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996 +x_0=500000 +y_0=0 +ellps=GRS80 +units=m' " +
                q("tmerc.tif"),
            "gdal_translate -q " + q("rot.vrt") + " " + q("rotated.tif"),
            "convert -size 32x24 gradient:red-blue -depth 8 " + q("base.tif"),
            "cp " + q("base.tif") + " " + q("exif.tif") +
                " && exiftool -q -overwrite_original -ExifVersion=0232 -GPSLatitude=48.8583 -GPSLatitudeRef=N"
                " -GPSLongitude=2.2945 -GPSLongitudeRef=E -GPSAltitude=35 -GPSAltitudeRef=0 -GPSDifferential#=1 " +
                q("exif.tif"),
            "cp " + q("base.tif") + " " + q("xmp.tif") +
                " && exiftool -q -overwrite_original -XMP-dc:Title='A title' -IPTC:Keywords=alpha"
                " -IPTC:Keywords=beta -IPTC:City=Paris " + q("xmp.tif"),
            "linkicc -x -n 3 -o " + q("small.icc") + " '*sRGB'",
            "convert " + q("base.tif") + " -profile " + q("small.icc") + " " + q("icc.tif"),
            "/usr/bin/python3 " + q("dng.py") + " " + q("dng.tif") + " || python3 " + q("dng.py") + " " + q("dng.tif"),
        };
        for (const std::string& command : commands) {
            if (Run(command)) continue;
            failed = command;
            return;
        }
    }
    std::vector<uint8_t> operator[](const std::string& name) const { return Load(dir / (name + ".tif")); }

    ScratchFolder dir;
    std::string failed;  // the first command that failed
};

// The check as brellix-dump runs it, with the embedded-data reader, under the given profiles.
std::vector<Finding> Check(const std::vector<uint8_t>& bytes, std::vector<Profile> profiles,
                           const EmbeddedDataReader* embedded = &LibraryEmbeddedReader()) {
    MemoryByteSource file(bytes);
    CheckOptions options;
    options.profiles = std::move(profiles);
    options.embedded = embedded;
    return RunCheck(file, options).findings;
}

// What libtiff, GDAL and ExifTool's validator make of a file.
struct Readers {
    Verdict tiffinfo, tiffcp, gdal, exiftool;
    bool georeferenced = false;  // GDAL gives both a coordinate system and a geotransform
};

Readers AskReaders(const std::string& path) {
    const auto never = [](const std::string&) { return false; };
    Readers r;
    r.tiffinfo = Judge("tiffinfo '" + path + "'", path + ".tiffinfo", never);
    r.tiffcp = Judge("tiffcp '" + path + "' '" + path + ".copy.tif'", path + ".tiffcp", never);
    r.gdal = Judge("gdalinfo '" + path + "'", path + ".gdal-errors",
                   [](const std::string& line) { return line.rfind("ERROR", 0) == 0 || line.rfind("Warning", 0) == 0; },
                   path + ".gdal");
    r.exiftool = Judge("exiftool -validate -warning -a '" + path + "'", path + ".exiftool-errors", never,
                       path + ".exiftool");
    const std::string& g = r.gdal.output;
    const bool crs = g.find("\nPROJCRS[") != std::string::npos || g.find("\nGEOGCRS[") != std::string::npos;
    r.georeferenced = crs && (g.find("\nOrigin = (") != std::string::npos || g.find("\nGeoTransform =") != std::string::npos) &&
                      g.find("Origin = (nan") == std::string::npos;
    return r;
}

// ExifTool's warnings, less those of every file here (its resolution, its extension).
std::string ExifToolSays(const std::string& output) {
    std::istringstream lines(output);
    std::string said;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Warning", 0) != 0 || line.find("Resolution") != std::string::npos ||
            line.find("wrong extension") != std::string::npos || line.find("GPSProcessingMethod") != std::string::npos ||
            line.find("ComponentsConfiguration") != std::string::npos || line.find("A100DataOffset") != std::string::npos)
            continue;
        said += (said.empty() ? "" : "; ") + line.substr(line.find(':') + 2);
    }
    return said.empty() ? "nothing" : said;
}

struct Row {
    const char* what;
    const char* file;
    // Damages the file and gives the byte the finding is expected at; the
    // surgery's chosen IFD is then the finding's directory.
    std::function<uint64_t(TiffSurgery&)> damage;
    const char* code;
    uint16_t tag;
    Profile profile;
    std::optional<Severity> byDefault;  // nothing: left out unless the profile is applied
    Severity underProfile;
};

void Store16(TiffSurgery& t, uint64_t at, uint32_t v) { build::Store16(t.Raw(), at, v, false); }
void Store32Big(TiffSurgery& t, uint64_t at, uint32_t v) { build::Store32(t.Raw(), at, v, true); }
void StoreDouble(TiffSurgery& t, uint64_t at, double v) { std::memcpy(t.Raw().data() + at, &v, 8); }
void StoreText(TiffSurgery& t, uint64_t at, std::string_view text) { std::copy(text.begin(), text.end(), t.Raw().begin() + at); }

// Where the GeoKey directory's value `index` lies (GDAL writes it outside the entry).
uint64_t KeyValue(const TiffSurgery& t, uint64_t index) { return t.ValueAt(tag::kGeoKeyDirectoryTag) + 2 * index; }
// Value `field` of key `k`.
uint64_t KeyField(const TiffSurgery& t, uint64_t k, uint64_t field) { return KeyValue(t, 4 + 4 * k + field); }

// The byte where `text` first begins in the value of `tag`.
uint64_t FindInValue(TiffSurgery& t, uint16_t tag, std::string_view text) {
    const uint64_t at = t.ValueAt(tag);
    const auto begin = t.Raw().begin() + static_cast<std::ptrdiff_t>(at);
    const auto hit = std::search(begin, t.Raw().end(), text.begin(), text.end());
    EXPECT_NE(hit, t.Raw().end()) << text;
    return at + static_cast<uint64_t>(hit - begin);
}

std::vector<Row> Rows() {
    using S = Severity;
    const auto geo = Profile::GeoTiff, exif = Profile::Exif, readers = Profile::Readers, dng = Profile::Dng;
    const uint16_t keys = tag::kGeoKeyDirectoryTag;
    return {
        {"GeoKey directory of version 2", "utm", [](TiffSurgery& t) { Store16(t, KeyValue(t, 0), 2); return KeyValue(t, 0); },
         "geotiff-keys-header", keys, geo, S::Warning, S::Error},
        {"GeoKey directory of revision 2.0", "utm", [](TiffSurgery& t) { Store16(t, KeyValue(t, 1), 2); return KeyValue(t, 1); },
         "geotiff-keys-header", keys, geo, S::Warning, S::Warning},
        {"three keys more than the directory holds", "utm",
         [](TiffSurgery& t) { Store16(t, KeyValue(t, 3), 10); return KeyValue(t, 3); },
         "geotiff-keys-count", keys, geo, S::Warning, S::Error},
        {"the first two keys swapped", "utm",
         [](TiffSurgery& t) {
             std::swap_ranges(t.Raw().begin() + KeyField(t, 0, 0), t.Raw().begin() + KeyField(t, 1, 0),
                              t.Raw().begin() + KeyField(t, 1, 0));
             return KeyField(t, 1, 0);
         },
         "geotiff-keys-unsorted", keys, geo, S::Warning, S::Warning},
        {"a key in tag 34740", "utm", [](TiffSurgery& t) { Store16(t, KeyField(t, 3, 1), 34740); return KeyField(t, 3, 1); },
         "geotiff-key-location", keys, geo, S::Warning, S::Error},
        {"a key of location 0 with two values", "utm",
         [](TiffSurgery& t) { Store16(t, KeyField(t, 5, 2), 2); return KeyField(t, 5, 2); },
         "geotiff-key-count", keys, geo, S::Warning, S::Error},
        {"a key past the end of GeoDoubleParams", "tmerc",
         [](TiffSurgery& t) { Store16(t, KeyField(t, 8, 3), 3); return KeyField(t, 8, 2); },
         "geotiff-key-count", keys, geo, S::Warning, S::Error},
        {"a key's text running past GeoAsciiParams", "utm",
         [](TiffSurgery& t) { Store16(t, KeyField(t, 3, 2), 30); return KeyField(t, 3, 2); },
         "geotiff-key-count", keys, geo, S::Warning, S::Warning},
        {"a key's text without its '|'", "utm",
         [](TiffSurgery& t) {
             const uint64_t at = FindInValue(t, tag::kGeoAsciiParamsTag, "|WGS 84|") + 7;
             t.Raw()[at] = ' ';
             return at;
         },
         "geotiff-ascii-pipe", tag::kGeoAsciiParamsTag, geo, S::Warning, S::Warning},
        {"ModelPixelScale 0, 0, 0", "utm",
         [](TiffSurgery& t) {
             for (int i = 0; i < 3; ++i) StoreDouble(t, t.ValueAt(tag::kModelPixelScaleTag) + 8 * i, 0);
             return t.ValueAt(tag::kModelPixelScaleTag);
         },
         "geotiff-pixel-scale", tag::kModelPixelScaleTag, geo, S::Warning, S::Error},
        {"ModelTiepoint of 5 values", "utm",
         [](TiffSurgery& t) { t.SetCount(tag::kModelTiepointTag, 5); return t.Entry(tag::kModelTiepointTag)->position; },
         "geotiff-tiepoint-count", tag::kModelTiepointTag, geo, S::Warning, S::Error},
        {"ModelTiepoint of 7 values", "utm",
         [](TiffSurgery& t) { t.SetCount(tag::kModelTiepointTag, 7); return t.Entry(tag::kModelTiepointTag)->position; },
         "geotiff-tiepoint-count", tag::kModelTiepointTag, geo, S::Warning, S::Warning},
        {"ModelTransformation of 15 values", "rotated",
         [](TiffSurgery& t) {
             t.SetCount(tag::kModelTransformationTag, 15);
             return t.Entry(tag::kModelTransformationTag)->position;
         },
         "geotiff-transformation-count", tag::kModelTransformationTag, geo, S::Warning, S::Error},

        {"ExifVersion \"ab12\"", "exif",
         [](TiffSurgery& t) {
             t.Follow(tag::kExifOffset);
             StoreText(t, t.ValueAt(exif_tag::kExifVersion), "ab12");
             return t.ValueAt(exif_tag::kExifVersion);
         },
         "exif-version-bad", exif_tag::kExifVersion, exif, S::Warning, S::Warning},
        {"no ColorSpace in the Exif IFD", "exif",
         [](TiffSurgery& t) {
             t.Follow(tag::kExifOffset);
             t.Remove(exif_tag::kColorSpace);
             return t.Ifd();
         },
         "exif-required-missing", exif_tag::kColorSpace, exif, std::nullopt, S::Warning},
        {"GPSLatitudeRef \"X\"", "exif",
         [](TiffSurgery& t) {
             t.Follow(tag::kGPSInfo);
             StoreText(t, t.ValueAt(gps_tag::kGPSLatitudeRef), "X");
             return t.ValueAt(gps_tag::kGPSLatitudeRef);
         },
         "gps-ref-bad", gps_tag::kGPSLatitudeRef, exif, S::Warning, S::Error},
        {"GPSAltitudeRef 2", "exif",
         [](TiffSurgery& t) {
             t.Follow(tag::kGPSInfo);
             t.Raw()[t.ValueAt(gps_tag::kGPSAltitudeRef)] = 2;
             return t.ValueAt(gps_tag::kGPSAltitudeRef);
         },
         "gps-ref-bad", gps_tag::kGPSAltitudeRef, exif, S::Warning, S::Error},
        {"GPS minutes of 70", "exif",
         [](TiffSurgery& t) {
             t.Follow(tag::kGPSInfo);
             const uint64_t minutes = t.ValueAt(gps_tag::kGPSLatitude) + 8;
             build::Store32(t.Raw(), minutes, 70, false);
             build::Store32(t.Raw(), minutes + 4, 1, false);
             return minutes;
         },
         "gps-coordinate-range", gps_tag::kGPSLatitude, exif, S::Warning, S::Error},
        {"GPSDifferential 2", "exif",
         [](TiffSurgery& t) {
             t.Follow(tag::kGPSInfo);
             Store16(t, t.ValueAt(gps_tag::kGPSDifferential), 2);
             return t.ValueAt(gps_tag::kGPSDifferential);
         },
         "gps-differential-bad", gps_tag::kGPSDifferential, exif, S::Warning, S::Warning},

        {"ICC profile without 'acsp'", "icc",
         [](TiffSurgery& t) {
             StoreText(t, t.ValueAt(tag::kInterColorProfile) + 36, "xxxx");
             return t.ValueAt(tag::kInterColorProfile) + 36;
         },
         "icc-profile-bad", tag::kInterColorProfile, readers, S::Warning, S::Warning},
        {"ICC profile of an unknown class", "icc",
         [](TiffSurgery& t) {
             StoreText(t, t.ValueAt(tag::kInterColorProfile) + 12, "zzzz");
             return t.ValueAt(tag::kInterColorProfile) + 12;
         },
         "icc-profile-bad", tag::kInterColorProfile, readers, S::Warning, S::Warning},
        // A class beyond any of Little CMS's enum, opened and refused (its tag count past the profile).
        {"ICC profile of a class with its top bit set", "icc",
         [](TiffSurgery& t) {
             Store32Big(t, t.ValueAt(tag::kInterColorProfile) + 12, 0xC6F20072);
             return t.ValueAt(tag::kInterColorProfile) + 12;
         },
         "icc-profile-bad", tag::kInterColorProfile, readers, S::Warning, S::Warning},
        {"ICC profile Little CMS refuses, of a class with its top bit set", "icc",
         [](TiffSurgery& t) {
             Store32Big(t, t.ValueAt(tag::kInterColorProfile) + 12, 0xC6F20072);
             Store32Big(t, t.ValueAt(tag::kInterColorProfile) + 128, 0xFFFFFFFF);
             return t.ValueAt(tag::kInterColorProfile) + 12;
         },
         "icc-profile-bad", tag::kInterColorProfile, readers, S::Warning, S::Warning},
        {"ICC profile whose header says 500 bytes more", "icc",
         [](TiffSurgery& t) {
             const uint64_t at = t.ValueAt(tag::kInterColorProfile);
             Store32Big(t, at, static_cast<uint32_t>(t.Entry(tag::kInterColorProfile)->entry.Count + 500));
             return at;
         },
         "icc-size-mismatch", tag::kInterColorProfile, readers, S::Warning, S::Warning},
        {"XMP with a mismatched closing tag", "xmp",
         [](TiffSurgery& t) {
             const uint64_t at = FindInValue(t, tag::kXMP, "</dc:title>");
             StoreText(t, at, "</dc:titlX>");
             return at + 2;  // expat stops at the name that does not match
         },
         "xmp-not-well-formed", tag::kXMP, readers, S::Warning, S::Warning},
        {"XMP whose root is not x:xmpmeta", "xmp",
         [](TiffSurgery& t) {
             const uint64_t at = FindInValue(t, tag::kXMP, "<x:xmpmeta");
             StoreText(t, at, "<x:xmpmetb");
             StoreText(t, FindInValue(t, tag::kXMP, "</x:xmpmeta>"), "</x:xmpmetb>");
             return at;
         },
         "xmp-root-bad", tag::kXMP, readers, S::Warning, S::Warning},
        {"IPTC dataset longer than the value", "xmp",
         [](TiffSurgery& t) {
             const uint64_t at = t.ValueAt(tag::kIPTCNAA);
             Store32Big(t, at + 1, 0x02190000u | 5000u);  // record 2, dataset 25, 5,000 bytes
             return at + 3;
         },
         "iptc-record-bad", tag::kIPTCNAA, readers, S::Warning, S::Warning},
        {"IPTC record 12", "xmp",
         [](TiffSurgery& t) {
             t.Raw()[t.ValueAt(tag::kIPTCNAA) + 1] = 12;
             return t.ValueAt(tag::kIPTCNAA) + 1;
         },
         "iptc-record-bad", tag::kIPTCNAA, readers, S::Warning, S::Warning},

        {"DNG without UniqueCameraModel", "dng",
         [](TiffSurgery& t) {
             t.Remove(tag::kUniqueCameraModel);
             return t.Ifd();
         },
         "dng-required-missing", tag::kUniqueCameraModel, dng, S::Warning, S::Error},
        {"DNG without ColorMatrix1", "dng",
         [](TiffSurgery& t) {
             t.Remove(tag::kColorMatrix1);
             return t.Ifd();
         },
         "dng-required-missing", tag::kColorMatrix1, dng, S::Warning, S::Error},
        {"DNG raw image without CFAPattern", "dng",
         [](TiffSurgery& t) {
             t.Follow(tag::kSubIFDs);
             t.Remove(tag::kCFAPattern);
             return t.Ifd();
         },
         "dng-required-missing", tag::kCFAPattern, dng, S::Warning, S::Error},
    };
}

const Finding* FindAt(const std::vector<Finding>& findings, const char* code, uint64_t pos,
                      std::optional<uint16_t> tag = std::nullopt) {
    const auto hit = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.code == code && f.pos == pos && (!tag || f.tag == tag);
    });
    return hit == findings.end() ? nullptr : &*hit;
}

TEST(WriterRules, FindEachDamageAtItsByteWithItsProfilesSeverity) {
    WrittenFiles files;
    ASSERT_TRUE(files.failed.empty()) << "a writer failed: " << files.failed;
    std::set<std::string> found;
    std::map<std::string, bool> sourceGeoreferenced;  // GDAL asked once about each undamaged file
    int n = 0;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        const std::vector<uint8_t> original = files[row.file];
        TiffSurgery t(original);
        const uint64_t pos = row.damage(t);
        const std::string path = files.dir / ("row" + std::to_string(++n) + ".tif");
        Save(path, t.Bytes());

        const std::vector<Finding> applied = Check(t.Bytes(), {row.profile});
        const Finding* hit = FindAt(applied, row.code, pos, row.tag);
        ASSERT_NE(hit, nullptr) << "no " << row.code << " at " << pos << Describe(applied);
        found.insert(row.code);
        EXPECT_EQ(hit->severity, row.underProfile) << hit->message;
        EXPECT_EQ(hit->profile, row.profile);
        EXPECT_EQ(hit->ifd, t.Ifd());
        EXPECT_EQ(hit->tag, row.tag);
        EXPECT_FALSE(hit->hint.empty());
        const std::vector<Finding> plain = Check(t.Bytes(), {});
        const Finding* told = FindAt(plain, row.code, pos, row.tag);
        if (row.byDefault) {
            ASSERT_NE(told, nullptr) << Describe(plain);
            EXPECT_EQ(told->severity, *row.byDefault) << told->message;
        } else {
            EXPECT_EQ(told, nullptr) << told->message;
        }
        // The undamaged file breaks none of these rules.
        EXPECT_EQ(FindAt(Check(original, {row.profile}), row.code, pos, row.tag), nullptr);

        const Readers readers = AskReaders(path);
        std::cout << "[ " << row.what << " ] " << hit->code << " at " << pos << ", " << SeverityName(hit->severity)
                  << " under " << ProfileName(row.profile) << ", "
                  << (row.byDefault ? SeverityName(*row.byDefault) : "left out") << " by default"
                  << "; tiffinfo " << (readers.tiffinfo.failed ? "fails" : "reads it") << ", tiffcp "
                  << (readers.tiffcp.failed ? "fails" : "copies it") << ", gdalinfo "
                  << (readers.gdal.failed ? "says: " + readers.gdal.said : "opens it")
                  << (row.profile != Profile::GeoTiff || readers.georeferenced ? "" : " without a georeference")
                  << "; exiftool -validate: " << ExifToolSays(readers.exiftool.output) << "\n";
        if (readers.tiffinfo.failed || readers.tiffcp.failed) {
            EXPECT_EQ(hit->severity, Severity::Error) << "libtiff refuses the file";
        }
        if (row.profile == Profile::GeoTiff) {
            // The georeference GDAL makes of the file is what the geotiff profile's severity follows.
            const auto [at, fresh] = sourceGeoreferenced.try_emplace(row.file, false);
            if (fresh) at->second = AskReaders(files.dir / (std::string(row.file) + ".tif")).georeferenced;
            EXPECT_TRUE(at->second) << row.file;
            EXPECT_EQ(hit->severity, readers.georeferenced ? Severity::Warning : Severity::Error)
                << (readers.georeferenced ? "GDAL keeps the georeference" : "GDAL drops the georeference");
        }
    }
    for (std::string_view code : FindingCodes())
        if (IsCheckedOnOtherWritersFiles(code)) {
            EXPECT_TRUE(found.count(std::string(code))) << code;
        }
}

// The writers' own files keep every one of these rules, under every profile;
// DNG's LensInfo of unknown f-numbers (0/0) among them.
TEST(WriterRules, TheWritersOwnFilesKeepTheRules) {
    WrittenFiles files;
    ASSERT_TRUE(files.failed.empty()) << "a writer failed: " << files.failed;
    for (const char* name : {"utm", "tmerc", "rotated", "exif", "icc", "xmp", "dng"}) {
        SCOPED_TRACE(name);
        const std::vector<Finding> findings = Check(files[name], {AllProfiles().begin(), AllProfiles().end()});
        for (const Finding& f : findings) {
            EXPECT_FALSE(IsCheckedOnOtherWritersFiles(f.code)) << Describe(findings);
            EXPECT_NE(f.code, "rational-zero-denominator") << Describe(findings);
            EXPECT_NE(f.code, "exif-required-missing") << Describe(findings);
        }
    }
}

// Without a reader of ICC profiles and XMP the check says nothing of them,
// and reads the IPTC records all the same.
TEST(WriterRules, WithoutAnEmbeddedDataReaderTheProfileAndPacketAreNotJudged) {
    WrittenFiles files;
    ASSERT_TRUE(files.failed.empty()) << "a writer failed: " << files.failed;
    TiffSurgery icc(files["icc"]);
    StoreText(icc, icc.ValueAt(tag::kInterColorProfile) + 36, "xxxx");
    TiffSurgery xmp(files["xmp"]);
    StoreText(xmp, FindInValue(xmp, tag::kXMP, "</dc:title>"), "</dc:titlX>");
    xmp.Raw()[xmp.ValueAt(tag::kIPTCNAA) + 1] = 12;
    for (const TiffSurgery* t : {&icc, &xmp}) {
        for (const Finding& f : Check(t->Bytes(), {}, nullptr)) {
            EXPECT_TRUE(f.code.rfind("icc-", 0) != 0 && f.code.rfind("xmp-", 0) != 0) << f.message;
        }
    }
    const std::vector<Finding> iptc = Check(xmp.Bytes(), {}, nullptr);
    EXPECT_NE(FindAt(iptc, "iptc-record-bad", xmp.ValueAt(tag::kIPTCNAA) + 1), nullptr) << Describe(iptc);
}

}  // namespace
}  // namespace brellix
