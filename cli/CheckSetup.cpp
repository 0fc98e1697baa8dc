#include "cli/CheckSetup.h"

#include "tiff/embedded/EmbeddedReaders.h"
#include "tiff/policy/PolicyFile.h"

namespace brellix::cli {

std::optional<Refusal> PrepareCheck(DumpOptions& options) {
    auto check = std::make_shared<CheckOptions>();
    check->profiles = options.profiles;
    check->embedded = &LibraryEmbeddedReader();  // ICC profiles and XMP read by Little CMS and expat
    if (!options.policyPath.empty()) {
        PolicyReading reading = ReadPolicyFile(options.policyPath);
        if (const PolicyFault* fault = std::get_if<PolicyFault>(&reading)) return Refusal{fault->Text()};
        auto policy = std::make_shared<const Policy>(std::get<Policy>(std::move(reading)));
        ApplyPolicy(*policy, *check);
        options.policy = std::move(policy);
    }
    options.checkOptions = std::move(check);
    return std::nullopt;
}

}  // namespace brellix::cli
