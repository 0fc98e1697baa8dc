// The structure check of an entry against what the tag registry says of its
// tag: the field types it may have, how many values, the values an
// enumerated tag may take, and the kind of directory it belongs in.
#include <algorithm>

#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/read/FieldType.h"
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
        case 259:  // Compression
        case 262:  // PhotometricInterpretation
        case 263:  // Threshholding
        case 266:  // FillOrder
        case 274:  // Orientation
        case 284:  // PlanarConfiguration
        case 296:  // ResolutionUnit
        case 317:  // Predictor
        case 338:  // ExtraSamples
        case 339:  // SampleFormat
            return true;
        default: return false;
    }
}

void CheckEnumeration(Context& c, std::size_t d, const TagDefinition& tag, const TiffEntry& e, uint64_t position,
                      uint64_t number) {
    ReadEntryValues(c.file, c.layout, e, position, c.values);
    if (c.values.kind != ValueKind::Unsigned) return;
    for (uint64_t value : c.values.numbers) {
        if (!ValueNameOf(tag, value).empty()) continue;
        c.Report(
            d, Phase::Entries, number, "bad-enum", Severity::Warning, position, e.Tag,
            [&] {
                return EntryName(number, e.Tag) + ": " + std::string(tag.name) + " " + std::to_string(value) +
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
    if (IsPointerTag(e.Tag)) return;  // pointer entries have their own check (exif-pointer-wrong-type)
    if (!AllowedInLayout(*own, e.FieldType, c.layout)) {
        c.Report(
            d, Phase::Entries, number, "tag-wrong-type", Severity::Warning, position, e.Tag,
            [&] { return name() + ": " + std::string(own->name) + " has type " + TypeName(e.FieldType) + "; it is " + TypesText(*own); },
            SourceOf(kind, e.Tag), "entries of the wrong type");
        return;  // its count and values mean little in another type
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
