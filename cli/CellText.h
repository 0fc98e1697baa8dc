#pragma once
// The listing's cells and paths as JSON string literals.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tiff/listing/ListingRow.h"

namespace brellix::cli {

// Appends single-byte text as a JSON string literal (quotes included), each
// byte the Latin-1 character of its code.
void AppendJsonString(std::string& out, std::string_view cell);

// Appends UTF-8 text as a JSON string literal, its control characters escaped;
// a byte outside a well-formed UTF-8 sequence becomes its Latin-1 character,
// so that the literal is UTF-8 whatever it is given.
void AppendJsonUtf8(std::string& out, std::string_view text);

// The most bytes the literal of `bytes` bytes of text takes: six a byte (a
// control byte as \u00NN) and the quotes.
inline std::size_t JsonStringBound(std::size_t bytes) { return 6 * bytes + 2; }

// Writes what AppendJsonString appends at `out`, which has room for
// JsonStringBound(cell.size()) bytes, without the closing quote when `open`;
// returns the end of what was written.
char* WriteJsonString(char* out, std::string_view cell, bool open = false);

// Appends a path as a JSON string literal: the path as the system names
// files (UTF-8), a byte outside a UTF-8 sequence as its Latin-1 character.
void AppendJsonPath(std::string& out, std::string_view path);

// Appends the bytes as a JSON string of their Base64 form (RFC 4648, padded).
void AppendJsonBase64(std::string& out, std::string_view bytes);
// A JSON number, and one that may be null.
void AppendJsonNumber(std::string& out, uint64_t n);
void AppendJsonNumber(std::string& out, const std::optional<uint64_t>& n);

// Appends `"file": "..."`, and `, "fileBytes": "..."` with the path's exact
// bytes in Base64 when they are not well-formed UTF-8, so that the name shown
// and a name that merely looks the same can be told apart.
void AppendJsonFileName(std::string& out, std::string_view path);

// Appends column `column` of a row (0: the caption) as a JSON string literal:
// a path row's value as a path, a cut value followed by "…".
void AppendJsonCell(std::string& out, const ListingRow& row, int column);

}  // namespace brellix::cli
