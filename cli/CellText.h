#pragma once
// Turning the single-byte cells of a listing into UTF-8 for output.

#include <string>
#include <string_view>

namespace brellix::cli {

// Appends the cell's bytes as the Latin-1 characters of the same codes, UTF-8 encoded.
void AppendLatin1AsUtf8(std::string& out, std::string_view cell);

// Appends the cell as a JSON string literal (quotes included).
void AppendJsonString(std::string& out, std::string_view cell);

// Appends a path as a JSON string literal: as UTF-8 when its bytes are UTF-8
// (as the system names files), otherwise as Latin-1 like a cell.
void AppendJsonPath(std::string& out, std::string_view path);

// True when the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

// The cell for a terminal: control bytes shown as \xNN, the rest as Latin-1
// in UTF-8. `width` receives the number of characters it takes on screen.
std::string DisplayText(std::string_view cell, std::size_t& width);

}  // namespace brellix::cli
