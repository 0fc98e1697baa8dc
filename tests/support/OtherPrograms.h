#pragma once
// Other programs a test runs on the files it makes: writers that make them,
// readers whose verdict on a damaged file is recorded beside the check's.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace brellix::testing {

// Runs a shell command, its output discarded; true when it succeeds.
inline bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

inline std::vector<uint8_t> Load(const std::string& path) {
    const std::string text = ReadWhole(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What another reader does with a file: whether it fails, its first line that
// says so, and all it printed.
struct Verdict {
    bool failed = false;
    std::string said;
    std::string output;
};

// Runs the command with its standard output into `output` and its standard
// error into `errors`; it fails when it exits with an error or prints a line
// that `fails` picks out (on standard error).
inline Verdict Judge(const std::string& command, const std::string& errors,
                     const std::function<bool(const std::string&)>& fails, const std::string& output = "/dev/null") {
    const int status = std::system((command + " >'" + output + "' 2>'" + errors + "'").c_str());
    std::istringstream lines(ReadWhole(errors));
    Verdict v;
    for (std::string line; std::getline(lines, line);) {
        if (!fails(line)) continue;
        v.failed = true;
        if (v.said.empty()) v.said = line;
    }
    v.failed = v.failed || status != 0;
    if (output != "/dev/null") v.output = ReadWhole(output);
    return v;
}

}  // namespace brellix::testing
