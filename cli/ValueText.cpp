#include "cli/ValueText.h"

#include <charconv>
#include <cmath>

#include "cli/CellText.h"
#include "tiff/DisplayText.h"

namespace brellix::cli {
namespace {

constexpr std::size_t kColumnValues = 16;

template <typename Number>
void AppendNumber(std::string& out, Number n) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, result.ptr);
}

// Value i of the list (for a rational list, pair i) as JSON or as column text.
void AppendValue(std::string& out, const EntryValueList& v, std::size_t i, bool json) {
    switch (v.kind) {
        case ValueKind::Unsigned: AppendNumber(out, v.numbers[i]); break;
        case ValueKind::Signed: AppendNumber(out, v.SignedNumber(i)); break;
        case ValueKind::Rational:
        case ValueKind::SignedRational: {
            const bool isSigned = v.kind == ValueKind::SignedRational;
            out += json ? "[" : "";
            if (isSigned) AppendNumber(out, v.SignedNumber(2 * i));
            else AppendNumber(out, v.numbers[2 * i]);
            out += json ? ", " : "/";
            if (isSigned) AppendNumber(out, v.SignedNumber(2 * i + 1));
            else AppendNumber(out, v.numbers[2 * i + 1]);
            out += json ? "]" : "";
            break;
        }
        case ValueKind::Real: {
            const double d = v.Real(i);
            if (std::isfinite(d)) AppendNumber(out, d);
            else if (json) out += "null";
            else out += std::isnan(d) ? "NaN" : (d < 0 ? "-Infinity" : "Infinity");
            break;
        }
        case ValueKind::Text:
            if (json) {
                AppendJsonString(out, v.strings[i]);
            } else {
                out += '"';
                AppendCellDisplay(out, v.strings[i]);
                out += '"';
            }
            break;
        case ValueKind::None: break;
    }
}

std::size_t ValueCount(const EntryValueList& v) {
    switch (v.kind) {
        case ValueKind::Text: return v.strings.size();
        case ValueKind::Rational:
        case ValueKind::SignedRational: return v.numbers.size() / 2;
        case ValueKind::None: return 0;
        default: return v.numbers.size();
    }
}

}  // namespace

void AppendJsonValues(std::string& out, const EntryValueList& values) {
    if (values.kind == ValueKind::None) {
        out += "\"values\": null, \"error\": ";
        AppendJsonString(out, values.error ? values.error : "");
        return;
    }
    out += "\"values\": [";
    const std::size_t n = ValueCount(values);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += ", ";
        AppendValue(out, values, i, true);
    }
    out += ']';
    if (values.truncated) out += ", \"truncated\": true";
}

std::string ValuesColumnText(const EntryValueList& values, uint64_t count) {
    if (values.kind == ValueKind::None) return std::string("(") + (values.error ? values.error : "") + ")";
    std::string out;
    const std::size_t n = ValueCount(values);
    const std::size_t shown = n < kColumnValues ? n : kColumnValues;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) out += ", ";
        AppendValue(out, values, i, false);
    }
    // The values not shown: those decoded beyond the first 16 and those beyond the decoded part.
    const uint64_t total = values.kind == ValueKind::Text ? n : count;
    if (total > shown) {
        out += shown > 0 ? ", " : "";
        out += kCutMark;
        out += ' ';
        AppendNumber(out, total - shown);
        out += " more";
    } else if (values.truncated) {
        out += kCutMark;
    }
    return out;
}

}  // namespace brellix::cli
