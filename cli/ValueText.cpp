#include "cli/ValueText.h"

#include <cmath>

#include "cli/CellText.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/EntryValueText.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

constexpr std::size_t kColumnValues = 16;

// Value i of the list (for a rational list, pair i) as JSON: a rational as
// [numerator, denominator], a real that is not finite as "NaN", "Infinity" or "-Infinity".
void AppendJsonValue(std::string& out, const EntryValueList& v, std::size_t i) {
    switch (v.kind) {
        case ValueKind::Rational:
        case ValueKind::SignedRational:
            out += '[';
            AppendListNumber(out, v, 2 * i);
            out += ", ";
            AppendListNumber(out, v, 2 * i + 1);
            out += ']';
            break;
        case ValueKind::Real: {
            // What a JSON number cannot hold is named as a string; -0.0 keeps its sign.
            const double real = v.Real(i);
            if (!std::isfinite(real)) {
                out += '"';
                AppendRealText(out, real);
                out += '"';
            } else if (real == 0 && std::signbit(real)) {
                out += "-0.0";
            } else {
                AppendRealText(out, real);
            }
            break;
        }
        case ValueKind::Text: AppendJsonString(out, v.strings[i]); break;
        default: AppendValueText(out, v, i);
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
        AppendJsonValue(out, values, i);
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
        AppendValueText(out, values, i);
    }
    // The values not shown: those decoded beyond the first 16 and those beyond the decoded part.
    const uint64_t total = values.kind == ValueKind::Text ? n : count;
    if (total > shown) {
        out += shown > 0 ? ", " : "";
        out += kCutMark;
        out += ' ';
        out += UnsignedChars(total - shown).View();
        out += " more";
    } else if (values.truncated) {
        out += kCutMark;
    }
    return out;
}

}  // namespace brellix::cli
