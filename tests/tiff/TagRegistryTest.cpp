// The tag registry: the same number named by the kind of its directory, what
// each tag allows, value and type names, GeoKeys, and the build's checks of
// the tables it is made from.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/ScratchFolder.h"
#include "tiff/facts/names/TagRegistry.h"

using namespace brellix;
using brellix::testing::ScratchFolder;
using brellix::testing::WriteWhole;

namespace {

std::string NameIn(DirectoryKind kind, uint16_t number) {
    const TagDefinition* tag = NamedTag(kind, number);
    return tag ? std::string(tag->name) : "";
}

std::string OwnName(DirectoryKind kind, uint16_t number) {
    const TagDefinition* tag = FindTag(kind, number);
    return tag ? std::string(tag->name) : "";
}

struct ToolRun {
    int status;
    std::string output;  // what it wrote on standard output and standard error
};

// make-tag-tables run with the arguments (paths without spaces).
ToolRun MakeTagTables(const std::string& arguments) {
    const std::string command = std::string(BRELLIX_MAKE_TAG_TABLES) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    return {pclose(pipe), output};
}

}  // namespace

TEST(TagRegistry, NumbersAreNamedByTheKindOfTheirDirectory) {
    using K = DirectoryKind;
    const struct {
        K kind;
        uint16_t number;
        const char* own;    // in the kind's own table
        const char* named;  // as a directory of the kind names it
    } cases[] = {
        {K::Gps, 0, "GPSVersionID", "GPSVersionID"},
        {K::Page, 0, "", ""},
        {K::Gps, 1, "GPSLatitudeRef", "GPSLatitudeRef"},
        {K::Interop, 1, "InteroperabilityIndex", "InteroperabilityIndex"},
        {K::Page, 1, "", ""},
        {K::Exif, 1, "", ""},
        {K::Gps, 2, "GPSLatitude", "GPSLatitude"},
        {K::Interop, 2, "InteroperabilityVersion", "InteroperabilityVersion"},
        {K::Page, 2, "", ""},
        {K::Gps, 5, "GPSAltitudeRef", "GPSAltitudeRef"},
        {K::Gps, 6, "GPSAltitude", "GPSAltitude"},
        {K::Gps, 7, "GPSTimeStamp", "GPSTimeStamp"},
        {K::Page, 5, "", ""},
        {K::Page, 7, "", ""},
        {K::Interop, 4098, "RelatedImageLength", "RelatedImageLength"},
        {K::Page, 4098, "", ""},
        // TIFF/EP's and Exif's names for the same numbers.
        {K::Page, 37396, "SubjectLocation", "SubjectLocation"},
        {K::Exif, 37396, "SubjectArea", "SubjectArea"},
        {K::Exif, 41492, "SubjectLocation", "SubjectLocation"},
        {K::Page, 34855, "ISOSpeedRatings", "ISOSpeedRatings"},
        {K::Exif, 34855, "ISOSpeedRatings", "ISOSpeedRatings"},
        {K::Page, 37398, "TIFFEPStandardID", "TIFFEPStandardID"},
        // A page directory knows the Exif table's tags and an Exif directory the page table's.
        {K::Page, 36864, "", "ExifVersion"},
        {K::Exif, 256, "", "ImageWidth"},
        {K::Exif, 34853, "", "GPSInfo"},
        {K::Gps, 36864, "", ""},
        {K::Interop, 256, "", ""},
        // SubIFDs and other IFDs share the page table.
        {K::SubIfd, 50714, "BlackLevel", "BlackLevel"},
        {K::Other, 259, "Compression", "Compression"},
        {K::Page, 34665, "ExifOffset", "ExifOffset"},
        {K::Exif, 40965, "InteropOffset", "InteropOffset"},
        {K::Page, 52547, "ColumnInterleaveFactor", "ColumnInterleaveFactor"},
        {K::Exif, 42044, "MetadataEditingSoftware", "MetadataEditingSoftware"},
        {K::Page, 65535, "", ""},
        // The scanner tags only a page's listing labels are no kind's.
        {K::Page, 32957, "", ""},
        {K::SubIfd, 32959, "", ""},
        {K::Exif, 32961, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(DirectoryKindName(c.kind)) + " " + std::to_string(c.number));
        EXPECT_EQ(OwnName(c.kind, c.number), c.own);
        EXPECT_EQ(NameIn(c.kind, c.number), c.named);
    }
}

TEST(TagRegistry, TypesCountsAndLabels) {
    using K = DirectoryKind;
    const struct {
        K kind;
        uint16_t number;
        const char* label;
        std::initializer_list<uint16_t> allowed, refused;
        CountRule count;
        uint32_t countValue;
    } cases[] = {
        {K::Page, 256, "ImageWidth", {3, 4}, {1, 2, 16}, CountRule::Fixed, 1},
        {K::Page, 262, "Photom.Interpr.", {3}, {4}, CountRule::Fixed, 1},
        {K::Page, 273, "StripOffsets", {3, 4, 16}, {5, 18}, CountRule::Strips, 0},
        {K::Page, 320, "ColorMap", {3}, {4}, CountRule::ColorMap, 0},
        {K::Page, 336, "DotRange", {1, 3}, {4}, CountRule::SamplesPerPixel, 2},
        {K::Page, 330, "SubIFDs", {4, 13, 16, 18}, {3}, CountRule::Any, 0},
        {K::Page, 33922, "ModelTiepointTag", {12}, {11}, CountRule::Multiple, 6},
        {K::Page, 34264, "ModelTransformation", {12}, {5}, CountRule::Fixed, 16},
        {K::Page, 50721, "ColorMatrix1", {10}, {5}, CountRule::ColorPlanes, 3},
        {K::Page, 270, "ImageDescript.", {2, 129}, {7}, CountRule::Any, 0},
        {K::Page, 42112, "GDAL_METADATA", {2}, {1}, CountRule::Any, 0},
        {K::Page, 32934, "WangTag4", {1, 2, 7, 12}, {}, CountRule::Any, 0},
        {K::Exif, 36864, "ExifVersion", {7}, {1, 2}, CountRule::Fixed, 4},
        {K::Exif, 37396, "SubjectArea", {3}, {4}, CountRule::OneOf, (1u << 2) | (1u << 3) | (1u << 4)},
        {K::Exif, 41989, "FocalLgthIn35mmFilm", {3}, {4}, CountRule::Fixed, 1},
        {K::Exif, 42082, "SourceExposureTimes", {7}, {2}, CountRule::Any, 0},
        {K::Gps, 2, "GPSLatitude", {5}, {10}, CountRule::Fixed, 3},
        {K::Gps, 31, "GPSHPositioningErr", {5}, {3}, CountRule::Fixed, 1},
        {K::Interop, 1, "Interop.Index", {2}, {7}, CountRule::Fixed, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(DirectoryKindName(c.kind)) + " " + std::to_string(c.number));
        const TagDefinition* tag = FindTag(c.kind, c.number);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->label, c.label);
        for (uint16_t type : c.allowed) EXPECT_TRUE(tag->AllowsType(type)) << type;
        for (uint16_t type : c.refused) EXPECT_FALSE(tag->AllowsType(type)) << type;
        EXPECT_EQ(tag->count, c.count);
        EXPECT_EQ(tag->countValue, c.countValue);
    }
}

TEST(TagRegistry, ValueNames) {
    using K = DirectoryKind;
    const struct {
        K kind;
        uint16_t number;
        uint64_t value;
        const char* name;
    } cases[] = {
        {K::Page, 259, 5, "LZW"},
        {K::Page, 259, 32773, "PackBits"},
        {K::Page, 259, 52546, "JPEG XL"},
        {K::Page, 259, 12345, ""},
        {K::Page, 259, 0x100000005ull, ""},
        {K::Page, 296, 2, "Inch"},
        {K::Page, 296, 3, "Centimeter"},
        {K::Page, 262, 32803, "Color filter array"},
        {K::Page, 254, 0, "Full-resolution image"},   // a whole value of a flags tag
        {K::Page, 254, 1, ""},                        // a bit of it, not a whole value
        {K::Page, 50778, 21, "D65"},                  // the values of LightSource
        {K::Exif, 41728, 3, "Digital still camera"},
        {K::Exif, 40961, 0xFFFF, "Uncalibrated"},
        {K::Gps, 1, 'N', "North"},
        {K::Gps, 19, 'S', "South"},                   // GPSDestLatitudeRef shares GPSLatitudeRef's
        {K::Gps, 5, 1, "Below sea level"},
        {K::Interop, 1, 0x523938, "DCF basic file (sRGB)"},  // "R98"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " = " + std::to_string(c.value));
        const TagDefinition* tag = FindTag(c.kind, c.number);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(ValueNameOf(*tag, c.value), c.name);
    }
    const TagDefinition* flash = FindTag(K::Exif, 37385);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->flags);
    EXPECT_FALSE(FindTag(K::Page, 259)->flags);
}

TEST(TagRegistry, FieldTypeStandardNames) {
    const char* classic[] = {"",      "BYTE",   "ASCII",     "SHORT", "LONG",   "RATIONAL", "SBYTE",
                             "UNDEFINED", "SSHORT", "SLONG", "SRATIONAL", "FLOAT", "DOUBLE", "IFD",
                             "",      "",       "",          "",      "",       ""};
    for (uint16_t code = 0; code < std::size(classic); ++code) {
        EXPECT_EQ(FieldTypeStandardName(code, false), classic[code]) << code;
        const bool big = code >= 16 && code <= 18;
        const char* bigNames[] = {"LONG8", "SLONG8", "IFD8"};
        EXPECT_EQ(FieldTypeStandardName(code, true), big ? bigNames[code - 16] : classic[code]) << code;
    }
    EXPECT_EQ(FieldTypeStandardName(129, false), "UTF-8");
    EXPECT_EQ(FieldTypeStandardName(65535, true), "");
}

TEST(TagRegistry, GeoKeys) {
    const struct {
        uint16_t id;
        const char* name;
        GeoKeyPlace place;
        uint32_t code;
        const char* codeName;
    } cases[] = {
        {1024, "GTModelTypeGeoKey", GeoKeyPlace::Short, 1, "ModelTypeProjected"},
        {1025, "GTRasterTypeGeoKey", GeoKeyPlace::Short, 2, "RasterPixelIsPoint"},
        {1026, "GTCitationGeoKey", GeoKeyPlace::Ascii, 0, ""},
        {2054, "GeogAngularUnitsGeoKey", GeoKeyPlace::Short, 9102, "Angular_Degree"},
        {2057, "GeogSemiMajorAxisGeoKey", GeoKeyPlace::Double, 0, ""},
        {3072, "ProjectedCSTypeGeoKey", GeoKeyPlace::Short, 32767, "user-defined"},
        {3072, "ProjectedCSTypeGeoKey", GeoKeyPlace::Short, 32633, ""},  // EPSG codes stay numbers
        {3076, "ProjLinearUnitsGeoKey", GeoKeyPlace::Short, 9015, "Linear_Mile_International_Nautical"},
        {4099, "VerticalUnitsGeoKey", GeoKeyPlace::Short, 9001, "Linear_Meter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const GeoKeyDefinition* key = FindGeoKey(c.id);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->name, c.name);
        EXPECT_EQ(key->place, c.place);
        std::string_view codeName;
        for (const ValueName& v : key->codes)
            if (v.value == c.code) codeName = v.name;
        EXPECT_EQ(codeName, c.codeName);
    }
    EXPECT_EQ(FindGeoKey(1027), nullptr);
    EXPECT_EQ(FindGeoKey(0), nullptr);
}

// make-tag-tables refuses a table with a fault, naming the line.
TEST(TagTablesCheck, FaultsFailWithTheirLine) {
    const struct {
        const char* table;
        const char* fault;  // empty: the table is good
    } cases[] = {
        {"# a comment\n256 ImageWidth SHORT|LONG 1\n\n257 ImageLength SHORT 1\n  = 1 One\n  = 2 Two\n", ""},
        {"257 ImageLength SHORT 1\n256 ImageWidth SHORT 1\n", ":2: tag 256 out of order"},
        {"256 ImageWidth SHORT 1\n256 Other SHORT 1\n", ":2: tag 256 given twice"},
        {"256 PhotometricInterpretation SHORT 1\n", "longer than 19 characters"},
        {"256 A SHORT 1 Same\n257 B SHORT 1 Same\n", ":2: label \"Same\" is already used"},
        {"256 A WORD 1\n", "unknown field type \"WORD\""},
        {"256 A SHORT Pages\n", "unknown count rule \"Pages\""},
        {"256 A SHORT 1,31\n", "a count in a list of counts"},
        {"256 A SHORT 1\n  = 2 Two\n  = 1 One\n", ":3: values must be ascending"},
        {"256 A SHORT 1\n  & 0x2 0x1 Off\n", "has bits outside its mask"},
        {"256 A SHORT 1\n  & 0x2 0x2 Bit\n  = 0 Whole\n", "whole values come before bit fields"},
        {"256 A SHORT 1\n  like 300\n", ":1: tag 300 has no values of its own"},
        {"  = 1 One\n", ":1: a value line needs a tag line above it"},
        {"256 A SHORT\n", "a tag line is"},
        {"70000 A SHORT 1\n", "bad tag number"},
        // Page listing labels: kept as written, spaces inside and all; they may repeat.
        {"256 A SHORT 1\n  listed \"Clip   PMkr\"\n  = 1 One\n257 B SHORT 1 Bee\n  listed \"Clip   PMkr\"\n", ""},
        {"256 A SHORT 1\n  listed  \"A\"\n", ""},
        {"256 A SHORT 1\n  listed \"12345678901234567890\"\n", ":2: page listing label \"12345678901234567890\" is longer than 19"},
        {"256 A SHORT 1\n  listed \"A\"\n  listed \"B\"\n", ":3: tag 256 has a page listing label already"},
        {"256 A SHORT 1\n  = 1 One\n  listed \"A\"\n", ":3: a page listing label comes right under its tag line"},
        {"256 A SHORT 1\n  like 257\n  listed \"A\"\n257 B SHORT 1\n  = 1 One\n", ":3: a page listing label comes right under"},
        {"256 A SHORT 1\n  listed \"A \"\n", "ends in a space; the listing fills it out"},
        {"256 A SHORT 1\n  listed \"\"\n", "has at least one character"},
        {"256 A SHORT 1\n  listed \"Unknown Tag\"\n", "\"Unknown Tag\" is what the listing shows"},
        {"256 A SHORT 1\n  listed \"Caf\xE9\"\n", "page listing labels are printable ASCII"},
        {"256 A SHORT 1\n  listed \"A\x09B\"\n", "page listing labels are printable ASCII"},
        {"256 A SHORT 1\n  listed A\n", ":2: a page listing label is listed \"TEXT\""},
        {"256 A SHORT 1\n  listed \"A\n", ":2: a page listing label is listed \"TEXT\""},
        {"256 A SHORT 1\n  listed \"A\" also\n", ":2: a page listing label is listed \"TEXT\""},
        {"256 A SHORT 1\n  listed \"A\"B\"\n", ":2: a page listing label is listed \"TEXT\""},
        {"256 A SHORT 1\n  listed x \"A\"\n", ":2: a page listing label is listed \"TEXT\""},
        {"256 A SHORT 1\n  listedx \"A\"\n", ":2: a value line is"},
        // A tag only the page listing knows: no registry label, so its name may be long.
        {"32957 AScannerMakersPunchedCardData * *\n  listed \"Punch Data\" only\n", ""},
        {"256 A SHORT 1\n  listed \"A\" only\n", ":2: a tag only the page listing knows has \"* *\""},
        {"256 A * 1\n  listed \"A\" only\n", ":2: a tag only the page listing knows has \"* *\""},
        {"256 A * * Label\n  listed \"A\" only\n", ":1: a tag only the page listing knows has no label"},
        {"256 A * *\n  listed \"A\" only\n  = 1 One\n", ":1: a tag only the page listing knows names no values"},
        {"256 A * *\n  listed \"A\" only\n  like 257\n257 B SHORT 1\n  = 1 One\n", ":1: a tag only the page listing knows names no values"},
        {"256 A * *\n  listed \"A\" only\n257 B SHORT 1\n  like 256\n", ":3: tag 256 has no values of its own"},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string path = folder / "table.tags";
        WriteWhole(path, c.table);
        const ToolRun run = MakeTagTables("--check " + path);
        if (*c.fault == '\0') {
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(run.output, "");
        } else {
            EXPECT_NE(run.status, 0);
            EXPECT_NE(run.output.find(c.fault), std::string::npos) << run.output;
        }
    }
}

// What each kind of table may hold: page listing labels in the page and Exif
// tables, a number's in one of them only, and the tags only the page listing
// knows in the page table; the tables made are written whole or not at all.
TEST(TagTablesCheck, PageListingLabelsBelongToThePageAndExifTables) {
    const std::string page = "256 Width SHORT 1\n  listed \"Width\"\n", exif = "36864 Version UNDEFINED 4\n",
                      gps = "0 GPSVersionID BYTE 4\n", interop = "1 Index ASCII 4\n", keys = "1024 Model SHORT\n";
    const struct {
        std::string page, exif, gps, interop;
        const char* fault;  // empty: the tables are made
    } cases[] = {
        {page, exif, gps, interop, ""},
        {page + "32957 PunchData * *\n  listed \"Punch Data\" only\n", exif + "  listed \"ExifVersion\"\n", gps, interop, ""},
        // The page table's label would hide the Exif table's.
        {page, "256 Width SHORT 1\n  listed \"Width\"\n", gps, interop, "exif.tags:2: tag 256 has its page listing label in"},
        {page + "32957 PunchData * *\n  listed \"Punch Data\" only\n", "32957 Punch * *\n  listed \"Punch\"\n", gps,
         interop, "exif.tags:2: tag 32957 has its page listing label in"},
        // An Exif twin without a label of its own takes the page table's: no fault.
        {page, "256 Width SHORT 1\n", gps, interop, ""},
        {page, exif + "  listed \"V\" only\n", gps, interop, "exif.tags:2: tags only the page listing knows belong in the page table"},
        {page, exif, gps + "  listed \"GPSVersionID\"\n", interop, "gps.tags:2: page listing labels belong in the page and Exif"},
        {page, exif, gps, interop + "  listed \"Index\"\n", "interop.tags:2: page listing labels belong in the page and Exif"},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page + "|" + c.exif + "|" + c.gps + "|" + c.interop);
        const std::pair<const char*, const std::string*> tables[] = {
            {"page.tags", &c.page}, {"exif.tags", &c.exif}, {"gps.tags", &c.gps}, {"interop.tags", &c.interop}};
        std::string arguments = folder / "Tables.cpp";
        arguments += " " + folder / "Numbers.h";
        for (const auto& [name, text] : tables) {
            WriteWhole(folder / name, *text);
            arguments += " " + folder / name;
        }
        WriteWhole(folder / "geokeys.tags", keys);
        std::filesystem::remove(folder / "Tables.cpp");
        const ToolRun run = MakeTagTables(arguments + " " + folder / "geokeys.tags");
        if (*c.fault == '\0') {
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(run.output, "");
            EXPECT_TRUE(std::filesystem::exists(folder / "Tables.cpp"));
        } else {
            EXPECT_NE(run.status, 0);
            EXPECT_NE(run.output.find(c.fault), std::string::npos) << run.output;
            EXPECT_FALSE(std::filesystem::exists(folder / "Tables.cpp"));
        }
    }
}
