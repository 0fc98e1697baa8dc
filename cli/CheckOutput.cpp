#include "cli/CheckOutput.h"

#include <algorithm>

#include "cli/CellText.h"
#include "cli/InputFile.h"
#include "cli/JsonListingView.h"
#include "tiff/decode/DataCheck.h"
#include "cli/Notes.h"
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

// `{"schemaVersion": N, "file": ..., "code": ..., ...}`: one finding as scripts read it.
void AppendFindingObject(std::string& out, const std::string& name, const Finding& f) {
    AppendJsonFileHead(out, name);
    out += ", \"code\": ";
    AppendJsonString(out, f.code);
    out += ", \"severity\": \"";
    out += SeverityName(f.severity);
    out += "\", \"message\": ";
    AppendJsonUtf8(out, PathUtf8(f.message));
    out += ", \"rule\": ";
    AppendJsonUtf8(out, f.rule);
    // The byte at fault under both names: "pos" as findings have always said, "position" as listings say.
    out += ", \"pos\": ";
    out += UnsignedChars(f.pos).View();
    out += ", \"position\": ";
    out += UnsignedChars(f.pos).View();
    out += ", \"ifd\": ";
    AppendOptionalNumber(out, f.ifd);
    out += ", \"tag\": ";
    AppendOptionalNumber(out, f.tag ? std::optional<uint64_t>(*f.tag) : std::nullopt);
    out += ", \"hint\": ";
    AppendJsonUtf8(out, f.hint);
    out += ", \"profile\": \"";
    out += ProfileName(f.profile);
    out += "\"}";
}

// `"meets": ["readers", "baseline"]`: the profiles a file meets.
void AppendMeets(std::string& out, const std::vector<Profile>& meets) {
    out += ", \"meets\": [";
    for (std::size_t i = 0; i < meets.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"';
        out += ProfileName(meets[i]);
        out += '"';
    }
    out += ']';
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
    AppendMeets(out, counts.meets);
    out += "}\n";
}

// "scan.tif:4182: warning: entry 12 (tag 305) is out of order [entries-unsorted] (TIFF 6.0, p. 15)";
// with --hex the position is "0x1056".
void AppendFindingLine(std::string& out, const std::string& name, const Finding& f, bool hex) {
    AppendNameBytes(out, name);  // the name's own bytes, so that scripts can hand it back to the system
    out += hex ? ":0x" : ":";
    out += PositionChars(f.pos, hex).View();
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

// The structure's findings under the options, then, with --data, those of decoding every strip and tile.
CheckResult CheckWithOptions(ByteSource& source, const DumpOptions& options) {
    // Without PrepareCheck's options, the readers' rules with ICC profiles and XMP read by Little CMS and expat.
    static const CheckOptions fallback{.embedded = &LibraryEmbeddedReader()};
    const CheckOptions& check = options.checkOptions ? *options.checkOptions : fallback;
    if (!options.data) return RunCheck(source, check);
    const std::optional<FileStructure> structure = ReadFileStructure(source);
    if (!structure) return RunCheck(source, check);
    CheckResult result = RunCheck(source, check, &*structure);
    std::vector<Finding> data = CheckImageData(source, ImageDirectoriesOf(*structure), DataCheckOptions{});
    if (std::any_of(data.begin(), data.end(), IsProblem)) result.meets.clear();  // readers' data cannot be read
    ApplySeverities(check, data);  // the data's findings under the options' severities too
    result.findings.insert(result.findings.end(), std::make_move_iterator(data.begin()),
                           std::make_move_iterator(data.end()));
    return result;
}

}  // namespace

void WriteFindings(const std::string& name, ByteSource& source, const DumpOptions& options, OutputBuffer& out,
                   bool inJsonArray, FileResult& result) {
    CheckResult check = CheckWithOptions(source, options);
    const std::vector<Finding>& findings = check.findings;
    if (SourceShrank(source)) {
        // Findings made from bytes that were not there are never written.
        result.problem = FileProblem{"changed", "the file shrank while it was read; its findings are left out"};
        return;
    }
    for (const Finding& f : findings) {
        result.errors += f.severity == Severity::Error;
        result.warnings += f.severity == Severity::Warning;
        result.infos += f.severity == Severity::Info;
    }
    result.meets = check.meets;
    if (options.CollectsFindings()) result.findings = std::make_shared<const std::vector<Finding>>(std::move(check.findings));
    if (!options.listFindings) return;  // the run's summary or report takes the findings' place
    const std::vector<Finding>& listed = result.findings ? *result.findings : findings;
    std::string& text = out.Text();
    if (options.json) {
        // One object for the file, its findings in a list.
        AppendJsonFileHead(text, name);
        text += ", \"findings\": [";
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (i > 0) text += ", ";
            AppendFindingObject(text, name, listed[i]);
            out.Checkpoint();
        }
        text += ']';
        AppendMeets(text, result.meets);
        text += '}';
        if (!inJsonArray) text += '\n';
        return;
    }
    for (const Finding& f : listed) {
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
