#include "tiff/facts/names/ExifTextMeaning.h"

#include "tiff/facts/names/MeaningText.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::meaning {
namespace {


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

}  // namespace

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

std::optional<std::string> ExifTextMeaning(const TiffLayout& layout, uint16_t tag, const EntryValueList& v) {
    switch (tag) {
        case exif_tag::kExifVersion:
        case exif_tag::kFlashpixVersion: return DigitVersion(v);
        case exif_tag::kComponentsConfiguration:
            if (v.kind == ValueKind::Unsigned) return Components(v);
            return std::nullopt;
        case exif_tag::kUserComment:
            if (v.kind == ValueKind::Unsigned) return CodedText(v, layout.bigEndian);
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace brellix::meaning
