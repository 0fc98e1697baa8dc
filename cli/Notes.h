#pragma once
// The lines brellix-dump writes on standard error, and the names of files in
// its text outputs. A name is written as its own bytes, so that a script can
// hand it back to the system; only what a terminal would act on is shown as
// an escape, never sent to it.

#include <string>
#include <string_view>

namespace brellix::cli {

// Appends the bytes of a file's name (or of a message that names one) as
// they are, but for control characters, written as "\xNN" for each of their
// bytes: C0 controls and DEL, C1 controls in UTF-8 (U+0080 to U+009F), and
// the bytes 0x80 to 0x9F outside a UTF-8 sequence, which an 8-bit terminal
// takes as C1 controls.
void AppendNameBytes(std::string& out, std::string_view name);

// "brellix-dump: NAME: MESSAGE\n".
std::string NoteLine(std::string_view name, std::string_view message);

// "brellix-dump: MESSAGE\n".
std::string NoteLine(std::string_view message);

}  // namespace brellix::cli
