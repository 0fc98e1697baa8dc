#include "tiff/listing/EntryValueText.h"

#include <charconv>
#include <cmath>

#include "tiff/listing/DisplayText.h"

namespace brellix {
namespace {

template <typename Number>
void AppendNumber(std::string& out, Number n) {
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

}  // namespace

std::size_t ValueCount(const EntryValueList& values) {
    switch (values.kind) {
        case ValueKind::Text: return values.strings.size();
        case ValueKind::Rational:
        case ValueKind::SignedRational: return values.numbers.size() / 2;
        case ValueKind::None: return 0;
        default: return values.numbers.size();
    }
}

void AppendListNumber(std::string& out, const EntryValueList& values, std::size_t k) {
    if (values.kind == ValueKind::Signed || values.kind == ValueKind::SignedRational)
        AppendNumber(out, values.SignedNumber(k));
    else
        AppendNumber(out, values.numbers[k]);
}

void AppendRealText(std::string& out, double value) {
    if (std::isfinite(value)) AppendNumber(out, value);
    else out += std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
}

void AppendValueText(std::string& out, const EntryValueList& values, std::size_t i) {
    switch (values.kind) {
        case ValueKind::Unsigned:
        case ValueKind::Signed: AppendListNumber(out, values, i); break;
        case ValueKind::Rational:
        case ValueKind::SignedRational:
            AppendListNumber(out, values, 2 * i);
            out += '/';
            AppendListNumber(out, values, 2 * i + 1);
            break;
        case ValueKind::Real: AppendRealText(out, values.Real(i)); break;
        case ValueKind::Text:
            out += '"';
            AppendCellDisplay(out, values.strings[i]);
            out += '"';
            break;
        case ValueKind::None: break;
    }
}

}  // namespace brellix
