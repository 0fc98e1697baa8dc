#pragma once
// The benchmarks' scratch files: in $TMPDIR (or /tmp when it is not set),
// named after the process, and removed when it exits, only those made.

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace brellix::bench {

// The path for scratch file `name`, which the caller makes next; it is
// removed at exit (after main returns, or at std::exit).
inline std::string ScratchFile(const std::string& name) {
    static struct Made {
        std::vector<std::string> paths;
        ~Made() {
            for (const std::string& path : paths) ::unlink(path.c_str());
        }
    } made;
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/brellix-bench-" +
                       std::to_string(::getpid()) + "-" + name;
    made.paths.push_back(path);
    return path;
}

}  // namespace brellix::bench
