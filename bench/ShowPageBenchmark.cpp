// Listing a page of 65,535 entries (out-of-line ASCII, RATIONAL, SHORT) from a file on disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tiff/listing/ListingCapture.h"
#include "bench/LargeFile.h"
#include "tiff/listing/TiffDocument.h"

namespace {

void BM_ShowPage65535(benchmark::State& state) {
    brellix::ListingCapture view;
    view.hexMode = state.range(0) != 0;
    brellix::TiffDocument doc(view);
    doc.OpenTiffFile(brellix::bench::LargePageFile());
    for (auto _ : state) {
        doc.ShowPage(1);
        benchmark::DoNotOptimize(view.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * 65535);
}
BENCHMARK(BM_ShowPage65535)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
