// Listing a page of 65,535 entries into the window's model, against the core listing alone.
#include <benchmark/benchmark.h>

#include <QTreeView>

#include "tiff/ListingCapture.h"
#include "ui/Main.h"
#include "bench/LargeFile.h"
#include "tiff/TiffDocument.h"
#include "ui/platform/ErrorHandlingApplication.h"

namespace {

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
        // The view has its rows once the model reports them and the view has laid them out.
        window.ListView1->doItemsLayout();
        benchmark::DoNotOptimize(window.ListView1->model()->rowCount());
    }
}
BENCHMARK(BM_WindowListing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    brellix::ui::ErrorHandlingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
