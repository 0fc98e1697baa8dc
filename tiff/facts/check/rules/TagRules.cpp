// The structure check of an entry against what the tag registry says of its
// tag: the field types it may have, how many values, the values an
// enumerated tag may take, and the kind of directory it belongs in.
#include <algorithm>

#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/names/TagRegistry.h"

namespace brellix::check {
namespace {

// Where a tag is defined, for a finding's rule.
const char* SourceOf(DirectoryKind kind, uint16_t tag) {
    if (kind == DirectoryKind::Gps) return "Exif 3.0, GPS attribute information";
    if (kind == DirectoryKind::Interop) return "Exif 3.0, Interoperability IFD";
    if (kind == DirectoryKind::Exif) return "Exif 3.0, Exif IFD attribute information";
    if (tag <= 532) return "TIFF 6.0, the tag's definition";
    if (tag >= 50706 && tag < 53000) return "DNG 1.7, the tag's definition";
    if (tag == 33550 || tag == 33922 || tag == 34264 || (tag >= 34735 && tag <= 34737)) return "GeoTIFF 1.1";
    if ((tag >= 33421 && tag <= 33437) || (tag >= 37387 && tag <= 37399)) return "TIFF/EP, the tag's definition";
    return "the tag's registration";
}

// The field types a BigTIFF file may use in place of those the tag names.
bool AllowedInLayout(const TagDefinition& tag, uint16_t type, const TiffLayout& layout) {
    if (tag.AllowsType(type)) return true;
    if (!layout.IsBig()) return false;
    return (type == kTypeLong8 && tag.AllowsType(kTypeLong)) || (type == kTypeIfd8 && tag.AllowsType(kTypeIfd)) ||
           (type == kTypeSLong8 && tag.AllowsType(kTypeSLong));
}

// True when every type the tag may have holds integers.
bool HoldsIntegersOnly(const TagDefinition& tag) {
    if (tag.types == 0) return false;
    for (uint16_t type : {kTypeAscii, kTypeRational, kTypeSRational, kTypeFloat, kTypeDouble, kTypeUndefined})
        if (tag.types & FieldTypeBit(type)) return false;
    return true;
}

std::string TypesText(const TagDefinition& tag) {
    std::string text;
    std::vector<std::string> names;
    for (uint16_t type = 1; type <= 129; ++type)  // every code FieldTypeBit gives a bit, up to UTF-8's
        if (tag.types & FieldTypeBit(type)) names.push_back(TypeName(type));
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

// The counts a fixed rule allows, in words; empty when the count fits the rule
// or the rule depends on other tags (which the image checks look at).
std::string CountFault(const TagDefinition& tag, uint64_t count) {
    switch (tag.count) {
        case CountRule::Fixed:
            return count == tag.countValue ? "" : "exactly " + std::to_string(tag.countValue);
        case CountRule::OneOf: {
            if (count < 32 && (tag.countValue >> count & 1u)) return "";
            std::string allowed;
            for (uint32_t n = 0; n < 32; ++n)
                if (tag.countValue >> n & 1u) allowed += (allowed.empty() ? "" : " or ") + std::to_string(n);
            return allowed;
        }
        case CountRule::Multiple:
            return count > 0 && tag.countValue > 0 && count % tag.countValue == 0
                       ? ""
                       : "a multiple of " + std::to_string(tag.countValue);
        default: return "";
    }
}

// The enumerated tags whose every value must be one the texts name: a reader
// cannot make sense of another.
bool ValuesMustBeNamed(DirectoryKind kind, uint16_t tag) {
    if (IsExifKind(kind)) return false;
    switch (tag) {
        case tag::kCompression:
        case tag::kPhotometricInterpretation:
        case tag::kThreshholding:
        case tag::kFillOrder:
        case tag::kOrientation:
        case tag::kPlanarConfiguration:
        case tag::kResolutionUnit:
        case tag::kPredictor:
        case tag::kExtraSamples:
        case tag::kSampleFormat:
            return true;
        default: return false;
    }
}

// The fields libtiff reads to decode an image: one it cannot read refuses the image.
bool DecodingNeeds(DirectoryKind kind, uint16_t tag) {
    if (kind != DirectoryKind::Page && kind != DirectoryKind::SubIfd) return false;
    switch (tag) {
        case tag::kImageWidth: case tag::kImageLength: case tag::kBitsPerSample: case tag::kCompression:
        case tag::kSamplesPerPixel: case tag::kRowsPerStrip: case tag::kPlanarConfiguration:
        case tag::kSampleFormat: case tag::kExtraSamples: case tag::kTileWidth: case tag::kTileLength:
        case tag::kStripOffsets: case tag::kStripByteCounts: case tag::kTileOffsets: case tag::kTileByteCounts:
            return true;
        default: return false;
    }
}

// Where the strips and tiles are: libtiff takes them in unsigned types only.
bool IsBlockArray(uint16_t tag) {
    return tag == tag::kStripOffsets || tag == tag::kStripByteCounts || tag == tag::kTileOffsets ||
           tag == tag::kTileByteCounts;
}

// What readers do with a field of the wrong type: libtiff converts any integer
// type to the one a tag has, and passes over most other tags; but a field it
// needs to decode the image in a type that holds no integers (ImageWidth in
// ASCII, Compression as a FLOAT), or strips in a signed type, it refuses.
Severity WrongTypeSeverity(DirectoryKind kind, uint16_t tag, uint16_t type, const TiffLayout& layout) {
    if (!DecodingNeeds(kind, tag)) return Severity::Warning;
    if (IsBlockArray(tag)) return HoldsUnsignedNumbers(type, layout) ? Severity::Warning : Severity::Error;
    return HoldsIntegers(type, layout) ? Severity::Warning : Severity::Error;
}

// A value a text does not name: where readers cannot decode the image without
// knowing it (a compression with no codec, a planar configuration or sample
// format or extra sample or predictor they do not know), they refuse it.
Severity UnnamedValueSeverity(uint16_t tag) {
    switch (tag) {
        case tag::kCompression: case tag::kPlanarConfiguration: case tag::kExtraSamples:
        case tag::kSampleFormat: case tag::kPredictor:
            return Severity::Error;
        default: return Severity::Warning;
    }
}

void CheckEnumeration(Context& c, std::size_t d, const TagDefinition& tag, const TiffEntry& e, uint64_t position,
                      uint64_t number) {
    ReadEntryValues(c.file, c.layout, e, position, c.values);
    // Values are read by their value whatever the integer type; a negative one is named by no text.
    const bool signedType = c.values.kind == ValueKind::Signed;
    if (c.values.kind != ValueKind::Unsigned && !signedType) return;
    for (uint64_t value : c.values.numbers) {
        const bool negative = signedType && static_cast<int64_t>(value) < 0;
        if (!negative && !ValueNameOf(tag, value).empty()) continue;
        c.Report(
            d, Phase::Entries, number, "bad-enum", UnnamedValueSeverity(e.Tag), position, e.Tag,
            [&] {
                return EntryName(number, e.Tag) + ": " + std::string(tag.name) + " " +
                       (negative ? std::to_string(static_cast<int64_t>(value)) : std::to_string(value)) +
                       " is none of the values the texts define";
            },
            SourceOf(c.s.directories[d].kind, e.Tag), "entries with values no text defines");
        return;  // one finding an entry, whatever its values
    }
}

}  // namespace

void CheckTagRules(Context& c, std::size_t d, const TiffEntry& e, uint64_t position, uint64_t number) {
    const DirectoryKind kind = c.s.directories[d].kind;
    const auto name = [&] { return EntryName(number, e.Tag); };  // made only for a finding
    const TagDefinition* own = FindTag(kind, e.Tag);
    if (!own) {
        // A tag of another kind of directory: an Exif tag in a page, a page's tag in the Exif IFD.
        const bool pageLike = kind == DirectoryKind::Page || kind == DirectoryKind::SubIfd || kind == DirectoryKind::Other;
        const TagDefinition* elsewhere = pageLike ? FindTag(DirectoryKind::Exif, e.Tag) : FindTag(DirectoryKind::Page, e.Tag);
        if (elsewhere) {
            const char* belongs = pageLike ? "the Exif IFD" : "a page's IFD";
            // The standards' own numbers (TIFF's below 32768, TIFF/EP's and Exif's from 33421 to
            // 42239) are wrong elsewhere; a vendor's private tag there is only odd.
            const bool standard = pageLike ? e.Tag >= 33421 && e.Tag < 42240 : e.Tag < 32768;
            c.Report(d, Phase::Entries, number, "tag-wrong-ifd", standard ? Severity::Warning : Severity::Info,
                     position, e.Tag,
                     [&] {
                         return name() + ", " + std::string(elsewhere->name) + ", belongs in " + belongs +
                                ", not in this " + DirectoryKindName(kind) + " IFD";
                     },
                     SourceOf(pageLike ? DirectoryKind::Exif : DirectoryKind::Page, e.Tag), "tags in the wrong directory");
        }
        return;
    }
    // The Exif, GPS and Interoperability pointers have their own check (exif-pointer-wrong-type).
    if (e.Count == 0 && !IsExifKind(KindOfPointer(e.Tag))) {
        c.Report(
            d, Phase::Entries, number, "count-zero", DecodingNeeds(kind, e.Tag) ? Severity::Error : Severity::Warning,
            position, e.Tag,
            [&] {
                return name() + ": " + std::string(own->name) + " has no values (count 0)" +
                       (DecodingNeeds(kind, e.Tag) ? ", and readers refuse the image without them" : "");
            },
            SourceOf(kind, e.Tag), "entries of no values");
        return;
    }
    if (IsPointerTag(e.Tag)) return;  // pointer entries have their own check (exif-pointer-wrong-type)
    if (!AllowedInLayout(*own, e.FieldType, c.layout)) {
        const Severity severity = WrongTypeSeverity(kind, e.Tag, e.FieldType, c.layout);
        // An integer where the tag holds integers is taken by its value; anything else is passed over.
        const bool converted = HoldsIntegers(e.FieldType, c.layout) && HoldsIntegersOnly(*own);
        c.Report(
            d, Phase::Entries, number, "tag-wrong-type", severity, position, e.Tag,
            [&] {
                return name() + ": " + std::string(own->name) + " has type " + TypeName(e.FieldType) + "; it is " +
                       TypesText(*own) +
                       (severity == Severity::Error ? ", and readers refuse the image in another type"
                        : converted                 ? "; readers take its value all the same"
                                                    : "; readers pass it over");
            },
            SourceOf(kind, e.Tag), "entries of the wrong type");
        // Integers are still read by their value, as readers read them; other types mean little.
        if (!converted) return;
    }
    // Texts say their length with their NUL, which the ASCII checks look at.
    if (e.FieldType != kTypeAscii && !HasGeoTiffCountRule(kind, e.Tag)) {
        const std::string allowed = CountFault(*own, e.Count);
        if (!allowed.empty())
            c.Report(
                d, Phase::Entries, number, "tag-wrong-count", Severity::Warning, position, e.Tag,
                [&] {
                    return name() + ": " + std::string(own->name) + " has " + std::to_string(e.Count) +
                           (e.Count == 1 ? " value" : " values") + "; it has " + allowed;
                },
                SourceOf(kind, e.Tag), "entries with the wrong number of values");
    }
    if (ValuesMustBeNamed(kind, e.Tag) && !own->values.empty()) CheckEnumeration(c, d, *own, e, position, number);
}

}  // namespace brellix::check
