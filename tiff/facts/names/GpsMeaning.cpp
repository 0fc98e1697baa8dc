#include "tiff/facts/names/GpsMeaning.h"

#include <cmath>
#include <cstdio>

#include "tiff/facts/names/ExifTextMeaning.h"
#include "tiff/facts/names/MeaningText.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::meaning {
namespace {


// The reference's first character ('N', 'S', 'E', 'W'), or 0.
char Reference(DirectoryValues& others, uint16_t tag) {
    const EntryValueList* ref = others.ValuesOf(tag);
    if (!ref || ref->kind != ValueKind::Text || ref->strings.empty() || ref->strings[0].empty()) return 0;
    return ref->strings[0][0];
}

// Degrees, minutes and seconds as decimal degrees, or nothing when they are
// not 3 rationals or one has a denominator of 0.
std::optional<double> Degrees(const EntryValueList& v) {
    if (v.kind != ValueKind::Rational || RationalCount(v) != 3) return std::nullopt;
    double decimal = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto part = RationalValue(v, i);
        if (!part) return std::nullopt;
        decimal += *part / (i == 0 ? 1 : i == 1 ? 60 : 3600);
    }
    return decimal;
}

// A coordinate of the GPS directory in decimal degrees, signed by its reference.
std::optional<double> SignedDegrees(DirectoryValues& gps, uint16_t tag, char positive, char negative) {
    const EntryValueList* v = gps.ValuesOf(tag);
    if (!v) return std::nullopt;
    const std::optional<double> degrees = Degrees(*v);
    const char ref = Reference(gps, static_cast<uint16_t>(tag - 1));
    if (!degrees.has_value() || (ref != positive && ref != negative)) return std::nullopt;
    const double value = degrees.value();
    return ref == negative ? -value : value;
}

// `48° 51' 29.6" N = 48.858222°`.
std::string Coordinate(const EntryValueList& v, DirectoryValues& others, uint16_t refTag, bool latitude) {
    if (v.kind != ValueKind::Rational || RationalCount(v) != 3) return WrongValues("3 rationals", v);
    const char* units[] = {"° ", "' ", "\""};
    std::string out;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto part = RationalValue(v, i);
        if (!part) {
            return std::string(i == 0 ? "degrees" : i == 1 ? "minutes" : "seconds") + " with a denominator of 0";
        }
        AppendDecimal(out, *part);
        out += units[i];
    }
    double decimal = *Degrees(v);
    const char ref = Reference(others, refTag);
    const char positive = latitude ? 'N' : 'E';
    const char negative = latitude ? 'S' : 'W';
    if (ref == positive || ref == negative) {
        out += ' ';
        out += ref;
        if (ref == negative) decimal = -decimal;
    }
    out += " = ";
    AppendFixed(out, decimal, 6);
    out += "°";
    if (ref == 0) out += " (no reference)";
    else if (ref != positive && ref != negative) {
        out += " (reference \"";
        AppendText(out, std::string_view(&ref, 1));  // the file's byte: "\xNN" when it is no character
        out += std::string("\" is neither ") + positive + " nor " + negative + ")";
    }
    return out;
}

std::string TimeStamp(const EntryValueList& v) {
    if (v.kind != ValueKind::Rational || RationalCount(v) != 3) return WrongValues("3 rationals", v);
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const auto part = RationalValue(v, i);
        if (!part) return "a part with a denominator of 0";
        parts[i] = *part;
    }
    if (parts[0] < 0 || parts[0] >= 100 || parts[1] < 0 || parts[1] >= 100 || parts[2] < 0 || parts[2] >= 100)
        return Rationals(v) + " (not a time of day)";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%05.2f", static_cast<int>(parts[0]), static_cast<int>(parts[1]), parts[2]);
    std::string out = buf;
    if (parts[0] != std::floor(parts[0]) || parts[1] != std::floor(parts[1])) out += " (hours or minutes not whole: " + Rationals(v) + ")";
    return out;
}

std::string Altitude(const EntryValueList& v, DirectoryValues& others) {
    if (v.kind != ValueKind::Rational || RationalCount(v) != 1) return WrongValues("1 rational", v);
    const auto metres = RationalValue(v, 0);
    if (!metres) return "a denominator of 0";
    std::string out;
    AppendDecimal(out, *metres);
    out += " m";
    const EntryValueList* ref = others.ValuesOf(gps_tag::kGPSAltitudeRef);
    if (!ref || ref->kind != ValueKind::Unsigned || ref->numbers.empty()) return out + " (no altitude reference)";
    if (ref->numbers[0] == 0) return out + " above sea level";
    if (ref->numbers[0] == 1) return out + " below sea level";
    out += " (altitude reference ";
    AppendNumber(out, ref->numbers[0]);
    return out + " is not known)";
}

}  // namespace

GpsPosition ReadGpsPosition(DirectoryValues& gps) {
    GpsPosition position;
    position.latitude = SignedDegrees(gps, gps_tag::kGPSLatitude, 'N', 'S');
    position.longitude = SignedDegrees(gps, gps_tag::kGPSLongitude, 'E', 'W');
    const EntryValueList* altitude = gps.ValuesOf(gps_tag::kGPSAltitude);
    const EntryValueList* ref = gps.ValuesOf(gps_tag::kGPSAltitudeRef);
    if (altitude && altitude->kind == ValueKind::Rational && RationalCount(*altitude) == 1 && ref &&
        ref->kind == ValueKind::Unsigned && !ref->numbers.empty() && ref->numbers[0] <= 1) {
        if (const auto metres = RationalValue(*altitude, 0)) position.altitude = ref->numbers[0] == 1 ? -*metres : *metres;
    }
    return position;
}

std::optional<std::string> GpsMeaning(const TiffLayout& layout, uint16_t tag, const EntryValueList& v,
                                      DirectoryValues& others) {
    switch (tag) {
        case gps_tag::kGPSVersionID: return DottedVersion(v);
        case gps_tag::kGPSLatitude: return Coordinate(v, others, tag - 1, true);
        case gps_tag::kGPSLongitude: return Coordinate(v, others, tag - 1, false);
        case gps_tag::kGPSDestLatitude: return Coordinate(v, others, tag - 1, true);
        case gps_tag::kGPSDestLongitude: return Coordinate(v, others, tag - 1, false);
        case gps_tag::kGPSAltitude: return Altitude(v, others);
        case gps_tag::kGPSTimeStamp: return TimeStamp(v);
        case gps_tag::kGPSProcessingMethod:
        case gps_tag::kGPSAreaInformation:
            if (v.kind == ValueKind::Unsigned) return CodedText(v, layout.bigEndian);
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace brellix::meaning
