#pragma once
// What a structure check finds: a fault or an oddity of the file, with the
// byte it is at, the directory and tag it concerns, and the rule it breaks.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tiff/facts/check/Profile.h"

namespace brellix {

enum class Severity : uint8_t {
    Error,    // a reader cannot use the part concerned as it stands
    Warning,  // breaks a rule of the texts, though readers may cope
    Info,     // odd but allowed, or a limit of the check itself
};

// "error", "warning", "info".
const char* SeverityName(Severity severity);
std::optional<Severity> SeverityNamed(std::string_view name);

struct Finding {
    std::string code;  // one of FindingCodes(), stable for scripts
    Severity severity = Severity::Error;
    // The byte at fault: an entry's first byte, a value's first byte, a
    // directory's offset, or for the header the byte at fault (0 when the
    // file is too short to say). Never beyond the end of the file: a block
    // or value that lies beyond it is placed at the field that points there.
    uint64_t pos = 0;
    std::optional<uint64_t> ifd;  // offset of the directory concerned
    std::optional<uint16_t> tag;  // the tag concerned
    std::string message;          // in words, naming entries and bytes
    std::string rule;             // where the rule is written: "TIFF 6.0, p. 15"
    std::string hint;             // what would mend it, in one sentence (HintOf its code)
    Profile profile = Profile::Readers;  // the set of rules the rule belongs to
};

// A finding with the hint of its code.
Finding MakeFinding(std::string code, Severity severity, uint64_t pos, std::optional<uint64_t> ifd,
                    std::optional<uint16_t> tag, std::string message, std::string rule,
                    Profile profile = Profile::Readers);

// An error or a warning: what the window counts and marks as a problem.
inline bool IsProblem(const Finding& finding) { return finding.severity != Severity::Info; }

// Every code a finding can carry.
std::span<const std::string_view> FindingCodes();

// The index of a code within FindingCodes(), or nothing for an unknown code.
std::optional<std::size_t> FindingCodeIndex(std::string_view code);

// What would mend a finding of the code, in one short sentence; empty for an unknown code.
std::string_view HintOf(std::string_view code);

}  // namespace brellix
