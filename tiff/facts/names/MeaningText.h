#pragma once
// The pieces the meanings of values are written with, whatever the kind of
// directory: numbers, decimals and fractions, texts with their control codes
// shown, and the count of what is not spelled out.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tiff/facts/read/EntryValues.h"

namespace brellix::meaning {

// The most values a meaning spells out; the rest are counted.
inline constexpr std::size_t kMaxValuesShown = 1024;

template <typename Number>
void AppendNumber(std::string& out, Number n) {
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// A decimal of up to ten significant digits: "0.004", "29.6", "0.3333333333".
void AppendDecimal(std::string& out, double value);

// A decimal with a fixed number of decimals: "48.858222".
void AppendFixed(std::string& out, double value, int decimals);

bool IsRational(const EntryValueList& v);
std::size_t RationalCount(const EntryValueList& v);
int64_t Numerator(const EntryValueList& v, std::size_t i);
int64_t Denominator(const EntryValueList& v, std::size_t i);

// Rational i as a number, or nothing when its denominator is 0.
std::optional<double> RationalValue(const EntryValueList& v, std::size_t i);

// ", … N more" for the values not shown, and a note when the values were cut at 64 KiB.
void AppendMore(std::string& out, std::size_t shown, std::size_t count, bool truncated);

// "1/250 = 0.004, 5/0 (denominator 0)".
std::string Rationals(const EntryValueList& v);

// A byte as "\xNN".
void AppendEscaped(std::string& out, uint32_t byte);

// One character of a text: a control code (but a line feed and a tab) and
// DEL as "\xNN", any other as its UTF-8 sequence.
void AppendTextCode(std::string& out, uint32_t code);

// Bytes as text: well-formed UTF-8 sequences as AppendTextCode writes their
// characters, other bytes as "\xNN".
void AppendText(std::string& out, const uint8_t* p, std::size_t n);
void AppendText(std::string& out, std::string_view bytes);

// The bytes without the NULs (and, with `spaces`, blanks) that end them.
std::size_t TrimmedLength(const uint8_t* p, std::size_t n, bool spaces);

// "expected 3 rationals, found 2 rationals".
std::string WrongValues(const char* wanted, const EntryValueList& v);

// A version of four numbers ("2.3.0.0").
std::optional<std::string> DottedVersion(const EntryValueList& v);

}  // namespace brellix::meaning
