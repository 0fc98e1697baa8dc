#pragma once
// The lines brellix-dump writes on standard error. Names and messages go
// through the path display, so that bytes of a file's name (or of a text it
// holds) that a terminal would act on are shown as escapes, never sent to it.

#include <string>
#include <string_view>

namespace brellix::cli {

// "brellix-dump: NAME: MESSAGE\n".
std::string NoteLine(std::string_view name, std::string_view message);

// "brellix-dump: MESSAGE\n".
std::string NoteLine(std::string_view message);

}  // namespace brellix::cli
