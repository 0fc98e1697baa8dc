#include "cli/FileJob.h"

#include <array>

#include "cli/CellText.h"
#include "cli/CheckOutput.h"
#include "cli/CsvListing.h"
#include "cli/DumpListing.h"
#include "cli/InputFile.h"
#include "cli/JsonListingView.h"
#include "cli/MapOutput.h"
#include "cli/Notes.h"

namespace brellix::cli {
namespace {

// With --summary the run's one object takes the place of the files' own.
bool JsonArray(const DumpOptions& o, bool batch) { return o.json && batch && o.listFindings; }

// `{"file": ..., "error": {"code": ..., "message": ...}}`: the object of a file that gives no listing.
std::string ErrorObject(const std::string& name, const FileProblem& problem) {
    std::string out;
    AppendJsonFileHead(out, name);
    out += ", \"error\": {\"code\": ";
    AppendJsonString(out, problem.code);
    out += ", \"message\": ";
    AppendJsonPath(out, problem.message);  // the message names the file as the system does
    out += "}}";
    return out;
}

// True when the first four bytes are those of a TIFF or BigTIFF header: II*\0, MM\0*, II+\0 or MM\0+.
bool BeginsAsTiff(ByteSource& source) {
    std::array<uint8_t, 4> b{};
    if (source.ReadAt(0, b.data(), b.size()) != b.size()) return false;
    if (b[0] == 'I' && b[1] == 'I') return b[3] == 0 && (b[2] == 42 || b[2] == 43);
    if (b[0] == 'M' && b[1] == 'M') return b[2] == 0 && (b[3] == 42 || b[3] == 43);
    return false;
}

// Opens the item's file, or says why it cannot be read.
std::shared_ptr<ByteSource> OpenItem(const WorkItem& item, FileResult& result) {
    if (item.standardInput) {
        auto input = ReadStandardInput();
        if (input) return *input;
        result.problem = FileProblem{"unreadable", input.Message()};
        return nullptr;
    }
    Refused why = Refused::Unreadable;
    auto opened = OpenRegularFile(item.path, &why);
    if (opened) return *opened;
    const bool gone = why == Refused::Missing;
    // Gone since its folder was read, gone since it was looked at, or not to be read at all.
    const char* code = !gone ? "unreadable" : item.found ? "vanished" : "not-found";
    result.problem = FileProblem{code, opened.Message()};
    return nullptr;
}

// Lists, checks or maps the opened file; a problem that stops it goes into `result`.
void WriteFile(const WorkItem& item, const std::shared_ptr<ByteSource>& source, const DumpOptions& options, bool batch,
               OutputBuffer& out, std::string& notes, FileResult& result) {
    const bool inArray = JsonArray(options, batch);
    // Under --quiet a listing's warnings (a page cut short) are not written.
    std::string warnings;
    std::string& listingNotes = options.quiet ? warnings : notes;
    try {
        if (options.check) WriteFindings(item.path, *source, options, out, inArray, result);
        else if (options.map) result.problem = WriteMap(item.path, *source, options, out, inArray);
        else if (options.csv) result.problem = WriteCsvRows(item.path, source, options, out, listingNotes);
        else result.problem = ListFile(item.path, source, options, out, listingNotes, inArray);
    } catch (const std::exception& e) {
        result.problem = FileProblem{"unreadable", e.what()};
    }
}

}  // namespace

Opening FileOpening(const DumpOptions& o, bool batch, const std::string& name) {
    if (JsonArray(o, batch)) return Opening{"[", ",\n"};
    // Findings and rows name their file on every line.
    if (o.AnyJson() || o.csv || !batch || o.check) return Opening{};
    std::string line;
    AppendNameBytes(line, name);
    return Opening{"==> " + line + " <==\n", "\n==> " + line + " <==\n"};
}

FileResult RunFileJob(const WorkItem& item, const DumpOptions& options, bool batch, OutputSink& sink,
                      std::string& notes) {
    FileResult result;
    result.path = item.path;
    if (item.listStopped) {
        result.listStopped = true;
        notes += NoteLine(item.path, item.problem->message);
        return result;
    }
    OutputBuffer out(sink);
    result.problem = item.problem;
    std::shared_ptr<ByteSource> source = result.problem ? nullptr : OpenItem(item, result);
    if (source && options.tiffOnly && !BeginsAsTiff(*source)) {
        result.skipped = true;
        return result;
    }
    if (source) WriteFile(item, source, options, batch, out, notes, result);
    if (source && SourceShrank(*source)) {
        result.shrank = true;
        // What was written of a listing stands, cut short; findings and maps made then are dropped.
        if (!result.problem) notes += NoteLine(item.path, "the file shrank while it was read; what is written of it may be cut short");
    }
    if (result.problem) {
        notes += NoteLine(item.path, result.problem->message);
        if (options.AnyJson() && options.listFindings) {
            out.Text() += ErrorObject(item.path, *result.problem);
            if (!JsonArray(options, batch)) out.Text() += '\n';
        }
    }
    result.writeFailed = !out.Flush();
    return result;
}

std::string RunBeginning(const DumpOptions& options) { return options.csv ? CsvHeader() : ""; }

std::string RunEnding(const DumpOptions& options, bool batch, uint64_t members) {
    if (!JsonArray(options, batch)) return "";
    return members == 0 ? "[]\n" : "]\n";
}

}  // namespace brellix::cli
