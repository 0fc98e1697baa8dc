// brellix-dump: lists the tag structure of a TIFF file on standard output.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/DumpListing.h"
#include "cli/DumpOptions.h"
#include "config/BuildConfig.h"
#include "tiff/listing/ListingCapture.h"
#ifdef BRELLIX_PDF_WRITER
#include "cli/PdfReport.h"
#else
#include "cli/PdfHelper.h"
#endif
#include "tiff/listing/TiffDocument.h"

namespace {

using brellix::cli::Fail;
using brellix::cli::kExitListed;
using brellix::cli::kExitUsage;

void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

int main(int argc, char** argv) {
    using namespace brellix;
    const auto options = cli::ParseDumpOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fprintf(stderr, "brellix-dump: %s\nTry 'brellix-dump --help'.\n", options.Message().c_str());
        return kExitUsage;
    }
    if (options->help) {
        Write(cli::DumpUsage());
        return kExitListed;
    }
    if (options->version) {
        Write(std::string("brellix-dump ") + BRELLIX_VERSION + "\n");
        return kExitListed;
    }
    if (!DiskFiles().FileExists(options->file)) return Fail(options->file + ": no such file (or not a regular file)");
    if (options->pdfPath.empty()) return cli::ListDocument(*options);
#ifndef BRELLIX_PDF_WRITER
    // The PDF writer lives in a program of its own, so that listing never pays
    // for loading the printing libraries; it lists the page itself.
    cli::RunPdfWriter(argv);
#endif

    // The printed report is made from the rows of the page, kept whole.
    ListingCapture capture;
    capture.hexMode = options->hex;
    TiffDocument document(capture);
    if (const auto status = cli::OpenForListing(document, capture.messages, *options)) return *status;
#ifdef BRELLIX_PDF_WRITER
    if (options->page != 1) document.ShowPage(options->page);
    try {
        cli::WritePdfReport(options->pdfPath, document.FileName(), capture.rows);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return kExitListed;
#else
    return Fail("--pdf needs the PDF writer " + std::string(cli::kPdfWriterName) + ": install the brellix package");
#endif
}
