#pragma once
// The benchmarks' input: a page of 65,535 mixed entries, written once per run.

#include <unistd.h>

#include <fstream>
#include <string>

#include "tools/TiffBuilder.h"

namespace brellix::bench {

inline const std::string& LargePageFile() {
    static const std::string path = [] {
        std::string p = "/tmp/brellix-bench-65535-" + std::to_string(::getpid()) + ".tif";
        const auto bytes = build::LargePageTiff(65535);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p;
    }();
    return path;
}

}  // namespace brellix::bench
