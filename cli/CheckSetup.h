#pragma once
// What brellix-dump --check applies: the profiles asked for and the policy
// file read once for the whole run, as the library's check options.

#include <optional>

#include "cli/DumpOptions.h"

namespace brellix::cli {

// Reads the policy file, if one is given, and makes the check's options; a
// policy that cannot be read is refused with its line and column.
std::optional<Refusal> PrepareCheck(DumpOptions& options);

}  // namespace brellix::cli
