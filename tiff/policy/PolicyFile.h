#pragma once
// A policy file: an archive's profiles, severities, ignored codes and rules
// on tags and pages, written in TOML and read with toml++ into the plain
// Policy the check applies. A mistake is told with its line and column.
//
//   name = "City archive: masters"
//   profiles = ["baseline"]
//   ignore = ["ascii-non-7bit"]
//   [severity]
//   required-tag-missing = "info"
//   [page]
//   required = ["Artist", "DateTime"]
//   [page.rules]
//   lossless = "Compression in [1, 5]"
//   dpi = { test = "XResolution >= 300", severity = "warning", hint = "Scan at 300 dpi." }
//   [file.rules]
//   one-page = "pages <= 1"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "tiff/facts/check/Policy.h"

namespace brellix {

// A mistake in a policy file, where it is.
struct PolicyFault {
    std::string file;
    uint32_t line = 0;    // from 1
    uint32_t column = 0;  // from 1
    std::string message;

    // "policy.toml:7:12: unknown tag 'Compresion' ..."
    std::string Text() const;
};

using PolicyReading = std::variant<Policy, PolicyFault>;

// The policy in `text`, read as the file named `file` (for the fault's name).
PolicyReading ReadPolicy(std::string_view text, const std::string& file);
// The policy in the file at `path`; a file that cannot be read is a fault at line 0.
PolicyReading ReadPolicyFile(const std::string& path);

}  // namespace brellix
