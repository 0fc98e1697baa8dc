#include "tiff/facts/names/MeaningText.h"

#include <cmath>

#include "tiff/facts/read/Utf8.h"

namespace brellix::meaning {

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

void AppendText(std::string& out, std::string_view bytes) {
    AppendText(out, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string WrongValues(const char* wanted, const EntryValueList& v) {
    std::string out = "expected ";
    out += wanted;
    out += ", found ";
    AppendNumber(out, v.kind == ValueKind::Text ? v.strings.size() : IsRational(v) ? RationalCount(v) : v.numbers.size());
    out += IsRational(v) ? " rationals" : v.kind == ValueKind::Text ? " strings" : " numbers";
    return out;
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

}  // namespace brellix::meaning
