#include "tiff/facts/names/GeoKeyMeaning.h"

#include <algorithm>

#include "tiff/facts/names/MeaningText.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::meaning {
namespace {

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
    const EntryValueList* doubles = others.ValuesOf(tag::kGeoDoubleParamsTag);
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
    const EntryValueList* ascii = others.ValuesOf(tag::kGeoAsciiParamsTag);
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

}  // namespace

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
        } else if (location == tag::kGeoDoubleParamsTag) {
            AppendDoubles(out, others, count, offset);
        } else if (location == tag::kGeoAsciiParamsTag) {
            AppendAscii(out, others, count, offset);
        } else if (location == tag::kGeoKeyDirectoryTag) {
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

}  // namespace brellix::meaning
