// The structure check of the values of the Exif and GPS directories: the
// version texts, the tags the exif profile requires, and the GPS position's
// references and angles.
//
// A GPS reference or angle that cannot be meant makes the position wrong
// (readers show it as it stands): an error under the exif profile, a warning
// without it. A version that is not four digits is a warning either way.
#include <charconv>
#include <string_view>

#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {
namespace {

constexpr const char* kGpsRule = "Exif 3.0, GPS attribute information";

// "70", "29.88": a number as short as it reads.
std::string Decimal(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10).ptr;
    return std::string(text, end);
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string Hex(uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("\\x") + kDigits[b >> 4] + kDigits[b & 0xF];
}

// A version text of four bytes, each a digit: "0232".
void CheckVersionText(Context& c, std::size_t d, const TagSlot& slot, const char* tagName, const char* rule) {
    if (slot.entry.Count != 4) return;  // a tag-wrong-count finding
    ReadEntryValues(c.file, c.layout, slot.entry, slot.position, c.values);
    const std::vector<uint8_t>& b = c.values.bytes;
    if (b.size() != 4) return;
    for (std::size_t i = 0; i < 4; ++i) {
        if (b[i] >= '0' && b[i] <= '9') continue;
        std::string shown;
        for (uint8_t ch : b) shown += ch >= 0x20 && ch < 0x7F ? std::string(1, char(ch)) : Hex(ch);
        c.Report(d, Phase::Image, slot.number, "exif-version-bad", Severity::Warning, c.values.valuePosition + i,
                 slot.entry.Tag,
                 EntryName(slot.number, slot.entry.Tag) + ": " + tagName + " is \"" + shown +
                     "\", not four ASCII digits such as \"0232\"",
                 rule, "version texts");
        return;
    }
}

// Tags Exif requires in the Exif IFD of a TIFF file besides ExifVersion (exif-required-missing in any case).
void CheckMandatoryTags(Context& c, std::size_t d, const DirectoryTags& tags) {
    RuleScope scope(c, Profile::Exif);
    const uint64_t offset = c.s.directories[d].offset;
    for (const auto& [tag, name] : {std::pair{exif_tag::kFlashpixVersion, "FlashpixVersion"},
                                    std::pair{exif_tag::kColorSpace, "ColorSpace"}}) {
        if (tags.Has(tag)) continue;
        c.Report(d, Phase::Image, 0, "exif-required-missing", Severity::Warning, offset, tag,
                 "the Exif IFD at " + GroupedNumber(offset) + " has no " + name + " (tag " + std::to_string(tag) +
                     "), which Exif requires",
                 "Exif 3.0, Exif IFD attribute information", "required Exif tags missing");
    }
}

// An ASCII reference or a BYTE or SHORT code of the GPS IFD: one of the values its table names.
void CheckGpsCode(Context& c, std::size_t d, const TagSlot& slot, const char* code, Severity severity) {
    const TagDefinition* def = FindTag(DirectoryKind::Gps, slot.entry.Tag);
    if (!def || def->values.empty() || !def->AllowsType(slot.entry.FieldType)) return;
    ReadEntryValues(c.file, c.layout, slot.entry, slot.position, c.values);
    uint64_t value = 0;
    std::string shown;
    if (c.values.kind == ValueKind::Text) {
        const std::string text = c.values.strings.empty() ? "" : c.values.strings[0];
        if (text.empty()) return;  // no reference recorded: the position is not given
        for (std::size_t i = 0; i < text.size() && i < 4; ++i) value = value << 8 | static_cast<uint8_t>(text[i]);
        if (text.size() > 4) value = UINT64_MAX;
        shown = Quoted(text.substr(0, 16));
    } else if (c.values.kind == ValueKind::Unsigned && !c.values.numbers.empty()) {
        value = c.values.numbers[0];
        shown = std::to_string(value);
    } else {
        return;
    }
    if (!ValueNameOf(*def, value).empty()) return;
    std::string allowed;
    for (std::size_t i = 0; i < def->values.size(); ++i) {
        const uint64_t v = def->values[i].value;
        const std::string one = c.values.kind == ValueKind::Text ? Quoted(std::string(1, char(v))) : std::to_string(v);
        allowed += (i == 0 ? "" : i + 1 == def->values.size() ? " or " : ", ") + one;
    }
    c.Report(d, Phase::Image, slot.number, code, severity, c.values.valuePosition, slot.entry.Tag,
             EntryName(slot.number, slot.entry.Tag) + ": " + std::string(def->name) + " is " + shown + ", not " + allowed,
             kGpsRule, "GPS values no text defines");
}

// Degrees, minutes and seconds of a latitude (to 90) or a longitude (to 180).
void CheckGpsAngle(Context& c, std::size_t d, const TagSlot& slot, double most) {
    if (slot.entry.FieldType != kTypeRational || slot.entry.Count != 3) return;  // tag-wrong-type or -count
    ReadEntryValues(c.file, c.layout, slot.entry, slot.position, c.values);
    if (c.values.kind != ValueKind::Rational || c.values.numbers.size() != 6) return;
    const TagDefinition* def = FindTag(DirectoryKind::Gps, slot.entry.Tag);
    const std::string name = def ? std::string(def->name) : "the angle";
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const uint64_t denominator = c.values.numbers[2 * i + 1];
        if (denominator == 0) return;  // unknown, or a rational-zero-denominator finding
        parts[i] = static_cast<double>(c.values.numbers[2 * i]) / static_cast<double>(denominator);
    }
    const char* units[] = {"degrees", "minutes", "seconds"};
    const char* kind = most == 90 ? "latitude" : "longitude";
    const double limits[] = {most, 60, 60};
    for (std::size_t i = 0; i < 3; ++i) {
        const bool over = i == 0 ? parts[i] > limits[i] : parts[i] >= limits[i];
        if (!over) continue;
        c.Report(d, Phase::Image, slot.number, "gps-coordinate-range", Severity::Error,
                 c.values.valuePosition + 8 * i, slot.entry.Tag,
                 [&] {
                     return EntryName(slot.number, slot.entry.Tag) + ": " + name + " has " + Decimal(parts[i]) +
                            " " + units[i] +
                            (i == 0 ? ", more than the " + Decimal(most) + " of a " + kind : std::string(", where ") + units[i] + " stay below 60");
                 },
                 kGpsRule, "GPS angles out of range");
        return;
    }
    const double whole = parts[0] + parts[1] / 60 + parts[2] / 3600;
    if (whole > most)
        c.Report(d, Phase::Image, slot.number, "gps-coordinate-range", Severity::Error, c.values.valuePosition,
                 slot.entry.Tag,
                 [&] {
                     return EntryName(slot.number, slot.entry.Tag) + ": " + name + " is " + Decimal(whole) +
                            " degrees in all, more than the " + Decimal(most) + " of a " + kind;
                 },
                 kGpsRule, "GPS angles out of range");
}

void CheckGpsDirectory(Context& c, std::size_t d, const DirectoryTags& tags) {
    RuleScope scope(c, Profile::Exif, Severity::Warning);
    for (uint16_t ref : {gps_tag::kGPSLatitudeRef, gps_tag::kGPSLongitudeRef, gps_tag::kGPSAltitudeRef,
                         gps_tag::kGPSDestLatitudeRef, gps_tag::kGPSDestLongitudeRef})
        if (const TagSlot* slot = tags.Find(ref)) CheckGpsCode(c, d, *slot, "gps-ref-bad", Severity::Error);
    if (const TagSlot* slot = tags.Find(gps_tag::kGPSDifferential))
        CheckGpsCode(c, d, *slot, "gps-differential-bad", Severity::Warning);
    for (const auto& [tag, most] : {std::pair{gps_tag::kGPSLatitude, 90.0}, std::pair{gps_tag::kGPSLongitude, 180.0},
                                    std::pair{gps_tag::kGPSDestLatitude, 90.0},
                                    std::pair{gps_tag::kGPSDestLongitude, 180.0}})
        if (const TagSlot* slot = tags.Find(tag)) CheckGpsAngle(c, d, *slot, most);
}

}  // namespace

void CheckExifValues(Context& c, std::size_t d, const DirectoryTags& tags) {
    const DirectoryFacts& f = c.s.directories[d];
    if (!f.countRead || f.declaredCount == 0) return;
    if (f.kind == DirectoryKind::Exif) {
        {
            RuleScope scope(c, Profile::Exif, Severity::Warning);
            if (const TagSlot* v = tags.Find(exif_tag::kExifVersion)) CheckVersionText(c, d, *v, "ExifVersion", "Exif 3.0, ExifVersion");
            if (const TagSlot* v = tags.Find(exif_tag::kFlashpixVersion)) CheckVersionText(c, d, *v, "FlashpixVersion", "Exif 3.0, FlashpixVersion");
        }
        CheckMandatoryTags(c, d, tags);
    } else if (f.kind == DirectoryKind::Gps) {
        CheckGpsDirectory(c, d, tags);
    }
}

}  // namespace brellix::check
