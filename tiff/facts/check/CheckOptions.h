#pragma once
// What a check is asked to apply, and what it gives back besides the
// findings it lists: the count of every finding, by directory too, and the
// profiles whose rules the file keeps.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tiff/facts/check/EmbeddedData.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/check/Profile.h"

namespace brellix {

struct Policy;

struct CheckOptions {
    // The profiles applied besides readers, which always is. A rule of a
    // profile not applied is left out, or told with a lower severity where
    // the rule says so (a missing resolution is info for readers, a warning
    // for baseline).
    std::vector<Profile> profiles;
    // Severities set by code, as a policy sets them; nothing for a code to leave out.
    std::map<std::string, std::optional<Severity>, std::less<>> overrides;
    // Reads the ICC profiles and XMP packets the file embeds; without one
    // those rules are skipped, with no finding.
    const EmbeddedDataReader* embedded = nullptr;
    // An archive's rules on tags and pages (see ApplyPolicy), told under the
    // code `policy`; none when null. It must outlive the check.
    const Policy* policy = nullptr;
};

struct FindingCounts {
    uint64_t errors = 0;
    uint64_t warnings = 0;
    uint64_t infos = 0;
    void Add(Severity severity) {
        (severity == Severity::Error ? errors : severity == Severity::Warning ? warnings : infos) += 1;
    }
    // Errors and warnings: what the window counts as problems.
    uint64_t Problems() const { return errors + warnings; }
};

struct CheckResult {
    std::vector<Finding> findings;  // as listed: repeats beyond the bounds summed up
    FindingCounts total;            // every finding, listed or summed up
    // Every finding about a directory, by the directory's offset.
    std::unordered_map<uint64_t, FindingCounts> byDirectory;
    // The profiles none of whose rules (nor the readers' rules) the file breaks
    // with an error or a warning; Policy among them when a policy was applied.
    std::vector<Profile> meets;
};

}  // namespace brellix
