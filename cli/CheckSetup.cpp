#include "cli/CheckSetup.h"

namespace brellix::cli {

std::optional<Refusal> PrepareCheck(DumpOptions& options) {
    auto check = std::make_shared<api::CheckOptions>();
    for (Profile p : options.profiles) check->profile(ProfileName(p));
    if (!options.policyPath.empty()) {
        try {
            check->policy(options.policyPath);
        } catch (const api::PolicyError& e) {
            return Refusal{e.what()};  // its file, line and column
        }
    }
    check->decodeData(options.data);
    options.checkOptions = std::move(check);
    return std::nullopt;
}

}  // namespace brellix::cli
