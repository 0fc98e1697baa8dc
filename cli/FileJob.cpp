#include "cli/FileJob.h"

#include "cli/CellText.h"
#include "cli/CheckOutput.h"
#include "cli/DumpListing.h"
#include "cli/InputFile.h"
#include "cli/JsonListingView.h"
#include "cli/MapOutput.h"
#include "cli/Notes.h"
#include "tiff/listing/DisplayText.h"

namespace brellix::cli {
namespace {

bool JsonArray(const DumpOptions& o, bool batch) { return o.json && batch; }

// What comes before a file's output: in a JSON array the separator, in a
// table of several files a "==> FILE <==" line.
std::string Opening(const DumpOptions& o, JobPlace place, const std::string& name) {
    if (JsonArray(o, place.batch)) return place.sequence == 0 ? "[" : ",\n";
    // Findings name their file on every line.
    if (o.AnyJson() || !place.batch || o.check) return "";
    std::string line = place.sequence == 0 ? "==> " : "\n==> ";
    AppendPathDisplay(line, name);
    return line + " <==\n";
}

// `{"file": ..., "error": {"code": ..., "message": ...}}`: the object of a file that gives no listing.
std::string ErrorObject(const std::string& name, const FileProblem& problem) {
    std::string out;
    AppendJsonFileHead(out, name);
    out += ", \"error\": {\"code\": ";
    AppendJsonString(out, problem.code);
    out += ", \"message\": ";
    AppendJsonUtf8(out, PathUtf8(problem.message));  // the message names the file as the system does
    out += "}}";
    return out;
}

}  // namespace

FileResult RunFileJob(const WorkItem& item, const DumpOptions& options, JobPlace place, OutputSink& sink,
                      std::string& notes) {
    FileResult result;
    OutputBuffer out(sink);
    out.Text() += Opening(options, place, item.path);
    result.problem = item.problem;
    std::shared_ptr<ByteSource> source;
    if (!result.problem) {
        bool gone = false;
        auto opened = item.standardInput ? ReadStandardInput() : OpenRegularFile(item.path, &gone);
        if (opened) {
            source = *opened;
        } else {
            // Gone since its folder was read, or not to be read at all.
            result.problem = FileProblem{item.found && gone ? "vanished" : "unreadable", opened.Message()};
        }
    }
    if (source) {
        try {
            const bool inArray = JsonArray(options, place.batch);
            if (options.check) WriteFindings(item.path, *source, options, out, inArray, result);
            else if (options.map) result.problem = WriteMap(item.path, *source, options, out, inArray);
            else result.problem = ListFile(item.path, source, options, out, notes, inArray);
        } catch (const std::exception& e) {
            result.problem = FileProblem{"unreadable", e.what()};
        }
    }
    if (const auto* file = dynamic_cast<const PosixFileSource*>(source.get()); file && file->Shrunk()) {
        result.shrank = true;
        notes += NoteLine(item.path, "the file shrank while it was read; what is written of it may be cut short");
    }
    if (result.problem) {
        notes += NoteLine(item.path, result.problem->message);
        if (options.AnyJson()) {
            out.Text() += ErrorObject(item.path, *result.problem);
            if (!JsonArray(options, place.batch)) out.Text() += '\n';
        }
    }
    result.writeFailed = !out.Flush();
    return result;
}

std::string RunEnding(const DumpOptions& options, bool batch, uint64_t files) {
    if (!JsonArray(options, batch)) return "";
    return files == 0 ? "[]\n" : "]\n";
}

}  // namespace brellix::cli
