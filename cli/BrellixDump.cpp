// brellix-dump: lists, checks or maps the tag structure of TIFF files on standard output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "cli/Batch.h"
#include "cli/CheckSetup.h"
#include "cli/DumpListing.h"
#include "cli/DumpOptions.h"
#include "cli/Notes.h"
#include "cli/OutputBuffer.h"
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

// Help and version texts; a standard output that refuses them is an error too.
int Say(const std::string& text, const char* what) {
    brellix::cli::DescriptorSink out(STDOUT_FILENO);
    if (out.Write(text)) return kExitListed;
    return Fail(std::string("cannot write the ") + what + ": " + std::strerror(out.Error()));
}

// The printed report of one page, from its rows kept whole.
int WritePdf(const brellix::cli::DumpOptions& options, char** argv) {
    using namespace brellix;
#ifndef BRELLIX_PDF_WRITER
    // The PDF writer lives in a program of its own, so that listing never pays
    // for loading the printing libraries; it lists the page itself.
    (void)options;
    cli::RunPdfWriter(argv);
    return Fail("--pdf needs the PDF writer " + std::string(cli::kPdfWriterName) + ": install the brellix package");
#else
    (void)argv;
    const std::string& file = options.operands.front();
    if (!DiskFiles().FileExists(file)) return Fail(file + ": no such file (or not a regular file)");
    ListingCapture capture;
    capture.hexMode = options.hex;
    TiffDocument document(capture);
    if (const auto status = cli::OpenForListing(document, options)) return *status;
    if (options.page != 1) document.ShowPage(options.page);
    try {
        cli::WritePdfReport(options.pdfPath, document.FileName(), capture.rows);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return kExitListed;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brellix;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto options = cli::ParseDumpOptions(arguments);
    if (!options) {
        std::fprintf(stderr, "%sTry 'brellix-dump --help'.\n", cli::NoteLine(options.Message()).c_str());
        return kExitUsage;
    }
    if (options->help) return Say(cli::DumpUsage(), "help");
    if (options->version) return Say(std::string("brellix-dump ") + BRELLIX_VERSION + "\n", "version");
    if (!options->pdfPath.empty()) return WritePdf(*options, argv);
    cli::DumpOptions run = *options;
    if (const auto refused = cli::PrepareCheck(run)) return Fail(refused->message);
    return cli::RunFiles(run, arguments);
}
