#pragma once
// Findings as a test's failure message lists them: a line each, with the
// byte, the severity, the code and the message.

#include <string>
#include <vector>

#include "tiff/facts/check/Finding.h"

namespace brellix::testing {

inline std::string Describe(const std::vector<Finding>& findings) {
    std::string s;
    for (const Finding& f : findings)
        s += "\n  " + std::to_string(f.pos) + " " + SeverityName(f.severity) + " [" + f.code + "] " + f.message;
    return s;
}

}  // namespace brellix::testing
