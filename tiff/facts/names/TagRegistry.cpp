#include "tiff/facts/names/TagRegistry.h"

#include <algorithm>
#include <charconv>

#include "tiff/facts/names/TagTables.h"

namespace brellix {
namespace {

// The entry of a table sorted by `Key` whose key is `key`, or null.
template <typename Entry, typename Key>
const Entry* Bisect(std::span<const Entry> table, uint16_t key, Key Entry::*field) {
    const auto at = std::lower_bound(table.begin(), table.end(), key,
                                     [field](const Entry& e, uint16_t k) { return e.*field < k; });
    return at != table.end() && (*at).*field == key ? &*at : nullptr;
}

}  // namespace

std::span<const TagDefinition> TagTable(DirectoryKind kind) {
    switch (kind) {
        case DirectoryKind::Exif: return tagtables::ExifTags();
        case DirectoryKind::Gps: return tagtables::GpsTags();
        case DirectoryKind::Interop: return tagtables::InteropTags();
        case DirectoryKind::Page:
        case DirectoryKind::SubIfd:
        case DirectoryKind::Other: break;
    }
    return tagtables::PageTags();
}

std::span<const TagDefinition> PageListingOnlyTags() { return tagtables::PageListingOnlyTags(); }

const TagDefinition* FindTag(DirectoryKind kind, uint16_t number) {
    return Bisect(TagTable(kind), number, &TagDefinition::number);
}

const TagDefinition* NamedTag(DirectoryKind kind, uint16_t number) {
    if (const TagDefinition* own = FindTag(kind, number)) return own;
    switch (kind) {
        case DirectoryKind::Gps:
        case DirectoryKind::Interop: return nullptr;
        case DirectoryKind::Exif: return FindTag(DirectoryKind::Page, number);
        case DirectoryKind::Page:
        case DirectoryKind::SubIfd:
        case DirectoryKind::Other: break;
    }
    return FindTag(DirectoryKind::Exif, number);
}

std::string_view ValueNameOf(const TagDefinition& tag, uint64_t value) {
    if (value > UINT32_MAX) return {};
    // Whole values come first in the list, ascending; bit fields after them.
    const auto whole = std::find_if(tag.values.begin(), tag.values.end(), [](const ValueName& v) { return v.mask != 0; });
    const auto at = std::lower_bound(tag.values.begin(), whole, static_cast<uint32_t>(value),
                                     [](const ValueName& v, uint32_t n) { return v.value < n; });
    return at != whole && at->value == value ? at->name : std::string_view{};
}

std::string_view FieldTypeStandardName(uint16_t fieldType, bool bigTiff) {
    static constexpr std::string_view kNames[] = {"",          "BYTE",  "ASCII", "SHORT",     "LONG",
                                                  "RATIONAL",  "SBYTE", "UNDEFINED", "SSHORT", "SLONG",
                                                  "SRATIONAL", "FLOAT", "DOUBLE",    "IFD"};
    if (fieldType < std::size(kNames)) return kNames[fieldType];
    if (fieldType == 129) return "UTF-8";
    if (!bigTiff) return {};
    switch (fieldType) {
        case 16: return "LONG8";
        case 17: return "SLONG8";
        case 18: return "IFD8";
        default: return {};
    }
}

std::span<const GeoKeyDefinition> GeoKeyTable() { return tagtables::GeoKeys(); }

const GeoKeyDefinition* FindGeoKey(uint16_t id) { return Bisect(GeoKeyTable(), id, &GeoKeyDefinition::id); }

std::optional<uint16_t> TagNumberOf(std::string_view text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) text.remove_prefix(2);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return static_cast<uint16_t>(value);
}

bool SameTagName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace brellix
