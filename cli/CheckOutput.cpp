#include "cli/CheckOutput.h"

#include "cli/CellText.h"
#include "cli/JsonListingView.h"
#include "tiff/decode/DataCheck.h"
#include "tiff/embedded/EmbeddedReaders.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

void AppendOptionalNumber(std::string& out, const std::optional<uint64_t>& n) {
    if (n) out += UnsignedChars(*n).View();
    else out += "null";
}

// `{"file": ..., "code": ..., ...}`: one finding as scripts read it.
void AppendFindingObject(std::string& out, const std::string& name, const Finding& f) {
    out += '{';
    AppendJsonFileName(out, name);
    out += ", \"code\": ";
    AppendJsonString(out, f.code);
    out += ", \"severity\": \"";
    out += SeverityName(f.severity);
    out += "\", \"message\": ";
    AppendJsonUtf8(out, PathUtf8(f.message));
    out += ", \"rule\": ";
    AppendJsonUtf8(out, f.rule);
    out += ", \"pos\": ";
    out += UnsignedChars(f.pos).View();
    out += ", \"ifd\": ";
    AppendOptionalNumber(out, f.ifd);
    out += ", \"tag\": ";
    AppendOptionalNumber(out, f.tag ? std::optional<uint64_t>(*f.tag) : std::nullopt);
    out += '}';
}

// "scan.tif:4182: warning: entry 12 (tag 305) is out of order [entries-unsorted] (TIFF 6.0, p. 15)".
void AppendFindingLine(std::string& out, const std::string& name, const Finding& f) {
    AppendPathDisplay(out, name);
    out += ':';
    out += UnsignedChars(f.pos).View();
    out += ": ";
    out += SeverityName(f.severity);
    out += ": ";
    AppendPathDisplay(out, f.message);  // texts the file holds are quoted in it; control codes stay visible
    out += " [";
    out += f.code;
    out += "] (";
    out += f.rule;
    out += ")\n";
}

// The check's options: ICC profiles and XMP packets read by Little CMS and expat.
const CheckOptions& Options() {
    static const CheckOptions options{.embedded = &LibraryEmbeddedReader()};
    return options;
}

// The structure's findings, then those of decoding every strip and tile.
std::vector<Finding> CheckStructureAndData(ByteSource& source) {
    const std::optional<FileStructure> structure = ReadFileStructure(source);
    if (!structure) return RunCheck(source, Options()).findings;
    std::vector<Finding> findings = RunCheck(source, Options(), &*structure).findings;
    std::vector<Finding> data = CheckImageData(source, ImageDirectoriesOf(*structure), DataCheckOptions{});
    findings.insert(findings.end(), std::make_move_iterator(data.begin()), std::make_move_iterator(data.end()));
    return findings;
}

}  // namespace

void WriteFindings(const std::string& name, ByteSource& source, const DumpOptions& options, OutputBuffer& out,
                   bool inJsonArray, FileResult& result) {
    const std::vector<Finding> findings = options.data ? CheckStructureAndData(source) : RunCheck(source, Options()).findings;
    for (const Finding& f : findings) {
        result.errors += f.severity == Severity::Error;
        result.warnings += f.severity == Severity::Warning;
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
    for (const Finding& f : findings) {
        if (options.jsonl) {
            AppendFindingObject(text, name, f);
            text += '\n';
        } else {
            AppendFindingLine(text, name, f);
        }
        out.Checkpoint();
    }
}

}  // namespace brellix::cli
