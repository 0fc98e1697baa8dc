// The structure check of files on disk, beside the listing of the same files
// as brellix-dump --all --subifds lists them (its output sent to /dev/null):
// the check should cost at most 1.5 times that listing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "bench/ScratchFiles.h"
#include "cli/Batch.h"
#include "cli/DumpListing.h"
#include "tests/support/CheckFixtures.h"
#include "tiff/facts/read/FileByteSource.h"
#include "tiff/facts/check/StructureCheck.h"

namespace {

using namespace brellix;
using namespace brellix::testing;

enum Shape { kPage65535, kPages255, kChain100000, kStrips10000 };

Bytes MakeShape(Shape shape) {
    switch (shape) {
        case kPage65535: return build::LargePageTiff(65535);
        case kPages255:
            return BuildFile(false, {Bytes(32, 0x80)}, [](const Built& b) {
                       return std::vector<Fields>(255, GreyImage(b.blobs[0], {build::Ascii(305, "bench")}));
                   }).bytes;
        case kChain100000:  // pages of 10 entries
            return BuildFile(false, {Bytes(32, 0x80)}, [](const Built& b) {
                       return std::vector<Fields>(100000, Without(GreyImage(b.blobs[0]), {277, 278}));
                   }).bytes;
        case kStrips10000: {
            std::vector<uint32_t> offsets(10000), counts(10000, 8);
            for (uint32_t i = 0; i < 10000; ++i) offsets[i] = 8 + 8 * i;
            return BuildFile(false, {Bytes(80000, 0x80)}, [&](const Built&) {
                       return std::vector<Fields>{GreyImage(8, {build::Short(257, {10000}), build::Long(273, offsets),
                                                                build::Short(278, {1}), build::Long(279, counts)})};
                   }).bytes;
        }
    }
    return {};
}

const std::string& ShapeFile(Shape shape) {
    static std::map<Shape, std::string> paths;
    auto& path = paths[shape];
    if (path.empty()) {
        path = brellix::bench::ScratchFile("check-" + std::to_string(shape) + ".tif");
        const Bytes bytes = MakeShape(shape);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

void BM_Check(benchmark::State& state) {
    const std::string& path = ShapeFile(static_cast<Shape>(state.range(0)));
    std::size_t findings = 0;
    for (auto _ : state) {
        FileByteSource file(path);
        findings = CheckFile(file).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}

void BM_ListAllSubIfds(benchmark::State& state) {
    const std::string& path = ShapeFile(static_cast<Shape>(state.range(0)));
    cli::DumpOptions options;
    options.all = options.subIfds = true;
    options.operands = {path};
    options.progress = cli::Progress::Off;
    const int null = ::open("/dev/null", O_WRONLY);
    const int saved = ::dup(1);
    for (auto _ : state) {
        std::fflush(stdout);
        ::dup2(null, 1);
        benchmark::DoNotOptimize(cli::RunFiles(options));
        std::cout.flush();
        std::fflush(stdout);
        ::dup2(saved, 1);
    }
    ::close(null);
    ::close(saved);
}

void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgName("shape")->Arg(kPage65535)->Arg(kPages255)->Arg(kChain100000)->Arg(kStrips10000);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Check)->Apply(Shapes);
BENCHMARK(BM_ListAllSubIfds)->Apply(Shapes);

}  // namespace

BENCHMARK_MAIN();
