#pragma once
// Well-formed UTF-8: reading a sequence and writing a code point. A sequence
// is well-formed when it is the shortest form of a code point up to U+10FFFF
// that is not a surrogate.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brellix {

// The length of the well-formed UTF-8 sequence at bytes[i], with its code
// point in `code`, or 0 when the byte there starts none (overlong forms,
// surrogates, code points beyond U+10FFFF and cut sequences are not
// well-formed).
std::size_t Utf8Sequence(std::string_view bytes, std::size_t i, uint32_t& code);

// True when every byte of the text belongs to a well-formed UTF-8 sequence.
bool IsWellFormedUtf8(std::string_view text);

// The length of the text without the UTF-8 sequence its last bytes begin, when
// that sequence is cut short by the text's end (a text cut at a byte count).
std::size_t WholeUtf8Length(std::string_view text);

// Appends the code point (at most U+10FFFF) as UTF-8.
void AppendCodePoint(std::string& out, uint32_t code);

}  // namespace brellix
