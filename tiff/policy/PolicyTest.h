#pragma once
// One test of a policy's rule, as written: "Compression in [1, 5]",
// "BitsPerSample == [8, 8, 8]", "XResolution >= 300", "Artist present",
// "pages <= 1". The subject is a tag's name or number in the kind of
// directory the rule reads (or `pages`, in the file's rules); the value is a
// TOML value, read by toml++.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tiff/facts/check/Policy.h"

namespace brellix {

// What is wrong with a test, and at which character of it (from 0).
struct TestFault {
    std::size_t at = 0;
    std::string message;
};

// Reads `test` into the rule's subject, operator and values. `kind` is the
// directory kind of the rule's table; nothing for the file's own rules.
std::variant<PolicyRule, TestFault> ReadPolicyTest(std::string_view test, std::optional<DirectoryKind> kind);

// The tag a policy names in a kind of directory: its name in any case, or a
// number (decimal or after 0x); with the name the registry gives it.
struct NamedPolicyTag {
    uint16_t number = 0;
    std::string name;
};
std::optional<NamedPolicyTag> PolicyTagNamed(std::string_view text, DirectoryKind kind);

}  // namespace brellix
