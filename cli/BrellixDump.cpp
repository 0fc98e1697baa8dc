// brellix-dump: lists the tag structure of a TIFF file on standard output.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "config/BuildConfig.h"
#include "cli/DumpOptions.h"
#include "tiff/ListingCapture.h"
#include "cli/ListingWriters.h"
#include "cli/PageSnapshot.h"
#ifdef BRELLIX_PDF_WRITER
#include "cli/PdfReport.h"
#else
#include "cli/PdfHelper.h"
#endif
#include "tiff/TiffDocument.h"

namespace {

constexpr int kExitListed = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "brellix-dump: %s\n", message.c_str());
    return kExitUsage;
}

void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Lists the asked pages one after the other into out.
int ListPages(brellix::TiffDocument& document, brellix::ListingCapture& capture, const brellix::cli::DumpOptions& options) {
    using namespace brellix::cli;
    const int first = options.all ? 1 : options.page;
    const int last = options.all ? document.PageCount : options.page;
    ChunkedOutput out(stdout);
    JsonListingWriter json;
    if (options.json) json.Begin(out.Text(), document);
    for (int page = first; page <= last; ++page) {
        if (page != 1) document.ShowPage(page);  // opening listed page 1 already
        const PageSnapshot snapshot = TakeSnapshot(page, capture);
        bool written = true;
        if (options.json) written = json.Page(out, snapshot);
        else WritePageTable(out.Text(), snapshot, page == first);
        if (!written || !out.Checkpoint()) return Fail("cannot write the listing");
    }
    if (options.json) json.End(out.Text());
    return out.Flush() ? kExitListed : Fail("cannot write the listing");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brellix;
    std::string error;
    const auto options = cli::ParseDumpOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "brellix-dump: %s\nTry 'brellix-dump --help'.\n", error.c_str());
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

    ListingCapture capture;
    capture.hexMode = options->hex;
    TiffDocument document(capture);
    try {
        document.OpenTiffFile(options->file);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (!capture.messages.empty()) {
        std::fprintf(stderr, "brellix-dump: %s: %s\n", options->file.c_str(), capture.messages.front().c_str());
        return kExitRejected;
    }

    if (!options->all && options->page > document.PageCount)
        return Fail("page " + std::to_string(options->page) + " does not exist: " + options->file + " has " +
                    std::to_string(document.PageCount) + (document.PageCount == 1 ? " page" : " pages"));
    if (!options->pdfPath.empty()) {
#ifdef BRELLIX_PDF_WRITER
        if (options->page != 1) document.ShowPage(options->page);
        try {
            cli::WritePdfReport(options->pdfPath, document.FileName, capture.rows);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
        return kExitListed;
#else
        // The PDF writer lives in a program of its own, so that listing never
        // pays for loading the printing libraries.
        cli::RunPdfWriter(argv);
        return Fail("--pdf needs the PDF writer " + std::string(cli::kPdfWriterName) + ": install the brellix package");
#endif
    }
    return ListPages(document, capture, *options);
}
