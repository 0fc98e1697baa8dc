#pragma once
// Every value of an entry, decoded by its field type in the file's byte
// order: integers, rationals, reals or the strings of an ASCII value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "brellix/Export.h"

namespace brellix::api {

namespace detail {
struct ValueData;
struct Access;
}  // namespace detail

enum class ValueKind : uint8_t {
    Unsigned,        // BYTE, UNDEFINED, SHORT, LONG, IFD, LONG8, IFD8
    Signed,          // SBYTE, SSHORT, SLONG, SLONG8
    Rational,        // RATIONAL: an unsigned numerator and denominator each
    SignedRational,  // SRATIONAL
    Real,            // FLOAT and DOUBLE, as doubles
    Text,            // ASCII: its strings, split at the NULs between them
    None,            // the values could not be decoded: see ValueList::error()
};

// "unsigned", "signed", "rational", "signed rational", "real", "text", "none".
BRELLIX_API const char* name(ValueKind kind) noexcept;

struct Rational {
    int64_t numerator = 0;
    int64_t denominator = 0;
    bool operator==(const Rational&) const = default;
};

// The most bytes of one entry's values that are decoded: 64 KiB. An entry
// with more has the values those bytes hold, and truncated() says so.
inline constexpr std::size_t kMaxValueBytes = 64 * 1024;

class BRELLIX_API ValueList {
public:
    ValueKind kind() const;
    // How many values: numbers, rationals or strings; 0 for None.
    std::size_t size() const;

    // Value i; each asks for the kind it names.
    uint64_t unsignedAt(std::size_t i) const;  // Unsigned
    int64_t signedAt(std::size_t i) const;     // Signed
    Rational rationalAt(std::size_t i) const;  // Rational and SignedRational
    double realAt(std::size_t i) const;        // Real
    // String i of an ASCII value: its bytes as the file holds them, without
    // the NUL that ends it (UTF-8 or any other single-byte text).
    std::string_view stringAt(std::size_t i) const;

    // The numbers as decoded: one for each Unsigned and Signed value (Signed
    // ones as their two's complement), numerator and denominator in turn for
    // rationals, the bits of a double for each Real; empty for Text and None.
    std::span<const uint64_t> numbers() const;
    // The values' bytes as the file stores them, at most kMaxValueBytes.
    std::span<const uint8_t> bytes() const;

    // Where the values are: inside the entry, or at the offset it holds.
    uint64_t position() const;
    // More values than kMaxValueBytes hold.
    bool truncated() const;
    // Why there are no values ("outside the file", "unknown type"); empty when there are.
    std::string_view error() const;

private:
    explicit ValueList(std::shared_ptr<const detail::ValueData> data);
    std::shared_ptr<const detail::ValueData> data_;
    friend struct detail::Access;
};

}  // namespace brellix::api
