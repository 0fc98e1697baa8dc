#include "cli/CheckOutput.h"

#include "brellix/Check.h"
#include "brellix/Error.h"
#include "cli/CellText.h"
#include "cli/JsonListingView.h"
#include "cli/LibrarySource.h"
#include "cli/Notes.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

void AppendOptionalNumber(std::string& out, const std::optional<uint64_t>& n) {
    if (n) out += UnsignedChars(*n).View();
    else out += "null";
}

// `{"schemaVersion": N, "file": ..., "code": ..., ...}`: one finding as scripts read it.
void AppendFindingObject(std::string& out, const std::string& name, const api::Finding& f) {
    AppendJsonFileHead(out, name);
    out += ", \"code\": ";
    AppendJsonString(out, f.code());
    out += ", \"severity\": \"";
    out += api::name(f.severity());
    out += "\", \"message\": ";
    AppendJsonUtf8(out, f.message());
    out += ", \"rule\": ";
    AppendJsonUtf8(out, f.rule());
    // The byte at fault under both names: "pos" as findings have always said, "position" as listings say.
    out += ", \"pos\": ";
    out += UnsignedChars(f.position()).View();
    out += ", \"position\": ";
    out += UnsignedChars(f.position()).View();
    out += ", \"ifd\": ";
    AppendOptionalNumber(out, f.ifd());
    out += ", \"tag\": ";
    AppendOptionalNumber(out, f.tag() ? std::optional<uint64_t>(*f.tag()) : std::nullopt);
    out += ", \"hint\": ";
    AppendJsonUtf8(out, f.hint());
    out += ", \"profile\": \"";
    out += f.profile();
    out += "\"}";
}

// `{"schemaVersion": N, "file": ..., "errors": N, "warnings": N, "infos": N}`: a file checked, with its counts.
void AppendCountsObject(std::string& out, const std::string& name, const FileResult& counts) {
    AppendJsonFileHead(out, name);
    out += ", \"errors\": ";
    out += UnsignedChars(counts.errors).View();
    out += ", \"warnings\": ";
    out += UnsignedChars(counts.warnings).View();
    out += ", \"infos\": ";
    out += UnsignedChars(counts.infos).View();
    out += "}\n";
}

// "scan.tif:4182: warning: entry 12 (tag 305) is out of order [entries-unsorted] (TIFF 6.0, p. 15)";
// with --hex the position is "0x1056".
void AppendFindingLine(std::string& out, const std::string& name, const api::Finding& f, bool hex) {
    AppendNameBytes(out, name);  // the name's own bytes, so that scripts can hand it back to the system
    out += hex ? ":0x" : ":";
    out += PositionChars(f.position(), hex).View();
    out += ": ";
    out += api::name(f.severity());
    out += ": ";
    AppendPathDisplay(out, f.messageBytes());  // texts the file holds are quoted in it; control codes stay visible
    out += " [";
    out += f.code();
    out += "] (";
    out += f.rule();
    out += ")\n";
}

}  // namespace

void WriteFindings(const std::string& name, ByteSource& source, const DumpOptions& options, OutputBuffer& out,
                   bool inJsonArray, FileResult& result) {
    std::vector<api::Finding> findings;
    try {
        // The structure's findings, then with --data those of decoding every strip and tile.
        findings = api::check(LibrarySource(source, name), api::CheckOptions().decodeData(options.data)).findings();
    } catch (const api::Error& e) {
        // The file shrank while it was checked: findings made from bytes that were not there are never written.
        result.problem = FileProblem{api::name(e.code()), e.what()};
        return;
    }
    for (const api::Finding& f : findings) {
        result.errors += f.severity() == api::Severity::Error;
        result.warnings += f.severity() == api::Severity::Warning;
        result.infos += f.severity() == api::Severity::Info;
    }
    std::string& text = out.Text();
    if (options.json) {
        // One object for the file, its findings in a list.
        AppendJsonFileHead(text, name);
        text += ", \"findings\": [";
        for (std::size_t i = 0; i < findings.size(); ++i) {
            if (i > 0) text += ", ";
            AppendFindingObject(text, name, findings[i]);
            out.Checkpoint();
        }
        text += "]}";
        if (!inJsonArray) text += '\n';
        return;
    }
    for (const api::Finding& f : findings) {
        if (options.jsonl) {
            AppendFindingObject(text, name, f);
            text += '\n';
        } else {
            AppendFindingLine(text, name, f, options.hex);
        }
        out.Checkpoint();
    }
    if (options.perFile) AppendCountsObject(text, name, result);
}

}  // namespace brellix::cli
