#include "tiff/facts/names/ValueMeaning.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "tiff/facts/names/ExifTextMeaning.h"
#include "tiff/facts/names/GeoKeyMeaning.h"
#include "tiff/facts/names/GpsMeaning.h"
#include "tiff/facts/names/MeaningText.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/read/Utf8.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {
namespace {

using namespace meaning;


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
        // The text is the file's: a byte that is not UTF-8 is written as "\xNN".
        std::string out = "\"";
        AppendText(out, v.strings[0]);
        return out + "\" (unknown)";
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

// Meanings that a tag's own rule gives, before the general ones.
std::optional<std::string> TagMeaning(const TiffLayout& layout, DirectoryKind kind, uint16_t tag,
                                      const EntryValueList& v, DirectoryValues& others) {
    if (kind == DirectoryKind::Gps) return GpsMeaning(layout, tag, v, others);
    if (kind == DirectoryKind::Interop) return tag == interop_tag::kInteroperabilityVersion ? DigitVersion(v) : std::nullopt;
    // Exif and page directories: either kind's tags may stand in the other.
    if (auto text = ExifTextMeaning(layout, tag, v)) return text;
    switch (tag) {
        case tag::kTIFFEPStandardID:
        case tag::kDNGVersion:
        case tag::kDNGBackwardVersion: return DottedVersion(v);
        case tag::kXMP: {
            if (v.kind != ValueKind::Unsigned || v.bytes.empty()) return std::nullopt;
            std::string out;
            AppendText(out, v.bytes.data(), TrimmedLength(v.bytes.data(), v.bytes.size(), false));
            if (v.truncated) out += "\n(the bytes beyond 64 KiB are not read)";
            return out;
        }
        case tag::kGeoKeyDirectoryTag: return GeoKeyDirectory(v, others);
        default: return std::nullopt;
    }
}

// ASCII values that hold well-formed UTF-8 beyond ASCII, as the text they
// spell: one line a string. Plain ASCII says all there is by itself, and
// other bytes stand for their Latin-1 characters in the values.
std::optional<std::string> Utf8Text(const EntryValueList& v) {
    if (v.kind != ValueKind::Text) return std::nullopt;
    std::vector<std::string_view> texts(v.strings.begin(), v.strings.end());
    // A value cut at 64 KiB may end inside a character.
    if (v.truncated && !texts.empty()) texts.back() = texts.back().substr(0, WholeUtf8Length(texts.back()));
    bool beyondAscii = false;
    for (const std::string_view text : texts) {
        if (!IsWellFormedUtf8(text)) return std::nullopt;
        beyondAscii = beyondAscii || std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    }
    if (!beyondAscii) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += '\n';
        AppendText(out, texts[i]);
    }
    if (v.truncated) out += "\n(the bytes beyond 64 KiB are not read)";
    return out;
}

}  // namespace

std::optional<std::string> ValueMeaning(const TiffLayout& layout, DirectoryKind kind, const TiffEntry& entry,
                                        const EntryValueList& values, DirectoryValues& others) {
    if (values.kind == ValueKind::None) return std::nullopt;
    if (auto meaning = TagMeaning(layout, kind, entry.Tag, values, others)) return meaning;
    if (const TagDefinition* tag = NamedTag(kind, entry.Tag); tag && !tag->values.empty())
        if (auto named = NamedValues(*tag, values)) return named;
    if (IsRational(values) && !values.numbers.empty()) return Rationals(values);
    return Utf8Text(values);
}

}  // namespace brellix
