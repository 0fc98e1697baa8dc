#include <pybind11/numpy.h>

#include <bit>
#include <cstring>

#include "python/Binding.h"

namespace brellix::python {
namespace {

// NumPy, when it can be imported: looked for once.
bool HaveNumpy() {
    static const bool have = [] {
        try {
            py::module_::import("numpy");
            return true;
        } catch (const py::error_already_set&) {
            return false;
        }
    }();
    return have;
}

template <typename T>
py::object Array(std::span<const uint64_t> numbers, std::size_t columns, T (*convert)(uint64_t)) {
    const auto rows = static_cast<py::ssize_t>(numbers.size() / columns);
    py::array_t<T> array(columns == 1 ? std::vector<py::ssize_t>{rows} : std::vector<py::ssize_t>{rows, 2});
    T* out = array.mutable_data();
    for (std::size_t i = 0; i < numbers.size(); ++i) out[i] = convert(numbers[i]);
    array.attr("setflags")(py::arg("write") = false);
    return array;
}

template <typename T>
T Integer(uint64_t n) {
    return static_cast<T>(n);
}
double Double(uint64_t bits) { return std::bit_cast<double>(bits); }
float Float(uint64_t bits) { return static_cast<float>(std::bit_cast<double>(bits)); }

// The values as an array of the field type's own dtype; None for a type of no dtype.
py::object NumpyValues(uint16_t type, const api::ValueList& v) {
    const std::span<const uint64_t> n = v.numbers();
    switch (type) {
        case 1: case 7: return Array<uint8_t>(n, 1, Integer<uint8_t>);
        case 3: return Array<uint16_t>(n, 1, Integer<uint16_t>);
        case 4: case 13: return Array<uint32_t>(n, 1, Integer<uint32_t>);
        case 16: case 18: return Array<uint64_t>(n, 1, Integer<uint64_t>);
        case 6: return Array<int8_t>(n, 1, Integer<int8_t>);
        case 8: return Array<int16_t>(n, 1, Integer<int16_t>);
        case 9: return Array<int32_t>(n, 1, Integer<int32_t>);
        case 17: return Array<int64_t>(n, 1, Integer<int64_t>);
        case 5: return Array<uint32_t>(n, 2, Integer<uint32_t>);
        case 10: return Array<int32_t>(n, 2, Integer<int32_t>);
        case 11: return Array<float>(n, 1, Float);
        case 12: return Array<double>(n, 1, Double);
        default: return py::none();
    }
}

py::object Number(const api::ValueList& v, std::size_t i) {
    switch (v.kind()) {
        case api::ValueKind::Unsigned: return py::int_(v.unsignedAt(i));
        case api::ValueKind::Signed: return py::int_(v.signedAt(i));
        case api::ValueKind::Real: return py::float_(v.realAt(i));
        case api::ValueKind::Rational:
        case api::ValueKind::SignedRational: {
            const api::Rational r = v.rationalAt(i);
            return py::make_tuple(r.numerator, r.denominator);
        }
        case api::ValueKind::Text: return Latin1(v.stringAt(i));
        case api::ValueKind::None: break;
    }
    return py::none();
}

}  // namespace

py::object ValuesOf(const api::Entry& entry, const api::ValueList& v) {
    if (v.kind() == api::ValueKind::None) return py::none();
    const std::size_t n = v.size();
    if (n > kTupleValues && v.kind() != api::ValueKind::Text && HaveNumpy()) {
        py::object array = NumpyValues(entry.type(), v);
        if (!array.is_none()) return array;
    }
    py::tuple values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = Number(v, i);
    return values;
}

}  // namespace brellix::python
