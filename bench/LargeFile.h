#pragma once
// The benchmarks' input: a page of 65,535 mixed entries, written once per run.

#include <fstream>
#include <string>

#include "bench/ScratchFiles.h"
#include "tools/TiffBuilder.h"

namespace brellix::bench {

inline const std::string& LargePageFile() {
    static const std::string path = [] {
        std::string p = ScratchFile("65535.tif");
        const auto bytes = build::LargePageTiff(65535);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p;
    }();
    return path;
}

}  // namespace brellix::bench
