#include "tiff/listing/TagLabels.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <vector>

#include "tiff/facts/names/TagRegistry.h"

namespace brellix {
namespace {

struct TagEntry {
    uint16_t number;
    const char* words;  // without the trailing fill
};

// Ascending by tag number; searched by bisection.
constexpr TagEntry kTagLabels[] = {
    {254, "NewSubfileType"},
    {255, "SubfileType"},
    {256, "ImageWidth"},
    {257, "ImageLength"},
    {258, "BitsPerSample"},
    {259, "Compression"},
    {262, "Photom.Interpr."},
    {263, "Tresholding"},
    {264, "CellWidth"},
    {265, "CellLength"},
    {266, "FillOrder"},
    {269, "DocumentName"},
    {270, "ImageDescript."},
    {271, "Make"},
    {272, "Model"},
    {273, "StripOffsets"},
    {274, "Orientation"},
    {277, "SamplesPerPixel"},
    {278, "RowsPerStrip"},
    {279, "StripByteCounts"},
    {280, "MinSampleValue"},
    {281, "MaxSampleValue"},
    {282, "XResolution"},
    {283, "YResolution"},
    {284, "PlanarConfig."},
    {285, "PageName"},
    {286, "XPosition"},
    {287, "YPosition"},
    {288, "FreeOffsets"},
    {289, "FreeByteCounts"},
    {290, "GrayResp.Unit"},
    {291, "GrayResp.Curves"},
    {292, "Group3Options"},
    {293, "Group4Options"},
    {296, "ResolutionUnit"},
    {297, "PageNumber"},
    {300, "ColorResponseUnit"},
    {301, "ColorResp.Curves"},
    {305, "Software"},
    {306, "DateTime"},
    {315, "Artist"},
    {316, "HostComputer"},
    {317, "Predictor"},
    {318, "WhitePoint"},
    {319, "Prim.Chromatic."},
    {320, "ColorMap"},
    {321, "HalftoneHints"},
    {322, "TileWidth"},
    {323, "TileLength"},
    {324, "TileOffset"},
    {325, "TileByteCount"},
    {326, "BadFaxLines"},
    {327, "CleanFaxData"},
    {328, "Consec.BadFaxLines"},
    {330, "SubIFDs"},
    {332, "Inkset"},
    {333, "InkNames"},
    {334, "Number Of Inks"},
    {336, "Dot Range"},
    {337, "Target Printer"},
    {338, "Extra Samples"},
    {339, "Sample Format"},
    {340, "S Min Sample Val"},
    {341, "S Max Sample Val"},
    {342, "Transfer Range"},
    {343, "ClipPath       PMkr"},
    {344, "XClipPathUnits PMkr"},
    {345, "YClipPathUnits PMkr"},
    {346, "Indexed        PMkr"},
    {347, "JPEGTables     PShp"},
    {351, "OPIProxy       PMkr"},
    {512, "Jpeg Proc"},
    {513, "JPeg Interch Frmt"},
    {514, "Jpg inter fmtlngh"},
    {515, "Jpg Restrt interv"},
    {517, "Jpg lsless pred"},
    {518, "Jpg pnt transfer"},
    {519, "JPEGQTables"},
    {520, "JPEGDCTables"},
    {521, "JPEGACTables"},
    {529, "YCbCrCoefficients"},
    {530, "YCbCrSubSampling"},
    {531, "YCbCrPositioning"},
    {532, "Ref Black White"},
    {700, "XMP"},
    {32781, "Image ID       PMkr"},
    {32934, "Private tag Kodak"},
    {32957, "W&Wilson Punch Data"},
    {32958, "W&Wilson Print Data"},
    {32959, "Reduction Ratio W&W"},
    {32960, "X axis offset   W&W"},
    {32961, "Y axis offset   W&W"},
    {32995, "Matteing"},
    {32997, "DataType"},
    {32998, "ImageDepth"},
    {33421, "CFA RepeatPaternDim"},
    {33422, "CFAPattern"},
    {33423, "BatteryLevel"},
    {33432, "Copyright"},
    {33434, "ExposureTime"},
    {33437, "Fnumber"},
    {33550, "ModelPixScaleTg GEO"},
    {33723, "IPTC/NAA"},
    {33920, "IntrgraphMatrixTag"},
    {33922, "ModelTiepointTag"},
    {34016, "Site"},
    {34017, "ColorSequence"},
    {34018, "IT8Header"},
    {34019, "RasterPadding"},
    {34020, "BitsPerRunLength"},
    {34021, "BitsPerExtdRunLngth"},
    {34022, "ColorTable"},
    {34023, "ImageColorIndicator"},
    {34024, "BackgroundColorInd"},
    {34025, "ImageColorValue"},
    {34026, "BackgrndColorValue"},
    {34027, "PixelInensityRange"},
    {34028, "TransparencyIndictr"},
    {34029, "ColorCharacterizatn"},
    {34030, "HCUsage"},
    {34264, "ModelTransf.Tag"},
    {34377, "PhotoshopImageResrs"},
    {34665, "ExifIFD   Photoshop"},
    {34675, "InterColourProfile"},
    {34737, "GeoAsciiParamsTag"},
    {34850, "ExposureProgram"},
    {34852, "SpectralSensitivity"},
    {34853, "GPSInfo"},
    {34855, "ISOSpeedRatings"},
    {34856, "OECF"},
    {34857, "Interlace"},
    {34858, "TimeZoneOffset"},
    {34859, "SelfTimerMode"},
    {34908, "FaxRecvParams"},
    {34909, "FaxSubAddress"},
    {34910, "FaxRecvTime"},
    {36864, "ExifVersion"},
    {36867, "DateTimeOriginal"},
    {36868, "DateTimeDigitized"},
    {37121, "ComponentsConfigrtn"},
    {37122, "CompressedBitsPrPix"},
    {37377, "ShutterSpeedValue"},
    {37378, "ApertureValue"},
    {37379, "BrightnessValue"},
    {37380, "ExposureBiasValue"},
    {37381, "MaxApertureValue"},
    {37382, "SubjectDistance"},
    {37383, "MeteringMode"},
    {37384, "LightSource"},
    {37385, "Flash"},
    {37386, "FocalLength"},
    {37387, "FlashEnergy"},
    {37388, "SpatialFreqResponse"},
    {37389, "Noise"},
    {37390, "FocalPlaneXRes"},
    {37391, "FocalPlaneYRes"},
    {37392, "FocalPlaneResUnit"},
    {37393, "ImageNumber"},
    {37394, "SecurityClassifictn"},
    {37395, "ImageHistory"},
    {37396, "SubjectLocat./Area"},
    {37397, "ExposureIndex"},
    {37398, "TIFF/EPStandardID"},
    {37399, "SensingMethod"},
    {37439, "StoNits"},
    {37500, "MakerNote"},
    {37510, "UserComment"},
    {37521, "SubSecTimeOriginal"},
    {37522, "SubSecTimeDigitized"},
    {37724, "ImageSourceDataPShp"},
    {40960, "FlashpixVersion"},
    {40961, "ColorSpace"},
    {40962, "PixelXDimension"},
    {40963, "PixelYDimension"},
    {40964, "RelatedSoundFile"},
    {40965, "InteroperabilityIFD"},
    {41483, "FlashEnergy"},
    {41484, "SpatialFreqResponse"},
    {41486, "FocalPlaneXRes"},
    {41487, "FocalPlaneYRes"},
    {41488, "FocalPlaneResUnit"},
    {41492, "SubjectLocation"},
    {41493, "ExposureIndex"},
    {41495, "SensingMethod"},
    {41728, "FileSource"},
    {41729, "SceneType"},
    {41730, "CFAPattern"},
    {41985, "CustomRendered"},
    {41986, "ExposureMode"},
    {41987, "WhiteBalance"},
    {41988, "DigitalZoomRatio"},
    {41989, "FocalLgthIn35mmFilm"},
    {41990, "SceneCaptureType"},
    {41991, "GainControl"},
    {41992, "Contrast"},
    {41993, "Saturation"},
    {41994, "Sharpness"},
    {41995, "DeviceSettingDescr"},
    {41996, "SubjectDistRange"},
    {50255, "PhotoshopAnnottions"},
};

constexpr std::array<const char*, 13> kFieldTypeNames = {
    "Unknown", "Byte",  "Ascii",     "Short",  "Long",  "Rational", "SByte",
    "Undefined", "SShort", "SLong", "SRational", "Float", "Double",
};

constexpr bool TableIsSorted() {
    for (std::size_t i = 1; i < std::size(kTagLabels); ++i)
        if (kTagLabels[i - 1].number >= kTagLabels[i].number) return false;
    return true;
}
static_assert(TableIsSorted(), "tag table must be strictly ascending");

// The labels filled out to their full width, in the order of kTagLabels.
const std::array<std::string, std::size(kTagLabels)>& PaddedLabels() {
    static const auto labels = [] {
        std::array<std::string, std::size(kTagLabels)> padded;
        for (std::size_t i = 0; i < padded.size(); ++i) {
            padded[i] = kTagLabels[i].words;
            padded[i].resize(kTagLabelWidth, ' ');
        }
        return padded;
    }();
    return labels;
}

// For every 16-bit tag number, its place in kTagLabels plus one, or 0 when it has none.
const std::array<uint8_t, 65536>& LabelIndex() {
    static const auto index = [] {
        static_assert(std::size(kTagLabels) < 255);
        std::array<uint8_t, 65536> places{};
        for (std::size_t i = 0; i < std::size(kTagLabels); ++i) places[kTagLabels[i].number] = static_cast<uint8_t>(i + 1);
        return places;
    }();
    return index;
}

}  // namespace

std::string_view TagLabel(int32_t tag) {
    if (tag < 0 || tag > 0xFFFF) return kUnknownTagLabel;
    const uint8_t place = LabelIndex()[static_cast<std::size_t>(tag)];
    if (place == 0) return kUnknownTagLabel;
    return PaddedLabels()[place - 1u];
}

std::string_view FieldTypeLabel(int32_t fieldType) {
    if (fieldType < 1 || fieldType >= static_cast<int32_t>(kFieldTypeNames.size())) return kFieldTypeNames[0];
    return kFieldTypeNames[static_cast<std::size_t>(fieldType)];
}

std::string_view BigTiffFieldTypeLabel(int32_t fieldType) {
    switch (fieldType) {
        case 16: return "Long8";
        case 17: return "SLong8";
        case 18: return "Ifd8";
        default: return FieldTypeLabel(fieldType);
    }
}

namespace {

// Each registry table's labels filled out to the column's width, in the order of the table.
const std::vector<std::string>& PaddedRegistryLabels(DirectoryKind kind) {
    static const auto tables = [] {
        std::array<std::vector<std::string>, 4> padded;
        const DirectoryKind kinds[] = {DirectoryKind::Page, DirectoryKind::Exif, DirectoryKind::Gps, DirectoryKind::Interop};
        for (std::size_t k = 0; k < padded.size(); ++k) {
            for (const TagDefinition& tag : TagTable(kinds[k])) {
                std::string label(tag.label.empty() ? tag.name : tag.label);
                label.resize(std::max(label.size(), kTagLabelWidth), ' ');
                padded[k].push_back(std::move(label));
            }
        }
        return padded;
    }();
    switch (kind) {
        case DirectoryKind::Exif: return tables[1];
        case DirectoryKind::Gps: return tables[2];
        case DirectoryKind::Interop: return tables[3];
        default: return tables[0];
    }
}

}  // namespace

std::string_view RowLabel(DirectoryKind kind, uint16_t tag) {
    // Pages keep their own table; the other directories are labelled from their kind's.
    if (kind == DirectoryKind::Page) return TagLabel(tag);
    const TagDefinition* known = NamedTag(kind, tag);
    if (!known) return kUnknownTagLabel;
    // The tag lies in its own kind's table, or in the one a page or Exif directory falls back to.
    for (DirectoryKind table : {kind, DirectoryKind::Page, DirectoryKind::Exif}) {
        const std::span<const TagDefinition> definitions = TagTable(table);
        if (known >= definitions.data() && known < definitions.data() + definitions.size())
            return PaddedRegistryLabels(table)[static_cast<std::size_t>(known - definitions.data())];
    }
    return kUnknownTagLabel;
}

std::string TagName(int32_t tag) { return std::string(TagLabel(tag)); }

std::string FieldTypeName(int32_t fieldType) { return std::string(FieldTypeLabel(fieldType)); }

std::size_t TagTableSize() { return std::size(kTagLabels); }

uint16_t TagTableNumber(std::size_t index) { return kTagLabels[index].number; }

}  // namespace brellix
