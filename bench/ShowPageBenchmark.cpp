// Listing a page of 65,535 entries (out-of-line ASCII, RATIONAL, SHORT) from a file on disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ListingCapture.h"
#include "TiffBuilder.h"
#include "TiffDocument.h"

namespace {

const std::string& LargeFile() {
    static const std::string path = [] {
        std::string p = "/tmp/brellix-bench-65535.tif";
        const auto bytes = brellix::build::LargePageTiff(65535);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p;
    }();
    return path;
}

void BM_ShowPage65535(benchmark::State& state) {
    brellix::ListingCapture view;
    view.hexMode = state.range(0) != 0;
    brellix::TiffDocument doc(view);
    doc.OpenTiffFile(LargeFile());
    for (auto _ : state) {
        doc.ShowPage(1);
        benchmark::DoNotOptimize(view.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * 65535);
}
BENCHMARK(BM_ShowPage65535)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
