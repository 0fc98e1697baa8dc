// What the window works out when a file opens, for its views of the whole
// file: the walk over every directory, the byte map, the check, and the
// directory tree's, byte strip's and problems' models, on a 1 GiB file of 255
// pages (sparse on disk) whose strips fill it, and on a chain of 100,000
// small pages.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bench/ScratchFiles.h"
#include "tiff/facts/map/ByteMap.h"
#include "tiff/facts/read/FileByteSource.h"
#include "tiff/facts/model/FileStructure.h"
#include "tools/TiffBuilder.h"
#include "ui/FileDocks.h"
#include "ui/ProblemTally.h"
#include "ui/FileFactsReader.h"
#include "ui/views/ByteMapStrip.h"
#include "ui/views/DirectoryTreeModel.h"
#include "ui/views/ProblemsModel.h"

namespace {

// Writes all of `size` bytes at `at`, or stops the benchmark: a file cut short would time the wrong thing.
void WriteAt(int fd, const void* data, std::size_t size, uint64_t at) {
    if (::pwrite(fd, data, size, static_cast<off_t>(at)) != static_cast<ssize_t>(size)) {
        std::perror("brellix benchmark file");
        std::exit(1);
    }
}

constexpr uint64_t kFileSize = uint64_t{1} << 30;
constexpr uint32_t kPages = 255;

// Page k's IFD lies at the start of its 4 MiB stretch, its 64 strips of 64 KiB after it.
const std::string& GigabyteFile() {
    static const std::string path = [] {
        std::string p = brellix::bench::ScratchFile("1gib.tif");
        const int fd = ::open(p.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        std::vector<uint8_t> head(8);
        head[0] = head[1] = 'I';
        brellix::build::Store16(head, 2, 42, false);
        brellix::build::Store32(head, 4, 16, false);
        WriteAt(fd, head.data(), head.size(), 0);
        const uint32_t stretch = static_cast<uint32_t>(kFileSize / (kPages + 1));
        for (uint32_t k = 0; k < kPages; ++k) {
            const uint32_t ifd = 16 + k * stretch, strips = 64, arrays = ifd + 2 + 12 * 10 + 4;
            std::vector<uint8_t> b;
            uint32_t at = 0;
            brellix::build::Store16(b, at, 10, false);
            const uint32_t fields[10][4] = {{254, 4, 1, 0},          {256, 3, 1, 1024},       {257, 3, 1, 4096},
                                            {258, 3, 1, 8},          {259, 3, 1, 1},          {262, 3, 1, 1},
                                            {273, 4, strips, arrays}, {277, 3, 1, 1},          {278, 3, 1, 64},
                                            {279, 4, strips, arrays + 4 * strips}};
            for (int e = 0; e < 10; ++e) {
                const uint32_t p0 = 2 + 12 * e;
                brellix::build::Store16(b, p0, fields[e][0], false);
                brellix::build::Store16(b, p0 + 2, fields[e][1], false);
                brellix::build::Store32(b, p0 + 4, fields[e][2], false);
                brellix::build::Store32(b, p0 + 8, fields[e][3], false);
            }
            brellix::build::Store32(b, 2 + 120, k + 1 < kPages ? ifd + stretch : 0, false);
            for (uint32_t s = 0; s < strips; ++s) {
                brellix::build::Store32(b, arrays - ifd + 4 * s, arrays + 8 * strips + s * 65536, false);
                brellix::build::Store32(b, arrays - ifd + 4 * strips + 4 * s, 65536, false);
            }
            WriteAt(fd, b.data(), b.size(), ifd);
        }
        if (::ftruncate(fd, static_cast<off_t>(kFileSize)) != 0) {
            std::perror("brellix benchmark file");
            std::exit(1);
        }
        ::close(fd);
        return p;
    }();
    return path;
}

void BM_StructureAndMap(benchmark::State& state) {
    for (auto _ : state) {
        brellix::FileByteSource file(GigabyteFile());
        auto structure = brellix::ReadFileStructure(file);
        const auto ranges = brellix::MapFile(*structure);
        benchmark::DoNotOptimize(ranges.size());
        if (structure->directories.size() != kPages) state.SkipWithError("not every page was found");
    }
}
BENCHMARK(BM_StructureAndMap)->Unit(benchmark::kMillisecond);

// A chain of 100,000 pages of 10 entries each, every page with its strip.
const std::string& LongChainFile() {
    static const std::string path = [] {
        constexpr uint32_t kChainPages = 100000;
        brellix::build::TiffBuilder b(false);
        const uint32_t strip = b.AddBlob(std::vector<uint8_t>(16, 0x80));
        for (uint32_t k = 0; k < kChainPages; ++k)
            b.AddPage({brellix::build::Long(254, {0}), brellix::build::Short(256, {4}), brellix::build::Short(257, {4}),
                       brellix::build::Short(258, {8}), brellix::build::Short(259, {1}), brellix::build::Short(262, {1}),
                       brellix::build::Long(273, {strip}), brellix::build::Short(277, {1}),
                       brellix::build::Short(278, {4}), brellix::build::Long(279, {16})});
        const std::vector<uint8_t> bytes = b.Build();
        std::string p = brellix::bench::ScratchFile("chain.tif");
        const int fd = ::open(p.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        WriteAt(fd, bytes.data(), bytes.size(), 0);
        ::close(fd);
        return p;
    }();
    return path;
}

// The facts the window reads of a file when it opens (ReadFileFacts), and the
// tree, the strip, the problems and their count filled from them as
// FileDocks::Show fills its docks.
void WindowViewsReady(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        brellix::FileByteSource file(path);
        brellix::ui::FileFacts facts = brellix::ui::ReadFileFacts(file, path);
        if (!facts.readable) {
            state.SkipWithError("the file could not be read");
            break;
        }
        brellix::ui::ProblemTally tally = brellix::ui::TallyProblems(facts);
        auto structure = std::make_shared<const brellix::FileStructure>(std::move(facts.structure));
        brellix::ui::DirectoryTreeModel tree;
        tree.SetStructure(structure, std::move(tally.byDirectory));
        brellix::ui::ByteMapStrip strip;
        strip.resize(1200, 20);
        strip.SetStructure(structure);
        brellix::ui::ProblemsModel problems;
        problems.SetFindings(std::move(facts.findings));
        const QString count = brellix::ui::ProblemCountText(tally);
        benchmark::DoNotOptimize(strip.ColumnAt(600).kind);
        benchmark::DoNotOptimize(count.size());
    }
}

void BM_WindowViewsReadyGigabyte(benchmark::State& state) { WindowViewsReady(state, GigabyteFile()); }
BENCHMARK(BM_WindowViewsReadyGigabyte)->Unit(benchmark::kMillisecond);

void BM_WindowViewsReadyLongChain(benchmark::State& state) { WindowViewsReady(state, LongChainFile()); }
BENCHMARK(BM_WindowViewsReadyLongChain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
