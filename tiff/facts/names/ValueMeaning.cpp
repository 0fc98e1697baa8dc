#include "tiff/facts/names/ValueMeaning.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/read/Utf8.h"

namespace brellix {
namespace {

// The most values a meaning spells out; the rest are counted.
constexpr std::size_t kMaxValuesShown = 1024;

constexpr uint16_t kTagTiffEpStandardId = 37398;
constexpr uint16_t kTagGeoKeyDirectory = 34735;
constexpr uint16_t kTagGeoDoubleParams = 34736;
constexpr uint16_t kTagGeoAsciiParams = 34737;
constexpr uint16_t kTagDngVersion = 50706;
constexpr uint16_t kTagDngBackwardVersion = 50707;
constexpr uint16_t kTagExifVersion = 36864;
constexpr uint16_t kTagComponentsConfiguration = 37121;
constexpr uint16_t kTagUserComment = 37510;
constexpr uint16_t kTagFlashpixVersion = 40960;
constexpr uint16_t kTagInteroperabilityVersion = 2;
constexpr uint16_t kTagGpsVersionId = 0;
constexpr uint16_t kTagGpsLatitude = 2;
constexpr uint16_t kTagGpsLongitude = 4;
constexpr uint16_t kTagGpsAltitudeRef = 5;
constexpr uint16_t kTagGpsAltitude = 6;
constexpr uint16_t kTagGpsTimeStamp = 7;
constexpr uint16_t kTagGpsDestLatitude = 20;
constexpr uint16_t kTagGpsDestLongitude = 22;
constexpr uint16_t kTagGpsProcessingMethod = 27;
constexpr uint16_t kTagGpsAreaInformation = 28;

template <typename Number>
void AppendNumber(std::string& out, Number n) {
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// A decimal of up to ten significant digits: "0.004", "29.6", "0.3333333333".
void AppendDecimal(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
        return;
    }
    char buf[64];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 10).ptr);
}

void AppendFixed(std::string& out, double value, int decimals) {
    char buf[64];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals).ptr);
}

bool IsRational(const EntryValueList& v) { return v.kind == ValueKind::Rational || v.kind == ValueKind::SignedRational; }

std::size_t RationalCount(const EntryValueList& v) { return IsRational(v) ? v.numbers.size() / 2 : 0; }

int64_t Numerator(const EntryValueList& v, std::size_t i) {
    return v.kind == ValueKind::SignedRational ? v.SignedNumber(2 * i) : static_cast<int64_t>(v.numbers[2 * i]);
}

int64_t Denominator(const EntryValueList& v, std::size_t i) {
    return v.kind == ValueKind::SignedRational ? v.SignedNumber(2 * i + 1) : static_cast<int64_t>(v.numbers[2 * i + 1]);
}

// Rational i as a number, or nothing when its denominator is 0.
std::optional<double> RationalValue(const EntryValueList& v, std::size_t i) {
    const int64_t d = Denominator(v, i);
    if (d == 0) return std::nullopt;
    return static_cast<double>(Numerator(v, i)) / static_cast<double>(d);
}

void AppendMore(std::string& out, std::size_t shown, std::size_t count, bool truncated) {
    if (shown < count) {
        out += ", … ";
        AppendNumber(out, count - shown);
        out += " more";
    }
    if (truncated) out += " (the values beyond 64 KiB are not read)";
}

// "1/250 = 0.004, 5/0 (denominator 0)".
std::string Rationals(const EntryValueList& v) {
    std::string out;
    const std::size_t count = RationalCount(v);
    const std::size_t shown = std::min(count, kMaxValuesShown);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i) out += ", ";
        AppendNumber(out, Numerator(v, i));
        out += '/';
        AppendNumber(out, Denominator(v, i));
        if (const auto value = RationalValue(v, i)) {
            out += " = ";
            AppendDecimal(out, *value);
        } else {
            out += " (denominator 0)";
        }
    }
    AppendMore(out, shown, count, v.truncated);
    return out;
}

// A byte as "\xNN".
void AppendEscaped(std::string& out, uint32_t byte) {
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// One character of a text: a control code (but a line feed and a tab) and
// DEL as "\xNN", any other as its UTF-8 sequence.
void AppendTextCode(std::string& out, uint32_t code) {
    if ((code < 0x20 && code != '\n' && code != '\t') || code == 0x7F) AppendEscaped(out, code);
    else AppendCodePoint(out, code);
}

// Bytes as text: well-formed UTF-8 sequences as AppendTextCode writes their
// characters, other bytes as "\xNN".
void AppendText(std::string& out, const uint8_t* p, std::size_t n) {
    const std::string_view bytes(reinterpret_cast<const char*>(p), n);
    for (std::size_t i = 0; i < n;) {
        uint32_t code = 0;
        const std::size_t length = Utf8Sequence(bytes, i, code);
        if (length == 0) {
            AppendEscaped(out, p[i++]);
            continue;
        }
        AppendTextCode(out, code);
        i += length;
    }
}

// The bytes without the NULs (and, with `spaces`, blanks) that end them.
std::size_t TrimmedLength(const uint8_t* p, std::size_t n, bool spaces) {
    while (n > 0 && (p[n - 1] == 0 || (spaces && p[n - 1] == ' '))) --n;
    return n;
}

// UTF-16 in the file's byte order (or the order a byte-order mark says);
// a lone surrogate becomes U+FFFD.
void AppendUtf16(std::string& out, const uint8_t* p, std::size_t n, bool bigEndian) {
    if (n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
        bigEndian = p[0] == 0xFE;
        p += 2;
        n -= 2;
    }
    auto unit = [&](std::size_t i) {
        return static_cast<uint32_t>(bigEndian ? (p[i] << 8) | p[i + 1] : p[i] | (p[i + 1] << 8));
    };
    std::size_t units = n / 2;
    while (units > 0 && unit(2 * (units - 1)) == 0) --units;
    for (std::size_t i = 0; i < units; ++i) {
        uint32_t c = unit(2 * i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            const uint32_t low = unit(2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendTextCode(out, c);
    }
}

// UserComment, GPSProcessingMethod, GPSAreaInformation: an 8-byte character
// code, then the text.
std::string CodedText(const EntryValueList& v, bool bigEndian) {
    const auto& b = v.bytes;
    if (b.size() < 8) return "too short for its 8-byte character code";
    const std::string code(b.begin(), b.begin() + 8);
    const uint8_t* text = b.data() + 8;
    const std::size_t n = b.size() - 8;
    std::string out;
    if (code == std::string("ASCII\0\0\0", 8)) {
        out = "ASCII: ";
        AppendText(out, text, TrimmedLength(text, n, true));
    } else if (code == std::string("UNICODE\0", 8)) {
        out = "Unicode: ";
        AppendUtf16(out, text, n, bigEndian);
    } else if (code == std::string("JIS\0\0\0\0\0", 8)) {
        out = "JIS: ";
        AppendNumber(out, TrimmedLength(text, n, false));
        out += " bytes of JIS X 0208 text";
    } else if (code == std::string(8, '\0')) {
        const std::size_t length = TrimmedLength(text, n, true);
        out = "undefined character code";
        if (length > 0) {
            out += ": ";
            AppendText(out, text, length);
        }
    } else {
        out = "unknown character code \"";
        AppendText(out, b.data(), TrimmedLength(b.data(), 8, false));
        out += "\": ";
        AppendNumber(out, n);
        out += " bytes";
    }
    if (v.truncated) out += " (the bytes beyond 64 KiB are not read)";
    return out;
}

// A version of four ASCII digits ("0230"), or nothing when the bytes are not.
std::optional<std::string> DigitVersion(const EntryValueList& v) {
    if (v.kind != ValueKind::Unsigned || v.bytes.size() != 4) return std::nullopt;
    for (uint8_t c : v.bytes)
        if (c < '0' || c > '9') return std::nullopt;
    return std::string(v.bytes.begin(), v.bytes.end());
}

// A version of four numbers ("2.3.0.0").
std::optional<std::string> DottedVersion(const EntryValueList& v) {
    if (v.kind != ValueKind::Unsigned || v.numbers.size() != 4) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i) out += '.';
        AppendNumber(out, v.numbers[i]);
    }
    return out;
}

std::string Components(const EntryValueList& v) {
    static const char* const kNames[] = {"-", "Y", "Cb", "Cr", "R", "G", "B"};
    std::string out;
    const std::size_t shown = std::min(v.numbers.size(), kMaxValuesShown);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i) out += ' ';
        if (v.numbers[i] < std::size(kNames)) {
            out += kNames[v.numbers[i]];
        } else {
            out += '(';
            AppendNumber(out, v.numbers[i]);
            out += ')';
        }
    }
    AppendMore(out, shown, v.numbers.size(), v.truncated);
    return out;
}

// An ASCII value's code for its value names: its first string's characters,
// up to four, as a big-endian number.
std::optional<uint64_t> TextCode(const EntryValueList& v) {
    if (v.strings.empty() || v.strings[0].empty() || v.strings[0].size() > 4) return std::nullopt;
    uint64_t code = 0;
    for (unsigned char c : v.strings[0]) code = (code << 8) | c;
    return code;
}

void AppendUnknown(std::string& out, uint64_t value) {
    AppendNumber(out, value);
    out += " (unknown)";
}

std::string FlagsText(const TagDefinition& tag, uint64_t value) {
    if (const auto whole = ValueNameOf(tag, value); !whole.empty()) return std::string(whole);
    std::string out;
    uint64_t known = 0;
    for (const ValueName& v : tag.values) {
        if (v.mask == 0) continue;
        known |= v.mask;
        if ((value & v.mask) == v.value) {
            if (!out.empty()) out += ", ";
            out += v.name;
        }
    }
    for (int bit = 0; bit < 64; ++bit) {
        const uint64_t b = uint64_t{1} << bit;
        if ((value & b) && !(known & b)) {
            if (!out.empty()) out += ", ";
            out += "bit ";
            AppendNumber(out, bit);
            out += " (unknown)";
        }
    }
    return out.empty() ? "none" : out;
}

std::optional<std::string> NamedValues(const TagDefinition& tag, const EntryValueList& v) {
    if (v.kind == ValueKind::Text) {
        const auto code = TextCode(v);
        if (!code) return std::nullopt;
        const auto name = ValueNameOf(tag, *code);
        if (!name.empty()) return std::string(name);
        return "\"" + v.strings[0] + "\" (unknown)";
    }
    if (v.kind != ValueKind::Unsigned || v.numbers.empty()) return std::nullopt;
    std::string out;
    const std::size_t shown = std::min(v.numbers.size(), kMaxValuesShown);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i) out += ", ";
        if (tag.flags) {
            out += FlagsText(tag, v.numbers[i]);
        } else if (const auto name = ValueNameOf(tag, v.numbers[i]); !name.empty()) {
            out += name;
        } else {
            AppendUnknown(out, v.numbers[i]);
        }
    }
    AppendMore(out, shown, v.numbers.size(), v.truncated);
    return out;
}

// --- GPS ----------------------------------------------------------------

// The reference's first character ('N', 'S', 'E', 'W'), or 0.
char Reference(DirectoryValues& others, uint16_t tag) {
    const EntryValueList* ref = others.ValuesOf(tag);
    if (!ref || ref->kind != ValueKind::Text || ref->strings.empty() || ref->strings[0].empty()) return 0;
    return ref->strings[0][0];
}

std::string WrongValues(const char* wanted, const EntryValueList& v) {
    std::string out = "expected ";
    out += wanted;
    out += ", found ";
    AppendNumber(out, v.kind == ValueKind::Text ? v.strings.size() : IsRational(v) ? RationalCount(v) : v.numbers.size());
    out += IsRational(v) ? " rationals" : v.kind == ValueKind::Text ? " strings" : " numbers";
    return out;
}

// `48° 51' 29.6" N = 48.858222°`.
std::string Coordinate(const EntryValueList& v, DirectoryValues& others, uint16_t refTag, bool latitude) {
    if (v.kind != ValueKind::Rational || RationalCount(v) != 3) return WrongValues("3 rationals", v);
    const char* units[] = {"° ", "' ", "\""};
    std::string out;
    double decimal = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto part = RationalValue(v, i);
        if (!part) {
            return std::string(i == 0 ? "degrees" : i == 1 ? "minutes" : "seconds") + " with a denominator of 0";
        }
        AppendDecimal(out, *part);
        out += units[i];
        decimal += *part / (i == 0 ? 1 : i == 1 ? 60 : 3600);
    }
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
    else if (ref != positive && ref != negative) out += std::string(" (reference \"") + ref + "\" is neither " + positive + " nor " + negative + ")";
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
    const EntryValueList* ref = others.ValuesOf(kTagGpsAltitudeRef);
    if (!ref || ref->kind != ValueKind::Unsigned || ref->numbers.empty()) return out + " (no altitude reference)";
    if (ref->numbers[0] == 0) return out + " above sea level";
    if (ref->numbers[0] == 1) return out + " below sea level";
    out += " (altitude reference ";
    AppendNumber(out, ref->numbers[0]);
    return out + " is not known)";
}

// --- GeoKeys ------------------------------------------------------------

// True when a key's `count` items from `offset` lie within the `size` of its
// parameters; otherwise says where they would be.
bool SliceFits(std::string& out, const char* items, const char* params, uint64_t count, uint64_t offset,
               uint64_t size) {
    if (count > 0 && offset <= size && count <= size - offset) return true;
    out += '(';
    out += items;
    out += ' ';
    AppendNumber(out, offset);
    out += " to ";
    AppendNumber(out, offset + count);
    out += " of ";
    out += params;
    out += ", which holds ";
    AppendNumber(out, size);
    out += ')';
    return false;
}

// One key's value from the double parameters.
void AppendDoubles(std::string& out, DirectoryValues& others, uint64_t count, uint64_t offset) {
    const EntryValueList* doubles = others.ValuesOf(kTagGeoDoubleParams);
    if (!doubles || doubles->kind != ValueKind::Real) {
        out += "(in GeoDoubleParams, which this directory does not hold as DOUBLE values)";
        return;
    }
    if (!SliceFits(out, "values", "GeoDoubleParams", count, offset, doubles->numbers.size())) return;
    for (uint64_t i = 0; i < count; ++i) {
        if (i) out += ", ";
        AppendDecimal(out, doubles->Real(static_cast<std::size_t>(offset + i)));
    }
}

// One key's text from the ASCII parameters, without its '|' terminator.
void AppendAscii(std::string& out, DirectoryValues& others, uint64_t count, uint64_t offset) {
    const EntryValueList* ascii = others.ValuesOf(kTagGeoAsciiParams);
    if (!ascii || ascii->kind != ValueKind::Text) {
        out += "(in GeoAsciiParams, which this directory does not hold as ASCII)";
        return;
    }
    if (!SliceFits(out, "characters", "GeoAsciiParams", count, offset, ascii->bytes.size())) return;
    const uint8_t* p = ascii->bytes.data() + offset;
    std::size_t n = static_cast<std::size_t>(count);
    if (n > 0 && (p[n - 1] == '|' || p[n - 1] == 0)) --n;
    out += '"';
    AppendText(out, p, n);
    out += '"';
}

void AppendCode(std::string& out, const GeoKeyDefinition* key, uint64_t code) {
    AppendNumber(out, code);
    if (!key) return;
    for (const ValueName& v : key->codes) {
        if (v.value == code) {
            out += " (";
            out += v.name;
            out += ')';
        }
    }
}

std::string GeoKeyDirectory(const EntryValueList& v, DirectoryValues& others) {
    if (v.kind != ValueKind::Unsigned) return "expected SHORT values";
    const auto& s = v.numbers;
    if (s.size() < 4) return "too short for its header of 4 numbers";
    std::string out = "Version ";
    AppendNumber(out, s[0]);
    out += ", revision ";
    AppendNumber(out, s[1]);
    out += '.';
    AppendNumber(out, s[2]);
    out += ", ";
    AppendNumber(out, s[3]);
    out += s[3] == 1 ? " key" : " keys";
    const uint64_t room = (s.size() - 4) / 4;
    if (s[3] > room) {
        out += " (room for ";
        AppendNumber(out, room);
        out += ")";
    }
    const uint64_t keys = std::min<uint64_t>(s[3], room);
    for (uint64_t k = 0; k < keys; ++k) {
        const std::size_t at = static_cast<std::size_t>(4 + 4 * k);
        const uint64_t id = s[at], location = s[at + 1], count = s[at + 2], offset = s[at + 3];
        const GeoKeyDefinition* key = FindGeoKey(static_cast<uint16_t>(id));
        out += '\n';
        AppendNumber(out, id);
        out += ' ';
        out += key ? key->name : "(unknown key)";
        out += " = ";
        if (location == 0) {
            AppendCode(out, key, offset);
            if (count != 1) {
                out += " (count ";
                AppendNumber(out, count);
                out += ", not 1)";
            }
        } else if (location == kTagGeoDoubleParams) {
            AppendDoubles(out, others, count, offset);
        } else if (location == kTagGeoAsciiParams) {
            AppendAscii(out, others, count, offset);
        } else if (location == kTagGeoKeyDirectory) {
            if (count == 0 || offset > s.size() || count > s.size() - offset) {
                out += "(outside the key directory)";
            } else {
                for (uint64_t i = 0; i < count; ++i) {
                    if (i) out += ", ";
                    AppendCode(out, key, s[static_cast<std::size_t>(offset + i)]);
                }
            }
        } else {
            out += "(in tag ";
            AppendNumber(out, location);
            out += ", which holds no GeoKey values)";
        }
    }
    if (v.truncated) out += "\n(the values beyond 64 KiB are not read)";
    return out;
}

// Meanings that a tag's own rule gives, before the general ones.
std::optional<std::string> TagMeaning(const TiffLayout& layout, DirectoryKind kind, uint16_t tag,
                                      const EntryValueList& v, DirectoryValues& others) {
    if (kind == DirectoryKind::Gps) {
        switch (tag) {
            case kTagGpsVersionId: return DottedVersion(v);
            case kTagGpsLatitude: return Coordinate(v, others, tag - 1, true);
            case kTagGpsLongitude: return Coordinate(v, others, tag - 1, false);
            case kTagGpsDestLatitude: return Coordinate(v, others, tag - 1, true);
            case kTagGpsDestLongitude: return Coordinate(v, others, tag - 1, false);
            case kTagGpsAltitude: return Altitude(v, others);
            case kTagGpsTimeStamp: return TimeStamp(v);
            case kTagGpsProcessingMethod:
            case kTagGpsAreaInformation:
                if (v.kind == ValueKind::Unsigned) return CodedText(v, layout.bigEndian);
                return std::nullopt;
            default: return std::nullopt;
        }
    }
    if (kind == DirectoryKind::Interop) return tag == kTagInteroperabilityVersion ? DigitVersion(v) : std::nullopt;
    // Exif and page directories: either kind's tags may stand in the other.
    switch (tag) {
        case kTagExifVersion:
        case kTagFlashpixVersion: return DigitVersion(v);
        case kTagComponentsConfiguration:
            if (v.kind == ValueKind::Unsigned) return Components(v);
            return std::nullopt;
        case kTagUserComment:
            if (v.kind == ValueKind::Unsigned) return CodedText(v, layout.bigEndian);
            return std::nullopt;
        case kTagTiffEpStandardId:
        case kTagDngVersion:
        case kTagDngBackwardVersion: return DottedVersion(v);
        case kTagXmp: {
            if (v.kind != ValueKind::Unsigned || v.bytes.empty()) return std::nullopt;
            std::string out;
            AppendText(out, v.bytes.data(), TrimmedLength(v.bytes.data(), v.bytes.size(), false));
            if (v.truncated) out += "\n(the bytes beyond 64 KiB are not read)";
            return out;
        }
        case kTagGeoKeyDirectory: return GeoKeyDirectory(v, others);
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> ValueMeaning(const TiffLayout& layout, DirectoryKind kind, const TiffEntry& entry,
                                        const EntryValueList& values, DirectoryValues& others) {
    if (values.kind == ValueKind::None) return std::nullopt;
    if (auto meaning = TagMeaning(layout, kind, entry.Tag, values, others)) return meaning;
    if (const TagDefinition* tag = NamedTag(kind, entry.Tag); tag && !tag->values.empty())
        if (auto named = NamedValues(*tag, values)) return named;
    if (IsRational(values) && !values.numbers.empty()) return Rationals(values);
    return std::nullopt;
}

}  // namespace brellix
