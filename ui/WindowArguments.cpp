#include "ui/WindowArguments.h"

#include "tiff/policy/PolicyFile.h"

namespace brellix::ui {

Expected<WindowArguments> ReadWindowArguments(const std::vector<std::string>& arguments) {
    WindowArguments out;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (options && a == "--") {
            options = false;
        } else if (options && a == "--policy") {
            if (i + 1 >= arguments.size()) return Refusal{"--policy needs a policy file"};
            out.policyPath = arguments[++i];
        } else if (options && a.rfind("--policy=", 0) == 0) {
            out.policyPath = a.substr(9);
            if (out.policyPath.empty()) return Refusal{"--policy needs a policy file"};
        } else {
            out.files.push_back(a);
        }
    }
    return out;
}

Expected<std::shared_ptr<const Policy>> LoadPolicy(const std::string& path) {
    PolicyReading reading = ReadPolicyFile(path);
    if (const PolicyFault* fault = std::get_if<PolicyFault>(&reading)) return Refusal{fault->Text()};
    return std::shared_ptr<const Policy>(std::make_shared<const Policy>(std::get<Policy>(std::move(reading))));
}

}  // namespace brellix::ui
