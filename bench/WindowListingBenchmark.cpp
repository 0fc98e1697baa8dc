// The window with a page of 65,535 entries: listing it into the list, against
// the core listing alone; switching between decimal and hexadecimal; and
// starting the window on it, against starting it on the 19-entry sample.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <fstream>

#include "bench/LargeFile.h"
#include "bench/ScratchFiles.h"
#include "tiff/listing/ListingCapture.h"
#include "tiff/listing/TiffDocument.h"
#include "tools/TiffBuilder.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/platform/ErrorHandlingApplication.h"

namespace {

const std::string& SampleFile() {
    static const std::string path = [] {
        std::string p = brellix::bench::ScratchFile("sample.tif");
        const auto bytes = brellix::build::SampleTiff(false);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p;
    }();
    return path;
}

// Until the list has laid out its rows, as the user then sees them.
void Settle(brellix::ui::TfrmMain& window) {
    window.ListView1->doItemsLayout();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.ListView1->model()->rowCount());
}

void BM_CoreListing(benchmark::State& state) {
    brellix::ListingCapture view;
    brellix::TiffDocument doc(view);
    doc.OpenTiffFile(brellix::bench::LargePageFile());
    for (auto _ : state) {
        doc.ShowPage(1);
        benchmark::DoNotOptimize(view.rows.size());
    }
}
BENCHMARK(BM_CoreListing)->Unit(benchmark::kMillisecond);

void BM_WindowListing(benchmark::State& state) {
    brellix::ui::TfrmMain window({QString::fromStdString(brellix::bench::LargePageFile())});
    window.show();
    for (auto _ : state) {
        window.Document.ShowPage(1);
        Settle(window);
    }
}
BENCHMARK(BM_WindowListing)->Unit(benchmark::kMillisecond);

// One click on "16" or "10": the page listed again in the other mode.
void BM_SwitchDecimalHexadecimal(benchmark::State& state) {
    brellix::ui::TfrmMain window({QString::fromStdString(brellix::bench::LargePageFile())});
    window.show();
    bool hex = false;
    for (auto _ : state) {
        hex = !hex;
        if (hex) window.tb16Click();
        else window.tb10Click();
        Settle(window);
    }
}
BENCHMARK(BM_SwitchDecimalHexadecimal)->Unit(benchmark::kMillisecond);

// From the start of the program to its window shown with page 1 listed.
void StartOn(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        brellix::ui::Program program({QString::fromStdString(file)});
        program.frmMain->show();
        Settle(*program.frmMain);
        state.PauseTiming();
        program.frmMain->hide();
        state.ResumeTiming();
    }
}
void BM_StartOnTheSample(benchmark::State& state) { StartOn(state, SampleFile()); }
void BM_StartOn65535Entries(benchmark::State& state) { StartOn(state, brellix::bench::LargePageFile()); }
BENCHMARK(BM_StartOnTheSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartOn65535Entries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    brellix::ui::ErrorHandlingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
